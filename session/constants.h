// Constants that size the program's tables and limit its texts.
#pragma once

namespace kmap {

inline constexpr int MAX_VARIABLES = 11;
// The most variables one map axis carries: the extra one of an odd count goes to the columns.
inline constexpr int MAX_AXIS_VARIABLES = MAX_VARIABLES / 2 + MAX_VARIABLES % 2;
inline constexpr int SPINNER_FRAME_COUNT = 10;
inline constexpr int MAX_EXPRESSION_LENGTH = 319;
// Entries of the Gray-code table that hold labels: one axis has at most 64 lines.
inline constexpr int GRAY_TABLE_LOADED = 1 << MAX_AXIS_VARIABLES;
inline constexpr int GRAY_TABLE_SLOTS = 1 << MAX_VARIABLES;

}  // namespace kmap
