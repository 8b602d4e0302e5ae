// The prime implicants of a sum of cubes by iterated consensus, for sums of
// few terms, where it is far cheaper than expanding every subset of the
// variables.
#pragma once

#include <optional>
#include <vector>

#include "minimize/boolean_function.h"

namespace kmap {

// Every prime implicant of the union of `cubes` over the first variableCount
// variables, in the order of primeImplicants (by the set of eliminated
// variables, then by value). Nothing when more than `limit` cubes would be
// kept at once: the caller then expands the truth table instead.
std::optional<std::vector<Cube>> consensusPrimes(const std::vector<Cube>& cubes, int variableCount,
                                                 std::size_t limit);

}  // namespace kmap
