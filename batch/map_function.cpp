#include "batch/map_function.h"

#include <array>

#include "map/terms.h"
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

// The bits of every line of one axis, worked out again only when the map's
// variable count changes (they depend on nothing else).
const std::array<unsigned, MAP_CELL_STRIDE>& axisBits(const MapGeometry& geometry, int axis) {
    thread_local std::array<int, 2> variables{-1, -1};
    thread_local std::array<std::array<unsigned, MAP_CELL_STRIDE>, 2> bits{};
    if (variables[axis] != geometry.variableCount) {
        for (int line = 0; line < MAP_CELL_STRIDE; ++line) bits[axis][line] = lineBits(geometry, axis, line);
        variables[axis] = geometry.variableCount;
    }
    return bits[axis];
}

// Collects each term that the map plots as a cube: slot j is variable j.
struct CubeCollector {
    const MapGeometry& geometry;
    std::vector<Cube> cubes;

    void showTerm(const TermState&) {}
    bool plotTerm(const TermState& term) {
        Cube cube;
        for (int j = 0; j < geometry.variableCount; ++j) {
            if (term.trueFlags[j] == 1) cube.value |= static_cast<std::uint16_t>(1U << j);
            if (holdsVariable(term, j)) cube.mask |= static_cast<std::uint16_t>(1U << j);
        }
        cubes.push_back(cube);
        return false;
    }
};

}  // namespace

std::vector<Cube> termCubes(const MapGeometry& geometry, std::string_view expression) {
    TermState term;
    CubeCollector collector{geometry, {}};
    cutTerms(geometry, expression, term, collector);
    return collector.cubes;
}

BooleanFunction mapFunction(const MapGeometry& geometry, const CellSet& covered, const CellSet& dontCare) {
    BooleanFunction function;
    function.variableCount = geometry.variableCount;
    if (covered.none() && dontCare.none()) return function;
    const auto& columnBits = axisBits(geometry, 0);
    const auto& rowBits = axisBits(geometry, 1);
    for (int r = 0; r < geometry.rowCount; ++r) {
        for (int c = 0; c < geometry.columnCount; ++c) {
            const unsigned minterm = rowBits[r] | columnBits[c];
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

}  // namespace kmap
