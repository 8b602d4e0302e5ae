// The in-memory character screen: the single model of what the console shows.
// Every console operation writes here; the terminal backend sends the difference
// between this model and the terminal, and the tests read it back.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/colour_names.h"

namespace kmap {

enum class ScreenMode { MenuMode, MapMode };

inline constexpr int SCREEN_COLUMNS = 80;
inline constexpr int MENU_ROWS = 25;
inline constexpr int MAP_ROWS = 60;
inline constexpr int MAX_ROWS = MAP_ROWS;

// One character cell: a code page 437 code and its colours (0-15 on 0-7).
struct Cell {
    std::uint8_t code = ' ';
    std::uint8_t foreground = colour::DEFAULT_FOREGROUND;
    std::uint8_t background = colour::DEFAULT_BACKGROUND;
    friend bool operator==(const Cell&, const Cell&) = default;
};

class Screen {
public:
    Screen();

    // Selects a layout; the screen is then blank and the cursor at (1, 1).
    void setMode(ScreenMode mode);
    ScreenMode mode() const { return mode_; }
    int rows() const { return rows_; }

    void setColour(int foreground);
    void setColour(int foreground, int background);
    int foreground() const { return foreground_; }
    int background() const { return background_; }

    // Blanks every cell in light grey on black and homes the cursor.
    void clear();

    // Places the cursor; a position off the screen is clamped onto it and counted.
    void moveCursor(int row, int column);
    int cursorRow() const { return row_; }
    int cursorColumn() const { return column_; }

    // Writes each byte into one cell in the current colours, wrapping after
    // column 80 and scrolling when a character lands below the last row.
    void writeText(std::string_view text);
    // Moves to column 1 of the next row. It scrolls nothing by itself: past the
    // last row the cursor waits there, and the next character scrolls.
    void newLine();
    // Erases the character before the cursor (used by line input), moving back
    // across a row boundary when the cursor stands at column 1.
    void eraseBack();
    // True when writing `count` more characters would scroll the screen.
    bool wouldScroll(int count) const;

    const Cell& cell(int row, int column) const { return cells_[index(row, column)]; }
    // Row `row` as text, codes kept as bytes, trailing blanks kept (80 bytes).
    std::string rowText(int row) const;

    // Bumped whenever a cell's content actually changes, so a renderer can
    // skip a frame where nothing changed.
    std::uint64_t version() const { return version_; }
    // Moves of the cursor that fell outside the screen and were clamped.
    int clampedMoves() const { return clampedMoves_; }
    // Times the screen scrolled up; no layout of the program needs it.
    int scrolls() const { return scrolls_; }

private:
    static int index(int row, int column) { return (row - 1) * SCREEN_COLUMNS + (column - 1); }
    void putCell(std::uint8_t code);
    void scrollUp();

    std::array<Cell, MAX_ROWS * SCREEN_COLUMNS> cells_{};
    ScreenMode mode_ = ScreenMode::MenuMode;
    int rows_ = MENU_ROWS;
    int row_ = 1;
    int column_ = 1;
    int foreground_ = colour::DEFAULT_FOREGROUND;
    int background_ = colour::DEFAULT_BACKGROUND;
    std::uint64_t version_ = 0;
    int clampedMoves_ = 0;
    int scrolls_ = 0;
};

}  // namespace kmap
