#include "batch/map_function.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "map/terms.h"
#include "minimize/table_words.h"
#include "picture/map_layout.h"

namespace kmap {

namespace {

// Collects each term that the map plots as a cube: slot j is variable j.
struct CubeCollector {
    const MapGeometry& geometry;
    std::vector<Cube> cubes;

    void showTerm(const TermState&) {}
    bool plotTerm(const TermState& term) {
        Cube cube;
        for (int j = 0; j < geometry.variableCount; ++j) {
            // The mask tells which variables the term holds, the value which of them are true. A
            // term holding slots 0 and 2 with only slot 0 true gives mask 101 and value 001 in
            // binary.
            if (term.trueFlags[j] == 1) cube.value |= static_cast<std::uint16_t>(1U << j);
            if (holdsVariable(term, j)) cube.mask |= static_cast<std::uint16_t>(1U << j);
        }
        // Repeated terms are kept, in the order they arrive.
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

MappedFunction emptyFunction(const Settings& settings, std::string_view expression) {
    MappedFunction mapped;
    mapped.gridType = settings.gridType;
    mapped.geometry = computeMapGeometry(settings, expression);
    mapped.function.variableCount = mapped.geometry.variableCount;
    return mapped;
}

// The first word holds the minterms of the low variables' literals; each
// higher variable then doubles the span: copied into both halves when it is
// free, moved to the upper half when it is true, left in the lower when false.
TruthTable cubeMinterms(const Cube& cube, int variableCount) {
    return tableOf(cubeWords(cube, variableCount), variableCount);
}

BooleanFunction termsFunction(int variableCount, const std::vector<Cube>& terms, const TruthTable& dontCare) {
    TableWords on{};
    for (const Cube& cube : terms) addCubeWords(cube, variableCount, on);
    BooleanFunction function;
    function.variableCount = variableCount;
    // Terms covering minterms 1 and 3 with 3 a don't-care leave only 1 in ON.
    function.on = tableOf(on, variableCount) & ~dontCare;
    function.dontCare = dontCare;
    return function;
}

VariableLetters mapLetters(const MapGeometry& geometry) {
    VariableLetters letters{};
    for (int slot = 0; slot < geometry.variableCount; ++slot) letters[slot] = slotLetter(geometry, slot);
    return letters;
}

unsigned textbookMinterm(unsigned index, int variableCount) { return textbookNumber(index, variableCount); }

TruthTable textbookTable(const TruthTable& textbook, int variableCount) {
    TruthTable table;
    for (unsigned index = 0; index < (1U << variableCount); ++index) {
        if (textbook[index]) table.set(textbookMinterm(index, variableCount));
    }
    return table;
}

}  // namespace kmap
