// What --explain, --all and --check share: the function a cover is made
// for (the complement's with --pos), its prime implicants that cover an ON
// minterm, and the cells of a cube in the textbook numbering.
#pragma once

#include <cstdint>
#include <vector>

#include "minimize/boolean_function.h"
#include "picture/cover_text.h"

namespace kmap {

// The function whose sum of products is the answer: `f` itself, or with
// `productOfSums` its complement (the OFF cells ON, the same don't-cares).
BooleanFunction coveredFunction(const BooleanFunction& f, bool productOfSums);
// Every prime implicant of ON and don't-care that covers an ON minterm, in
// the order the answer prints its terms.
std::vector<Cube> coveringPrimes(const BooleanFunction& covered, const VariableLetters& letters,
                                 bool productOfSums);
// The cells of `cube` as textbook numbers (the first variable the most
// significant bit), in ascending order.
std::vector<unsigned> textbookCells(const Cube& cube, int variableCount);
// Whether every cell of `cube` is in `cells`.
bool cubeInside(const Cube& cube, const TruthTable& cells, int variableCount);
// The terms and literals of a list of cubes.
struct TermCost {
    int terms = 0;
    int literals = 0;
    bool operator==(const TermCost&) const = default;
    // Fewer terms, or as many and fewer literals.
    bool operator<(const TermCost& other) const {
        return terms != other.terms ? terms < other.terms : literals < other.literals;
    }
};
TermCost termCost(const std::vector<Cube>& cubes);

}  // namespace kmap
