// Where the map variables stand in a drawing of the map: the map screen's
// layout (variables taking turns between the columns and the rows, the
// first at the least significant digit) or a textbook's (the first half of
// the variables on the rows, the rest on the columns, the odd one extra on
// the columns, each axis's first variable its most significant digit in
// reflected Gray code).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "map/map_geometry.h"

namespace kmap {

enum class MapLayout { Screen, Textbook };

struct DrawnAxes {
    MapLayout layout = MapLayout::Screen;
    int variableCount = 0;
    std::array<MapAxis, MAX_VARIABLES> axis{};  // by slot
    std::array<int, MAX_VARIABLES> position{};  // by slot: its digit of the axis's Gray code, from the right
    std::array<int, 2> lineCount{1, 1};         // by MapAxis
    std::array<std::vector<int>, 2>
        headingSlots;  // by MapAxis: the slots in the order the headings name them
};

DrawnAxes drawnAxes(const MapGeometry& geometry, MapLayout layout);
// The geometry of the grid as drawn: the counts of lines and of variables on
// each axis those of the axes (the map screen's own for its layout).
MapGeometry drawnGeometry(const MapGeometry& geometry, const DrawnAxes& axes);
// The digit ('0' or '1') of the variable in `slot` on line `line` of its axis.
char drawnDigit(const DrawnAxes& axes, int slot, int line);
// The minterm of the drawn cell at row r, column c.
unsigned drawnMinterm(const DrawnAxes& axes, int row, int column);
// A minterm's number as textbooks give it, the first variable the most
// significant digit (the same reversal takes a number back to its minterm).
unsigned textbookNumber(unsigned minterm, int variableCount);
// The code of line `line` of `axis`: the digits of its variables in heading order ("01").
std::string lineCode(const DrawnAxes& axes, MapAxis axis, int line);
// The letters of the variables of `axis` in heading order ("AB").
std::string axisLetters(const MapGeometry& geometry, const DrawnAxes& axes, MapAxis axis);

}  // namespace kmap
