// Exact two-level minimisation: the fewest terms and, among those, the
// fewest literals, with the don't-cares used freely.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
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

// An order of terms: a term comes before those of higher keys; different
// cubes have different keys.
using TermOrder = std::function<std::uint64_t(const Cube&)>;
// The same, choosing by `order` among equally minimal covers when f has at
// most 64 prime implicants that cover an ON minterm: the answer is then the
// one whose terms, each cover's listed in that order, come first when
// compared term by term. Without an order, with more primes, or when the
// deadline passes before the choice is made, the answer is the first
// minimal cover the search finds (the same for the same function).
Cover minimizeSum(const BooleanFunction& f, std::chrono::steady_clock::time_point deadline,
                  const std::vector<Cube>& fallback, const TermOrder& order);

// Fewest factors, then fewest literals: minimises the complement (the OFF set
// as ON, the same don't-cares). Each cube is a product term of the
// complement; printed with its literals complemented it is a sum factor.
Cover minimizeProduct(const BooleanFunction& f, std::chrono::steady_clock::time_point deadline);
// The same, choosing among equally minimal covers by `order` (of the
// complement's cubes) as minimizeSum does.
Cover minimizeProduct(const BooleanFunction& f, std::chrono::steady_clock::time_point deadline,
                      const TermOrder& order);

}  // namespace kmap
