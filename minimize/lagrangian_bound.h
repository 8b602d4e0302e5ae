// A lower bound on the cost of a cover by Lagrangian relaxation: every row
// gets a price u >= 0; then sum(u) plus the sum of the negative reduced
// costs (column cost minus the prices of its rows) is at most the cost of
// any cover. Subgradient steps raise the prices towards the best bound.
#pragma once

#include <chrono>
#include <functional>
#include <vector>

namespace kmap {

// Rows 0 to rowCount - 1; column c covers rows rowIndex[columnStart[c]] up
// to rowIndex[columnStart[c + 1]] (exclusive end). With a columnLimit of 0
// or more, a cover may have at most that many columns; that constraint has
// a price too, added to every column's cost. With a columnFloor above 0, a
// cover has at least that many columns; both counts are then kept exactly
// in the relaxation (the columns of least reduced cost are taken, as many
// as they allow) instead of being priced.
struct SparseCover {
    int rowCount = 0;
    std::vector<int> columnStart{0};
    std::vector<int> rowIndex;
    std::vector<double> costs;
    int columnLimit = -1;
    int columnFloor = 0;
};

struct Prices {
    std::vector<double> rows;
    double limit = 0;
};

struct LagrangianBound {
    double value = 0;
    Prices prices;  // those of the best bound
    // Per column, at those prices: what taking it (when at least 0) or
    // leaving it out (when negative, the amount negated) adds to the bound.
    std::vector<double> reducedCosts;
    int steps = 0;  // the steps taken
};

// Runs at most `iterations` subgradient steps from `prices` (one per row),
// stepping towards `upper`, the cost of the best cover known; stops early
// once `enough` holds for the bound, or at `deadline`. `visit`, when given,
// sees the reduced costs of every step (for covers guided by them). The
// first step moves the prices `firstStep` times the gap to `upper` over the
// squared length of the subgradient; the step halves when the bound stops
// improving.
LagrangianBound lagrangianBound(
    const SparseCover& cover, Prices prices, double upper, int iterations,
    const std::function<bool(double)>& enough,
    std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max(),
    const std::function<void(const std::vector<double>&)>& visit = nullptr, double firstStep = 2.0);

}  // namespace kmap
