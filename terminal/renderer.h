// Turns the in-memory screen into terminal bytes: each frame sends only the
// cells that differ from what the terminal already shows, with as few cursor
// moves and colour changes as the difference allows. It does no output itself.
#pragma once

#include <array>
#include <string>

#include "console/cp437.h"
#include "console/screen.h"

namespace kmap {

// Which part of the screen the terminal shows, and where the cursor stands.
struct View {
    int rows = MENU_ROWS;          // screen rows shown, from terminal row 1
    int columns = SCREEN_COLUMNS;  // screen columns shown, from terminal column 1
    int top = 0;                   // screen rows scrolled out above the view
    int left = 0;                  // screen columns scrolled out to the left
    int statusRow = 0;             // terminal row of `status`, 0 for none
    std::string status{};          // a note outside the program's screen
    bool cursorVisible = false;    // show the terminal cursor at the console cursor
    int cursorRow = 1;             // the console cursor, in screen positions
    int cursorColumn = 1;
    friend bool operator==(const View&, const View&) = default;
};

class Renderer {
public:
    explicit Renderer(GlyphSet glyphs = GlyphSet::Utf8);

    // The next frame repaints everything (after a resize, a resume, Ctrl-L).
    void invalidate() { full_ = true; }
    bool invalid() const { return full_; }
    // The bytes that bring the terminal from what it shows to `screen` seen
    // through `view`, and the bell if one was rung; empty when nothing would
    // change.
    std::string frame(const Screen& screen, const View& view);
    // Rings the bell in the next frame; any number of rings make one bell.
    void ringBell() { bell_ = true; }
    bool bellRung() const { return bell_; }
    // Wraps large frames in the synchronized-output pair, for a terminal that
    // said it supports it.
    void setSynchronized(bool synchronized) { synchronized_ = synchronized; }
    // True when the last frame was wrapped in the pair.
    bool lastFrameSynchronized() const { return lastSynchronized_; }
    // Whether an erase fills with the current background (back-colour erase,
    // the default). Without it an erase shows the terminal's own background,
    // so a full paint writes every cell instead, and the margins beside and
    // below the view (of a terminal of the size given) as well.
    void setBackColourErase(bool erase) { backColourErase_ = erase; }
    void setTerminalSize(int rows, int columns) {
        terminalRows_ = rows;
        terminalColumns_ = columns;
    }

    // Bytes that clear the size note of `view` and leave the terminal's
    // cursor at (row, column) of the screen, on a terminal of `terminalRows`
    // by `terminalColumns`; a row below the terminal's last
    // scrolls the terminal up by one.
    static std::string farewell(const View& view, int terminalRows, int terminalColumns, int row, int column);

private:
    void beginFullPaint(std::string& out);
    void paintRow(const Screen& screen, const View& view, int row, std::string& out);
    void paintStatus(const View& view, std::string& out);
    void paintMargins(const View& view, std::string& out);
    void placeCursor(const View& view, std::string& out);
    // Moves to (row, column) by the cheapest means: nothing, rewriting the
    // unchanged cells on the way, an absolute column, or a full cursor move.
    void moveTo(int row, int column, const View& view, std::string& out);
    int rewriteCost(int row, int from, int to, const Cell& target) const;
    void writeCell(const Cell& cell, const View& view, std::string& out);
    void setPen(const Cell& cell, std::string& out);
    int penCost(int foreground, int background, const Cell& cell) const;
    Cell& shown(int row, int column) { return front_[(row - 1) * SCREEN_COLUMNS + (column - 1)]; }
    const Cell& shown(int row, int column) const { return front_[(row - 1) * SCREEN_COLUMNS + (column - 1)]; }

    std::array<Cell, MAX_ROWS * SCREEN_COLUMNS> front_{};  // by terminal position
    // The screen's cells as the last frame read them, by screen position: a
    // row that has not changed since is not looked at cell by cell.
    std::array<Cell, MAX_ROWS * SCREEN_COLUMNS> source_{};
    bool sourceKnown_ = false;
    std::array<std::string, 256> glyphs_;
    View shownView_;
    bool full_ = true;
    bool bell_ = false;
    bool synchronized_ = false;
    bool lastSynchronized_ = false;
    bool backColourErase_ = true;
    int terminalRows_ = 0;  // 0 when not given
    int terminalColumns_ = 0;
    int penForeground_ = -1;  // the terminal's colours, -1 when unknown
    int penBackground_ = -1;
    int cursorRow_ = 0;  // the terminal's cursor, 0 when unknown
    int cursorColumn_ = 0;
    bool cursorShown_ = true;
};

// Whether the terminal named by `term` (the TERM variable, null when unset)
// fills erased cells with the current background. GNU screen's entries
// ("screen", "screen-256color", ...) do not by default; tmux, which uses the
// same names inside it (`insideTmux`), does, as do the others.
bool hasBackColourErase(const char* term, bool insideTmux);

}  // namespace kmap
