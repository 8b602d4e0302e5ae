// The rows below the grid: the expression line, the term area (the term
// being worked on, later the closing message) and the status line, and how
// the scanner, the plotter and the closing blank them (blankRows).
#pragma once

#include "console/screen.h"
#include "session/screen_writers.h"

namespace kmap {

inline constexpr int EXPRESSION_ROW = 46;
inline constexpr int TERM_ROW = 52;
inline constexpr int TERM_AREA_ROWS = 6;
inline constexpr int TERM_AREA_CELLS = TERM_AREA_ROWS * SCREEN_COLUMNS;
inline constexpr int STATUS_ROW = 58;
inline constexpr int STATUS_CELLS = SCREEN_COLUMNS;

}  // namespace kmap
