// The map as values, without a console: which variables it shows, how they
// split between the axes, where the grid stands on the screen, which map row
// and column a minterm lands on.
#pragma once

#include <array>
#include <bitset>
#include <string>
#include <string_view>

#include "session/constants.h"
#include "session/settings.h"

namespace kmap {

// Screen row of the labels of the column variable in slot 0; the frame stands
// right under the last column variable's labels (here, with none).
inline constexpr int FIRST_LABEL_ROW = 5;

// The widest map: every column variable on one axis, the rest on the other.
inline constexpr int MAX_MAP_COLUMNS = 1 << MAX_AXIS_VARIABLES;
inline constexpr int MAX_MAP_ROWS = 1 << (MAX_VARIABLES - MAX_AXIS_VARIABLES);
static_assert(MAX_MAP_COLUMNS <= GRAY_TABLE_LOADED, "the Gray-code table labels every map line");

// Which variables the map shows, how the grid is split and where it stands.
// Computed from INT(grid size), so every field is a whole number.
struct MapGeometry {
    // Slots 0 to variableCount - 1: the map variables' upper-case letters;
    // slots up to 10: the middle dot; slot 11 is never written.
    std::array<std::string, MAX_VARIABLES + 1> letters{};
    int variableCount = 0;
    int gridVariableCount = 0;
    int rowVariableCount = 0;
    int columnVariableCount = 0;
    int rowBits = 0;
    int columnBits = 0;
    int rowCount = 1;
    int columnCount = 1;
    int frameTop = FIRST_LABEL_ROW;
    int frameLeft = 1;
    friend bool operator==(const MapGeometry&, const MapGeometry&) = default;
};

// The geometry of the map of `expression` under `settings`.
MapGeometry computeMapGeometry(const Settings& settings, std::string_view expression);

// The two axes. The map variable in slot i lies on the columns for even i and
// on the rows for odd i, at axis position i / 2: position k reads digit k of
// a line's Gray code, counted from the right.
enum class MapAxis { Columns = 0, Rows = 1 };

inline constexpr MapAxis slotAxis(int slot) { return slot % 2 == 0 ? MapAxis::Columns : MapAxis::Rows; }
inline constexpr int axisPosition(int slot) { return slot / 2; }
// The slot of the variable at `position` on `axis`.
inline constexpr int axisSlot(MapAxis axis, int position) { return 2 * position + static_cast<int>(axis); }

// How many map variables lie on the axis, and how many lines (columns or rows) it has.
int axisVariableCount(const MapGeometry& geometry, MapAxis axis);
int axisLineCount(const MapGeometry& geometry, MapAxis axis);
// The upper-case letter of the map variable in `slot`.
inline char slotLetter(const MapGeometry& geometry, int slot) { return geometry.letters[slot][0]; }

// The Gray-code label digit ('0' or '1') of axis position k on map line j:
// the value there of the variable at that position.
char labelDigit(int line, int axisPosition);
// The letter label of the variable in `slot` on map line j: its letter upper
// case where it is true, lower case where it is false.
char labelLetter(const MapGeometry& geometry, int slot, int line);

// Minterm m has map variable i true where bit i of m is 1. The bits of a map
// line's variables (0 for the other axis), and the minterm of a cell; the
// digits of a grid larger than its variables carry no variable.
unsigned lineMinterm(const MapGeometry& geometry, MapAxis axis, int line);
unsigned cellMinterm(const MapGeometry& geometry, int mapRow, int mapColumn);

// A set of map cells; the cell of map row r, map column c is bit
// r * MAP_CELL_STRIDE + c.
inline constexpr int MAP_CELL_STRIDE = MAX_MAP_COLUMNS;
using CellSet = std::bitset<MAX_MAP_ROWS * MAP_CELL_STRIDE>;
inline constexpr int cellIndex(int mapRow, int mapColumn) { return mapRow * MAP_CELL_STRIDE + mapColumn; }

struct ScreenPosition {
    int row = 1;
    int column = 1;
};

// Screen row and column of map row r, map column c: inside the frame, under
// the labels of column c and beside those of row r.
inline ScreenPosition cellPosition(const MapGeometry& geometry, int mapRow, int mapColumn) {
    return {geometry.frameTop + 1 + mapRow, geometry.frameLeft + 1 + mapColumn};
}
// The screen row of the labels of column variable k, and the screen column
// of those of row variable k.
inline constexpr int columnLabelRow(int axisPosition) { return FIRST_LABEL_ROW + axisPosition; }
inline constexpr int rowLabelColumn(int axisPosition) { return 1 + axisPosition; }
// The last screen row of the map: the frame's bottom.
inline int frameBottom(const MapGeometry& geometry) { return geometry.frameTop + geometry.rowCount + 1; }

}  // namespace kmap
