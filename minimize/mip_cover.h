// Branch and cut on the covering problem by a MILP solver library: the LP
// bound with cutting planes, which close the gaps the Lagrangian bound of
// the search leaves on dense problems.
#pragma once

#include <chrono>

#include "minimize/cover_solver.h"

namespace kmap {

// The cheapest cover of `problem` (columnLimit and columnFloor as the
// search takes them) that costs less than its `start`, a cover the caller
// keeps when there is none; the columns returned are `start` then. proven:
// the solver finished, so the answer is the cheapest. The search stops
// unproven after `nodes` branch-and-bound nodes, or at the deadline. Nodes
// are counted, not timed, so that the same problem and nodes give the same
// answer on every run: the deadline only stops the search sooner.
CoverSolution mipCover(const CoverProblem& problem, std::chrono::steady_clock::time_point deadline,
                       long long nodes);

}  // namespace kmap
