// Branch and cut on the covering problem by a MILP solver library: the LP
// bound, which closes the gaps the Lagrangian bound of the search leaves
// on dense problems, with odd-hole cuts on small ones.
#pragma once

#include <chrono>
#include <utility>
#include <vector>

#include "minimize/cover_solver.h"

namespace kmap {

// The cheapest cover of `problem` (columnLimit and columnFloor as the
// search takes them) that costs less than its `start`, a cover the caller
// keeps when there is none; the columns returned are `start` then. proven:
// the solver finished, so the answer is the cheapest. The search stops
// unproven at the first node after `iterations` simplex iterations of its
// LPs, or at the deadline. Iterations are counted, not timed, so that the
// same problem and iterations give the same answer on every run: the
// deadline only stops the search sooner.
CoverSolution mipCover(const CoverProblem& problem, std::chrono::steady_clock::time_point deadline,
                       long long iterations);

// A cutting plane over the columns: lower <= sum of coefficient times
// column <= upper (either side may be infinite).
struct CoverCut {
    std::vector<std::pair<int, double>> terms;
    double lower = 0;
    double upper = 0;
};

// The root of the branch and cut on `problem` as it stands (not reduced):
// the LP relaxation's bound, then up to `passes` rounds of the odd-hole
// cuts the branch and cut separates on small problems, each added and the
// LP solved again, and the bound with them. solved is false when the LP
// has no solution.
struct MipRoot {
    bool solved = false;
    double lpBound = 0;
    double cutBound = 0;
    std::vector<CoverCut> cuts;
};
MipRoot mipRoot(const CoverProblem& problem, int passes);

}  // namespace kmap
