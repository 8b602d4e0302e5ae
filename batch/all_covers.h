// --all: every minimal expression (fewest terms, then fewest literals) of a
// function of at most 64 prime implicants that cover an ON minterm, in the
// order the answers print: each cover's terms in the printed order, the
// covers compared term by term, so the first is the one --minimize prints.
#pragma once

#include <chrono>
#include <cstddef>
#include <vector>

#include "minimize/boolean_function.h"
#include "picture/cover_text.h"

namespace kmap {

inline constexpr std::size_t ALL_PRIME_LIMIT = 64;   // the primes --all takes at most
inline constexpr std::size_t ALL_LISTED = 100;       // the minimal expressions listed, at most
inline constexpr long long ALL_COUNTED = 1'000'000;  // the minimal expressions counted, at most

struct AllCovers {
    std::size_t primeCount = 0;  // more than ALL_PRIME_LIMIT: nothing was searched
    // The first ALL_LISTED minimal covers (for --pos of the complement), each
    // in the printed order.
    std::vector<Cover> covers;
    long long count = 0;   // the minimal covers found
    bool complete = true;  // false when the count stopped at ALL_COUNTED or at the deadline
};

// Every minimal cover of `f` (with `productOfSums`, of its complement),
// none dearer than `cheapest`, a cover the minimiser found.
AllCovers allMinimalCovers(const BooleanFunction& f, bool productOfSums, const VariableLetters& letters,
                           const Cover& cheapest, std::chrono::steady_clock::time_point deadline);

}  // namespace kmap
