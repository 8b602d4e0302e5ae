#include "batch/explain.h"

#include <limits>

#include "batch/map_function.h"
#include "batch/prime_terms.h"
#include "minimize/cover_reduction.h"
#include "minimize/prime_cover.h"

namespace kmap {

namespace {

constexpr int NONE = -1;
constexpr int SEVERAL = -2;

}  // namespace

Explanation explainMinimization(const BooleanFunction& f, bool productOfSums, const VariableLetters& letters,
                                std::chrono::steady_clock::time_point deadline) {
    const BooleanFunction covered = coveredFunction(f, productOfSums);
    const int n = covered.variableCount;
    const std::vector<Cube> primes = coveringPrimes(covered, letters, productOfSums);
    Explanation explanation;
    explanation.primes.resize(primes.size());
    // Each ON minterm's row, numbered in the textbook order, and the one
    // prime that covers it (NONE, or SEVERAL).
    std::vector<int> rowOf(std::size_t{1} << n, NONE);
    std::vector<unsigned> textbookOfRow;
    for (unsigned index = 0; index < (1U << n); ++index) {
        const unsigned m = textbookMinterm(index, n);
        if (!covered.on[m]) continue;
        rowOf[m] = static_cast<int>(textbookOfRow.size());
        textbookOfRow.push_back(index);
    }
    explanation.onMinterms = static_cast<int>(textbookOfRow.size());
    std::vector<int> onlyPrime(textbookOfRow.size(), NONE);
    CoverProblem problem;
    problem.rowCount = explanation.onMinterms;
    problem.columnRows.resize(primes.size());
    for (std::size_t p = 0; p < primes.size(); ++p) {
        explanation.primes[p].cube = primes[p];
        const TruthTable cells = cubeMinterms(primes[p], n) & covered.on;
        for (unsigned m = 0; m < (1U << n); ++m) {
            if (!cells[m]) continue;
            const int row = rowOf[m];
            problem.columnRows[p].push_back(row);
            onlyPrime[row] = onlyPrime[row] == NONE ? static_cast<int>(p) : SEVERAL;
        }
    }
    // The rows run in the textbook order, so the first found is the lowest.
    for (std::size_t row = 0; row < onlyPrime.size(); ++row) {
        if (onlyPrime[row] < 0) continue;
        ExplainedPrime& prime = explanation.primes[static_cast<std::size_t>(onlyPrime[row])];
        if (prime.essential) continue;
        prime.essential = true;
        prime.onlyMinterm = textbookOfRow[row];
        ++explanation.essentials;
    }
    if (primes.empty()) return explanation;
    problem.columnCosts = jointCosts(primes);
    const ReducedCover reduced = reduceCover(problem, deadline);
    explanation.reductionsFinished = std::chrono::steady_clock::now() < deadline;
    std::vector<bool> rowCovered(textbookOfRow.size(), false);
    int coveredByTaken = 0;
    for (const int column : reduced.taken) {
        explanation.primes[static_cast<std::size_t>(column)].taken = true;
        for (const int row : problem.columnRows[static_cast<std::size_t>(column)]) {
            if (!rowCovered[row]) ++coveredByTaken;
            rowCovered[row] = true;
        }
    }
    explanation.taken = static_cast<int>(reduced.taken.size());
    explanation.coreMinterms = reduced.problem.rowCount;
    explanation.corePrimes = static_cast<int>(reduced.columns.size());
    explanation.mintermsDominated = explanation.onMinterms - coveredByTaken - explanation.coreMinterms;
    explanation.primesDominated =
        static_cast<int>(primes.size()) - explanation.taken - explanation.corePrimes;
    return explanation;
}

}  // namespace kmap
