// --explain: the steps of a minimisation as a class learns them. The prime
// implicants that cover an ON minterm, the essential ones (each with an ON
// minterm only it covers), what the reductions of the covering problem
// removed and whether a cyclic core remained; with --pos the same for the
// complement, whose primes are the prime implicates.
#pragma once

#include <chrono>
#include <vector>

#include "minimize/boolean_function.h"
#include "picture/cover_text.h"

namespace kmap {

// The primes listed, at most; the rest are counted.
inline constexpr std::size_t EXPLAINED_PRIMES = 200;

struct ExplainedPrime {
    Cube cube;
    bool essential = false;
    bool taken = false;        // the reductions took it
    unsigned onlyMinterm = 0;  // when essential: the lowest textbook number of an ON minterm only it covers
};

struct Explanation {
    std::vector<ExplainedPrime> primes;  // every prime that covers an ON minterm, in printed order
    int onMinterms = 0;                  // the rows of the covering problem
    int essentials = 0;
    // The reductions: the primes they took (the essential ones first, then
    // those that became the only one of a minterm), the minterms they
    // dropped because another minterm's primes are among theirs, the primes
    // they dropped because another no dearer covers all theirs (or nothing
    // of theirs is left), and what remained: the cyclic core.
    int taken = 0;
    int mintermsDominated = 0;
    int primesDominated = 0;
    int coreMinterms = 0;
    int corePrimes = 0;
    bool reductionsFinished = true;  // false when the time limit stopped them
};

// The explanation of the minimal sum of `f` or, with `productOfSums`, of
// its minimal product (the complement's primes); `letters` name the
// variables for the printed order. Stops the reductions at `deadline`.
Explanation explainMinimization(const BooleanFunction& f, bool productOfSums, const VariableLetters& letters,
                                std::chrono::steady_clock::time_point deadline);

}  // namespace kmap
