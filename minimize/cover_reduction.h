// The reductions of a covering problem that keep some cheapest cover: the
// column of a row that has only one is taken, a row whose columns include
// all columns of another row goes (covering the other covers it), and a
// column goes when another no dearer covers all its rows.
#pragma once

#include <chrono>
#include <vector>

#include "minimize/cover_solver.h"

namespace kmap {

struct ReducedCover {
    CoverProblem problem;      // the rows and columns left, renumbered from 0
    std::vector<int> columns;  // column c of `problem`: its index in the original
    std::vector<int> taken;    // the original columns every cover found here needs
};

// Applies the reductions to `problem` (its column limit and start are not
// used) until none applies or `deadline` passes. A cover of the reduced
// problem's rows, its columns mapped back and `taken` added, covers every
// row of `problem`, and the cheapest such is as cheap as the cheapest there.
ReducedCover reduceCover(const CoverProblem& problem, std::chrono::steady_clock::time_point deadline);

}  // namespace kmap
