// A local search for covers of few columns, for problems too large to prove
// in time: row weighting, so that the rows hard to cover gain weight until
// some column takes them, and swaps that keep the number of columns while
// lowering the cost.
#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

#include "minimize/cover_solver.h"

namespace kmap {

// A cover of `problem`'s rows (its column limit and start are ignored) with
// no more columns than `start`, which must cover every row, and then no
// dearer: the fewest columns first, then the least cost. Searches until
// `deadline` or for `steps` moves; the same seed, steps and problem give
// the same cover when the deadline does not stop it first.
std::vector<int> localSearchCover(const CoverProblem& problem, const std::vector<int>& start,
                                  std::chrono::steady_clock::time_point deadline, long steps,
                                  std::uint32_t seed);

}  // namespace kmap
