#include "terminal/renderer.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <type_traits>

#include "console/ansi_colours.h"
#include "console/console.h"
#include "console/cp437.h"
#include "terminal/sequences.h"

namespace kmap {

namespace {

constexpr std::string_view HIDE_CURSOR = "\x1b[?25l";
constexpr std::string_view SHOW_CURSOR = "\x1b[?25h";
constexpr std::string_view ERASE_SCREEN = "\x1b[2J";
constexpr std::string_view ERASE_LINE_END = "\x1b[K";
constexpr std::string_view ERASE_LINE = "\x1b[2K";
constexpr std::string_view BELL = "\a";
// Frames up to this size go out in one small write anyway: the pair would
// only add to them.
constexpr std::size_t SYNCHRONIZED_FRAME_MINIMUM = 512;
// A foreground that a cell does not care about: blanks look the same in any.
constexpr std::uint8_t ANY_FOREGROUND = 0xFF;
constexpr int STATUS_FOREGROUND = colour::WHITE;
constexpr int STATUS_BACKGROUND = colour::RED;

int digits(int value) { return value >= 100 ? 3 : value >= 10 ? 2 : 1; }

// The cell as it looks: every blank (code 0, space, no-break space, or a
// glyph in the colour of its background) is the same blank.
Cell visible(const Cell& cell) {
    const bool blank =
        cell.code == 0 || cell.code == ' ' || cell.code == 255 || cell.foreground == cell.background;
    if (!blank) return cell;
    return Cell{' ', ANY_FOREGROUND, cell.background};
}

void appendNumber(std::string& out, int value) { out += std::to_string(value); }

void appendCup(std::string& out, int row, int column) {
    out += "\x1b[";
    appendNumber(out, row);
    if (column > 1) {
        out += ';';
        appendNumber(out, column);
    }
    out += 'H';
}

// An absolute move within the row: CR for column 1, else CHA.
int columnMoveCost(int column) { return column == 1 ? 1 : 3 + digits(column); }

}  // namespace

Renderer::Renderer(GlyphSet glyphs) {
    for (int code = 0; code < 256; ++code) {
        const auto byte = static_cast<std::uint8_t>(code);
        glyphs_[code] = std::string(cp437Glyph(byte, glyphs));
    }
}

std::string Renderer::frame(const Screen& screen, const View& view) {
    const bool geometryChanged = view.rows != shownView_.rows || view.columns != shownView_.columns ||
                                 view.top != shownView_.top || view.left != shownView_.left ||
                                 view.statusRow != shownView_.statusRow;
    std::string body;
    const bool full = full_ || geometryChanged;
    if (full) beginFullPaint(body);
    for (int row = 1; row <= view.rows; ++row) paintRow(screen, view, row, body);
    if (full && !backColourErase_) paintMargins(view, body);
    sourceKnown_ = true;
    if (full || view.status != shownView_.status) paintStatus(view, body);

    std::string out;
    if (!body.empty()) {
        if (cursorShown_ && !full) out += HIDE_CURSOR;  // a full paint hides it already
        cursorShown_ = false;
        out += body;
    }
    placeCursor(view, out);
    if (bell_) out += BELL;
    bell_ = false;
    lastSynchronized_ = synchronized_ && out.size() > SYNCHRONIZED_FRAME_MINIMUM;
    if (lastSynchronized_) out = SYNC_BEGIN + out + SYNC_END;
    shownView_ = view;
    full_ = false;
    return out;
}

std::string Renderer::farewell(const View& view, int terminalRows, int terminalColumns, int row, int column) {
    std::string bytes;
    if (view.statusRow > 0) {
        appendCup(bytes, view.statusRow, 1);
        bytes += ANSI_RESET;
        bytes += ERASE_LINE;
    }
    const int terminalRow = std::max(row - view.top, 1);
    const int terminalColumn = std::clamp(column - view.left, 1, std::max(terminalColumns, 1));
    const int lastRow = view.statusRow > 0 ? view.statusRow : terminalRows;
    appendCup(bytes, std::min(terminalRow, lastRow), terminalColumn);
    // The cursor waits below the last row: a line feed scrolls the terminal to it.
    if (terminalRow > lastRow) bytes += '\n';
    return bytes;
}

// Hides the cursor and blanks the whole terminal in light grey on black.
void Renderer::beginFullPaint(std::string& out) {
    out += HIDE_CURSOR;
    cursorShown_ = false;
    appendPen(out, colour::LIGHT_GREY, colour::BLACK, true);
    penForeground_ = colour::LIGHT_GREY;
    penBackground_ = colour::BLACK;
    out += ERASE_SCREEN;
    // Without back-colour erase no cell shows black yet: a cell of code 0,
    // which visible() never gives, stands for one that must be written.
    front_.fill(backColourErase_ ? visible(Cell{}) : Cell{0, ANY_FOREGROUND, 0});
    sourceKnown_ = false;
    cursorRow_ = 0;
    cursorColumn_ = 0;
}

void Renderer::paintRow(const Screen& screen, const View& view, int row, std::string& out) {
    const int screenRow = view.top + row;
    if (view.columns <= 0) return;
    const Cell* cells = &screen.cell(screenRow, view.left + 1);
    Cell* known = &source_[(screenRow - 1) * SCREEN_COLUMNS + view.left];
    static_assert(std::has_unique_object_representations_v<Cell>, "cells compare as bytes");
    const std::size_t bytes = sizeof(Cell) * static_cast<std::size_t>(view.columns);
    if (sourceKnown_ && std::memcmp(cells, known, bytes) == 0) return;
    std::copy(cells, cells + view.columns, known);
    for (int column = 1; column <= view.columns; ++column) {
        const Cell wanted = visible(screen.cell(screenRow, view.left + column));
        if (wanted == shown(row, column)) continue;
        moveTo(row, column, view, out);
        writeCell(wanted, view, out);
        shown(row, column) = wanted;
    }
}

void Renderer::paintStatus(const View& view, std::string& out) {
    if (view.statusRow == 0) return;
    appendCup(out, view.statusRow, 1);
    const std::string_view text =
        std::string_view(view.status).substr(0, static_cast<std::size_t>(std::max(view.columns, 0)));
    if (!text.empty()) {
        setPen(Cell{' ', STATUS_FOREGROUND, STATUS_BACKGROUND}, out);
        out += text;
    }
    setPen(visible(Cell{}), out);
    // A note that fills the row leaves the cursor on its last character,
    // which an erase from there would take away: nothing is left to blank.
    const int rest = std::max(terminalColumns_, view.columns) - static_cast<int>(text.size());
    if (rest > 0 && backColourErase_) {
        out += ERASE_LINE_END;
    } else if (rest > 0) {
        out.append(static_cast<std::size_t>(rest), ' ');
    }
    cursorRow_ = 0;
    cursorColumn_ = 0;
}

// Blanks in black right of the view and below it, up to the terminal's size.
void Renderer::paintMargins(const View& view, std::string& out) {
    for (int row = 1; row <= terminalRows_; ++row) {
        const int from = row <= view.rows ? view.columns + 1 : 1;
        if (row == view.statusRow || from > terminalColumns_) continue;
        appendCup(out, row, from);
        setPen(visible(Cell{}), out);
        const int count = terminalColumns_ - from + 1;
        out.append(static_cast<std::size_t>(count), ' ');
    }
    cursorRow_ = 0;
    cursorColumn_ = 0;
}

// Shows the terminal cursor at the console cursor while line input runs.
void Renderer::placeCursor(const View& view, std::string& out) {
    const int row = view.cursorRow - view.top;
    const int column = view.cursorColumn - view.left;
    const bool wanted =
        view.cursorVisible && row >= 1 && row <= view.rows && column >= 1 && column <= view.columns;
    if (!wanted) {
        if (cursorShown_) out += HIDE_CURSOR;
        cursorShown_ = false;
        return;
    }
    if (row != cursorRow_ || column != cursorColumn_) {
        appendCup(out, row, column);
        cursorRow_ = row;
        cursorColumn_ = column;
    }
    if (!cursorShown_) out += SHOW_CURSOR;
    cursorShown_ = true;
}

void Renderer::moveTo(int row, int column, const View& view, std::string& out) {
    if (row == cursorRow_ && column == cursorColumn_) return;
    if (row == cursorRow_ && cursorColumn_ > 0) {
        const int moveCost = columnMoveCost(column);
        if (cursorColumn_ < column &&
            rewriteCost(row, cursorColumn_, column, shown(row, column)) < moveCost) {
            for (int between = cursorColumn_; between < column; ++between) {
                writeCell(shown(row, between), view, out);
            }
            return;
        }
        if (column == 1) {
            out += '\r';
        } else {
            out += "\x1b[";
            appendNumber(out, column);
            out += 'G';
        }
        cursorColumn_ = column;
        return;
    }
    appendCup(out, row, column);
    cursorRow_ = row;
    cursorColumn_ = column;
}

// Bytes spent rewriting the unchanged cells from..to-1 of a row, counting the
// colour changes they add before `target` is written.
int Renderer::rewriteCost(int row, int from, int to, const Cell& target) const {
    if (to - from > 8) return 1 << 20;  // a move never costs that much
    int foreground = penForeground_;
    int background = penBackground_;
    int cost = 0;
    for (int column = from; column < to; ++column) {
        const Cell& cell = shown(row, column);
        cost += penCost(foreground, background, cell) + static_cast<int>(glyphs_[cell.code].size());
        if (cell.foreground != ANY_FOREGROUND) foreground = cell.foreground;
        background = cell.background;
    }
    return cost + penCost(foreground, background, target) - penCost(penForeground_, penBackground_, target);
}

void Renderer::writeCell(const Cell& cell, const View& view, std::string& out) {
    setPen(cell, out);
    out += glyphs_[cell.code];
    // With autowrap off the cursor sticks at the last column; call it unknown.
    cursorColumn_ = cursorColumn_ >= view.columns ? 0 : cursorColumn_ + 1;
}

int Renderer::penCost(int foreground, int background, const Cell& cell) const {
    const bool newForeground = cell.foreground != ANY_FOREGROUND && cell.foreground != foreground;
    const bool newBackground = cell.background != background;
    if (newForeground && newBackground) return 8;  // ESC [ ff ; bb m
    return newForeground || newBackground ? 5 : 0;
}

// Sets the colours a cell needs, foreground and background in one sequence.
void Renderer::setPen(const Cell& cell, std::string& out) {
    const bool newForeground = cell.foreground != ANY_FOREGROUND && cell.foreground != penForeground_;
    const bool newBackground = cell.background != penBackground_;
    if (!newForeground && !newBackground) return;
    appendPen(out, newForeground ? cell.foreground : KEEP_COLOUR,
              newBackground ? cell.background : KEEP_COLOUR);
    if (newForeground) penForeground_ = cell.foreground;
    penBackground_ = cell.background;
}

bool hasBackColourErase(const char* term, bool insideTmux) {
    return insideTmux || term == nullptr || !std::string_view(term).starts_with("screen");
}

}  // namespace kmap
