// Subgradient optimisation of the prices: a row covered by no column of
// negative reduced cost has its price raised, a row covered by several has
// it lowered, and likewise the price of the column limit follows how far
// the columns of negative reduced cost exceed it; the step shrinks when the
// bound stops improving.
#include "minimize/lagrangian_bound.h"

#include <algorithm>

namespace kmap {

namespace {

constexpr double FIRST_STEP = 2.0;
constexpr double SMALLEST_STEP = 0.005;
constexpr int PATIENCE = 8;  // steps without a better bound before the step halves

// The bound at `prices`, filling the reduced costs, how often each row is
// covered and how many columns are taken.
double evaluate(const SparseCover& cover, const Prices& prices, std::vector<double>& reduced,
                std::vector<int>& hits, int& taken) {
    double value = 0;
    for (double price : prices.rows) value += price;
    if (cover.columnLimit >= 0) value -= prices.limit * cover.columnLimit;
    std::fill(hits.begin(), hits.end(), 0);
    taken = 0;
    const int columns = static_cast<int>(cover.costs.size());
    for (int c = 0; c < columns; ++c) {
        double rc = cover.costs[c] + prices.limit;
        for (int k = cover.columnStart[c]; k < cover.columnStart[c + 1]; ++k)
            rc -= prices.rows[cover.rowIndex[k]];
        reduced[c] = rc;
        if (rc >= 0) continue;
        value += rc;
        ++taken;
        for (int k = cover.columnStart[c]; k < cover.columnStart[c + 1]; ++k) ++hits[cover.rowIndex[k]];
    }
    return value;
}

}  // namespace

LagrangianBound lagrangianBound(const SparseCover& cover, Prices prices, double upper, int iterations,
                                const std::function<bool(double)>& enough,
                                std::chrono::steady_clock::time_point deadline,
                                const std::function<void(const std::vector<double>&)>& visit) {
    std::vector<double> reduced(cover.costs.size());
    std::vector<int> hits(static_cast<std::size_t>(cover.rowCount));
    LagrangianBound best{-1e300, prices, reduced};
    double step = FIRST_STEP;
    int sinceBetter = 0;
    const bool limited = cover.columnLimit >= 0;
    for (int i = 0; i < iterations && step > SMALLEST_STEP; ++i) {
        if (i % 8 == 7 && std::chrono::steady_clock::now() >= deadline) break;
        int taken = 0;
        const double value = evaluate(cover, prices, reduced, hits, taken);
        if (visit) visit(reduced);
        if (value > best.value) {
            best = {value, prices, reduced};
            sinceBetter = 0;
            if (enough(value)) break;
        } else if (++sinceBetter >= PATIENCE) {
            step /= 2;
            sinceBetter = 0;
        }
        double norm = 0;
        for (int r = 0; r < cover.rowCount; ++r) {
            const double g = 1.0 - hits[r];
            if (g < 0 && prices.rows[r] <= 0) continue;
            norm += g * g;
        }
        const double limitSlope = limited ? taken - cover.columnLimit : 0;
        if (limitSlope > 0 || prices.limit > 0) norm += limitSlope * limitSlope;
        if (norm == 0) break;  // the prices are optimal
        const double length = step * std::max(upper - value, 1.0) / norm;
        for (int r = 0; r < cover.rowCount; ++r) {
            prices.rows[r] = std::max(0.0, prices.rows[r] + length * (1.0 - hits[r]));
        }
        if (limited) prices.limit = std::max(0.0, prices.limit + length * limitSlope);
    }
    return best;
}

}  // namespace kmap
