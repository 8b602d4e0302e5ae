#include "batch/prime_terms.h"

#include <algorithm>
#include <bit>

#include "batch/map_function.h"
#include "minimize/prime_implicants.h"

namespace kmap {

namespace {

TruthTable usedCells(int variableCount) { return ~TruthTable() >> (TRUTH_TABLE_SIZE - (1 << variableCount)); }

}  // namespace

BooleanFunction coveredFunction(const BooleanFunction& f, bool productOfSums) {
    BooleanFunction covered = f;
    covered.on &= ~f.dontCare & usedCells(f.variableCount);
    covered.dontCare &= usedCells(f.variableCount);
    if (productOfSums) covered.on = usedCells(f.variableCount) & ~f.on & ~f.dontCare;
    return covered;
}

std::vector<Cube> coveringPrimes(const BooleanFunction& covered, const VariableLetters& letters,
                                 bool productOfSums) {
    std::vector<Cube> primes;
    if (covered.on.none()) return primes;
    for (const Cube& prime : primeImplicants(covered.on | covered.dontCare, covered.variableCount)) {
        if ((cubeMinterms(prime, covered.variableCount) & covered.on).any()) primes.push_back(prime);
    }
    std::sort(primes.begin(), primes.end(), [&](const Cube& a, const Cube& b) {
        return printKey(a, letters, productOfSums) < printKey(b, letters, productOfSums);
    });
    return primes;
}

std::vector<unsigned> textbookCells(const Cube& cube, int variableCount) {
    std::vector<unsigned> cells;
    for (unsigned index = 0; index < (1U << variableCount); ++index) {
        const unsigned m = textbookMinterm(index, variableCount);
        if ((m & cube.mask) == cube.value) cells.push_back(index);
    }
    return cells;
}

bool cubeInside(const Cube& cube, const TruthTable& cells, int variableCount) {
    return (cubeMinterms(cube, variableCount) & ~cells).none();
}

TermCost termCost(const std::vector<Cube>& cubes) {
    TermCost cost;
    for (const Cube& cube : cubes) {
        ++cost.terms;
        cost.literals += std::popcount(static_cast<unsigned>(cube.mask));
    }
    return cost;
}

}  // namespace kmap
