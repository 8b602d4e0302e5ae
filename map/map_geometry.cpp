// Which variables a map shows, how they split between the axes, how large
// the grid is and where its frame stands; and the map line of a minterm.
#include "map/map_geometry.h"

#include <algorithm>
#include <cmath>

#include "console/glyph_names.h"
#include "session/letter_case.h"
#include "session/tables.h"

namespace kmap {

namespace {

// The first grid-size letters of the alphabet, whatever the expression uses.
int fixedLetters(MapGeometry& geometry, int gridSize) {
    for (int i = 0; i < gridSize; ++i) geometry.letters[i].assign(1, static_cast<char>('A' + i));
    return gridSize;
}

// The letters of the expression in the order of their first occurrence, upper
// and lower case alike. The editor admits only "A" to "K", so at most eleven
// are found; any further letter is ignored rather than written past slot 10.
int scannedLetters(MapGeometry& geometry, std::string_view expression) {
    int count = 0;
    for (const char typed : expression) {
        const char letter = upperCase(typed);
        if (letter < 'A' || letter > 'Z') continue;
        bool known = false;
        for (int slot = 0; slot < count && !known; ++slot) known = geometry.letters[slot][0] == letter;
        if (known || count == MAX_VARIABLES) continue;
        geometry.letters[count].assign(1, letter);
        ++count;
    }
    return count;
}

// INT(grid size), kept within 0 to MAX_VARIABLES (a value that is not a number counts as 0).
int wholeGridSize(float gridSize) {
    if (!(gridSize >= 0)) return 0;
    return static_cast<int>(std::floor(std::min(gridSize, float{MAX_VARIABLES})));
}

}  // namespace

// A fractional grid size counts as its whole part, so every field is whole
// and no label or frame line can land on another.
MapGeometry computeMapGeometry(const Settings& settings, std::string_view expression) {
    MapGeometry geometry;
    for (int slot = 0; slot < MAX_VARIABLES; ++slot) geometry.letters[slot].assign(1, glyph::MIDDLE_DOT);

    const int gridSize = wholeGridSize(settings.gridSize);
    geometry.variableCount =
        settings.fixedFlag == 1 ? fixedLetters(geometry, gridSize) : scannedLetters(geometry, expression);
    geometry.gridVariableCount = gridSize != 0 ? gridSize : geometry.variableCount;
    geometry.gridVariableCount = std::max(geometry.gridVariableCount, geometry.variableCount);

    const int n = geometry.variableCount;
    geometry.rowVariableCount = n / 2;
    geometry.columnVariableCount = geometry.rowVariableCount + n % 2;
    const int gridN = geometry.gridVariableCount;
    geometry.rowBits = gridN / 2;
    geometry.columnBits = geometry.rowBits + gridN % 2;
    geometry.rowCount = builtInTables().powerTable[geometry.rowBits];
    geometry.columnCount = builtInTables().powerTable[geometry.columnBits];
    geometry.frameTop = FIRST_LABEL_ROW + geometry.columnVariableCount;
    geometry.frameLeft = geometry.rowVariableCount + 1;
    return geometry;
}

int axisVariableCount(const MapGeometry& geometry, MapAxis axis) {
    return axis == MapAxis::Columns ? geometry.columnVariableCount : geometry.rowVariableCount;
}

int axisLineCount(const MapGeometry& geometry, MapAxis axis) {
    return axis == MapAxis::Columns ? geometry.columnCount : geometry.rowCount;
}

char labelDigit(int line, int axisPosition) { return grayDigit(builtInTables(), line, axisPosition); }

char labelLetter(const MapGeometry& geometry, int slot, int line) {
    const char letter = slotLetter(geometry, slot);
    return labelDigit(line, axisPosition(slot)) == '1' ? letter : lowerCase(letter);
}

unsigned lineMinterm(const MapGeometry& geometry, MapAxis axis, int line) {
    unsigned bits = 0;
    for (int k = 0; k < axisVariableCount(geometry, axis); ++k) {
        if (labelDigit(line, k) == '1') bits |= 1U << axisSlot(axis, k);
    }
    return bits;
}

unsigned cellMinterm(const MapGeometry& geometry, int mapRow, int mapColumn) {
    return lineMinterm(geometry, MapAxis::Rows, mapRow) | lineMinterm(geometry, MapAxis::Columns, mapColumn);
}

}  // namespace kmap
