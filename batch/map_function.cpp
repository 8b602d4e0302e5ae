#include "batch/map_function.h"

#include <array>

#include "session/tables.h"

namespace kmap {

namespace {

// The minterm bits that the labels of map line `line` on one axis give: the
// variable in slot axis + 2k takes digit k of the line's Gray code.
unsigned lineBits(const MapGeometry& geometry, int axis, int line) {
    unsigned bits = 0;
    for (int slot = axis; slot < geometry.variableCount; slot += 2) {
        if (grayDigit(builtInTables(), line, slot / 2) == '1') bits |= 1U << slot;
    }
    return bits;
}

}  // namespace

MappedFunction emptyFunction(const Settings& settings, std::string_view layout) {
    MappedFunction mapped;
    mapped.settings = settings;
    mapped.layout = std::string(layout);
    mapped.geometry = computeMapGeometry(settings, layout);
    mapped.function.variableCount = mapped.geometry.variableCount;
    return mapped;
}

unsigned cellMinterm(const MapGeometry& geometry, int mapRow, int mapColumn) {
    return lineBits(geometry, 1, mapRow) | lineBits(geometry, 0, mapColumn);
}

BooleanFunction mapFunction(const MapGeometry& geometry, const CellSet& covered, const CellSet& dontCare) {
    BooleanFunction function;
    function.variableCount = geometry.variableCount;
    std::array<unsigned, MAP_CELL_STRIDE> columnBits{};
    for (int c = 0; c < geometry.columnCount; ++c) columnBits[c] = lineBits(geometry, 0, c);
    for (int r = 0; r < geometry.rowCount; ++r) {
        const unsigned rowBits = lineBits(geometry, 1, r);
        for (int c = 0; c < geometry.columnCount; ++c) {
            const unsigned minterm = rowBits | columnBits[c];
            const int cell = cellIndex(r, c);
            if (dontCare[cell]) {
                function.dontCare.set(minterm);
            } else if (covered[cell]) {
                function.on.set(minterm);
            }
        }
    }
    function.on &= ~function.dontCare;
    return function;
}

VariableLetters mapLetters(const MapGeometry& geometry) {
    VariableLetters letters{};
    for (int slot = 0; slot < geometry.variableCount; ++slot) letters[slot] = geometry.letters[slot][0];
    return letters;
}

unsigned textbookMinterm(unsigned index, int variableCount) {
    unsigned minterm = 0;
    for (int slot = 0; slot < variableCount; ++slot) {
        if (((index >> (variableCount - 1 - slot)) & 1U) != 0) minterm |= 1U << slot;
    }
    return minterm;
}

}  // namespace kmap
