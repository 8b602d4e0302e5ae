// A local search for cheap covers, for problems too large to prove in time:
// row weighting, so that the rows hard to cover gain weight until some
// column takes them.
#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

#include "minimize/cover_solver.h"

namespace kmap {

// A cover of `problem`'s rows (its column limit and start are not used) no
// dearer than `start`, a cover too or empty. The search runs on the problem
// the reductions leave, from a greedy cover of it, for `steps` steps, then
// swaps columns while that makes its cover cheaper; `deadline` stops any of
// that sooner. The same seed, steps and problem give the same cover when the
// deadline does not stop it first. Every row must lie in some column.
std::vector<int> localSearchCover(const CoverProblem& problem, const std::vector<int>& start,
                                  std::chrono::steady_clock::time_point deadline, long steps,
                                  std::uint32_t seed);

}  // namespace kmap
