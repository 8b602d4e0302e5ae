// Exact two-level minimisation: the fewest terms and, among those, the
// fewest literals, with the don't-cares used freely.
#pragma once

#include <chrono>
#include <vector>

#include "minimize/boolean_function.h"

namespace kmap {

// Fewest cubes, then fewest literals, covering every ON minterm and no OFF
// minterm. An empty cover for a function with no ON minterm; one cube with
// mask 0 when ON and don't-care together are everything. Stops at
// `deadline` with the best cover found and proven = false.
Cover minimizeSum(const BooleanFunction& f, std::chrono::steady_clock::time_point deadline);
// The same, with `fallback`: a cover of f (its cubes inside ON and
// don't-care, every ON minterm in one), the answer when the deadline passes
// before the search has one; ignored when it is not such a cover.
Cover minimizeSum(const BooleanFunction& f, std::chrono::steady_clock::time_point deadline,
                  const std::vector<Cube>& fallback);

// Fewest factors, then fewest literals: minimises the complement (the OFF set
// as ON, the same don't-cares). Each cube is a product term of the
// complement; printed with its literals complemented it is a sum factor.
Cover minimizeProduct(const BooleanFunction& f, std::chrono::steady_clock::time_point deadline);

}  // namespace kmap
