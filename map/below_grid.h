// The rows below the grid: the expression line, the term area (the term
// being worked on, later the closing message) and the status line, and how
// the scanner, the plotter and the closing blank them.
#pragma once

#include "console/console.h"

namespace kmap {

inline constexpr int EXPRESSION_ROW = 46;
inline constexpr int TERM_ROW = 52;
inline constexpr int TERM_AREA_ROWS = 6;
inline constexpr int TERM_AREA_CELLS = TERM_AREA_ROWS * SCREEN_COLUMNS;
inline constexpr int STATUS_ROW = 58;
inline constexpr int STATUS_CELLS = SCREEN_COLUMNS;

// Writes blanks in light grey over `cells` cells from column 1 of `row`.
inline void blankRows(Console& console, int row, int cells) {
    console.setColour(colour::LIGHT_GREY);
    console.moveCursor(row, 1);
    console.writeRepeated(' ', cells);
}

}  // namespace kmap
