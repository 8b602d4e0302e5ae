// The schedule of the cover search for covers of the fewest terms, then
// the fewest literals: the exact search and the local search in rounds of
// counted work, so that a proven answer never depends on the clock.
#pragma once

#include <chrono>

#include "minimize/cover_solver.h"

namespace kmap {

struct RoundsCover {
    CoverSolution solution;
    int termCount = -1;  // the fewest columns any cover has, once proven; else -1
};

// The cheapest cover of `problem`, whose columns cost a term (more than
// all the literals of any cover) plus their literals, so that the cheapest
// has the fewest columns; its start, limit and floor are not used. Every
// step runs for a counted amount of work and the deadline only stops the
// search, unproven: a proven answer is the same at every deadline that
// lets it prove, under any load and on every run.
RoundsCover coverInRounds(CoverProblem problem, std::chrono::steady_clock::time_point deadline);

}  // namespace kmap
