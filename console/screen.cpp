/*
 * Models a character screen as one row-major array of cells with a cursor and current colours.
 * Text goes through putCell a byte at a time, and the version grows only when a cell changes or
 * the screen scrolls. Scrolling is put off: after the last cell, or a new line on the last row,
 * the cursor waits at row rows_ + 1, column 1, and the next character makes the room.
 */
#include "console/screen.h"

#include <algorithm>

namespace kmap {

Screen::Screen() { setMode(ScreenMode::MenuMode); }

void Screen::setMode(ScreenMode mode) {
    mode_ = mode;
    rows_ = mode == ScreenMode::MapMode ? MAP_ROWS : MENU_ROWS;
    clear();
}

void Screen::setColour(int foreground) { foreground_ = std::clamp(foreground, 0, colour::LAST_FOREGROUND); }

void Screen::setColour(int foreground, int background) {
    setColour(foreground);
    background_ = std::clamp(background, 0, colour::LAST_BACKGROUND);
}

void Screen::clear() {
    const Cell blank{};
    // Covers MAX_ROWS rather than rows_, so leaving the 60-row layout keeps no old cells below row
    // 25.
    for (int i = 0; i < MAX_ROWS * SCREEN_COLUMNS; ++i) {
        if (cells_[i] != blank) {
            cells_[i] = blank;
            ++version_;
        }
    }
    row_ = 1;
    column_ = 1;
}

void Screen::moveCursor(int row, int column) {
    const int clampedRow = std::clamp(row, 1, rows_);
    const int clampedColumn = std::clamp(column, 1, SCREEN_COLUMNS);
    if (clampedRow != row || clampedColumn != column) ++clampedMoves_;
    row_ = clampedRow;
    column_ = clampedColumn;
}

void Screen::scrollUp() {
    std::copy(cells_.begin() + SCREEN_COLUMNS, cells_.begin() + rows_ * SCREEN_COLUMNS, cells_.begin());
    // The freed row gets the default colours, not the current ones.
    std::fill(cells_.begin() + (rows_ - 1) * SCREEN_COLUMNS, cells_.begin() + rows_ * SCREEN_COLUMNS, Cell{});
    ++version_;
    ++scrolls_;
}

void Screen::putCell(std::uint8_t code) {
    if (row_ > rows_) {  // the cursor waits below the last row: make room first
        scrollUp();
        row_ = rows_;
    }
    Cell& target = cells_[index(row_, column_)];
    const Cell written{code, static_cast<std::uint8_t>(foreground_), static_cast<std::uint8_t>(background_)};
    if (target != written) {
        target = written;
        ++version_;
    }
    if (++column_ > SCREEN_COLUMNS) {
        column_ = 1;
        ++row_;
    }
}

void Screen::writeText(std::string_view text) {
    for (const char ch : text) putCell(static_cast<std::uint8_t>(ch));
}

void Screen::newLine() {
    column_ = 1;
    if (row_ <= rows_) ++row_;  // below the last row the cursor waits for the next character
}

void Screen::eraseBack() {
    if (column_ > 1) {
        --column_;
    } else if (row_ > 1) {
        // From the waiting position below the last row this leads to column 80 of that row, so the
        // index stays inside the layout.
        --row_;
        column_ = SCREEN_COLUMNS;
    } else {
        return;
    }
    Cell& target = cells_[index(row_, column_)];
    const Cell blank{' ', static_cast<std::uint8_t>(foreground_), static_cast<std::uint8_t>(background_)};
    if (target != blank) {
        target = blank;
        ++version_;
    }
}

bool Screen::wouldScroll(int count) const {
    if (count <= 0) return false;
    // Zero-based position of the last character: with 25 rows and the cursor at (25, 80), one
    // character lands on 1999 and fits, two reach 2000 and scroll.
    const int lastPosition = (row_ - 1) * SCREEN_COLUMNS + (column_ - 1) + count - 1;
    return lastPosition >= rows_ * SCREEN_COLUMNS;
}

std::string Screen::rowText(int row) const {
    std::string text(SCREEN_COLUMNS, ' ');
    for (int column = 1; column <= SCREEN_COLUMNS; ++column) {
        text[column - 1] = static_cast<char>(cells_[index(row, column)].code);
    }
    return text;
}

}  // namespace kmap
