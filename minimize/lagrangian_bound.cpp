// Subgradient optimisation of the prices: a row covered by no column of
// negative reduced cost has its price raised, a row covered by several has
// it lowered, and likewise the price of the column limit follows how far
// the columns of negative reduced cost exceed it; the step shrinks when the
// bound stops improving.
#include "minimize/lagrangian_bound.h"

#include <algorithm>
#include <utility>

namespace kmap {

namespace {

constexpr double SMALLEST_STEP = 0.005;
constexpr int PATIENCE = 8;  // steps without a better bound before the step halves

constexpr double FORCED = 1e30;  // what leaving out a column no cover can do without adds

// With a floor, the relaxation takes the columns of least reduced cost, as
// many as the floor and the limit allow and as are below 0. The reduced
// costs become what taking a column left out, or leaving out one taken,
// adds: a swap with the dearest taken or the cheapest left out, where the
// counts rule out adding or dropping alone. Returns the sum of those taken.
double takeCounted(const SparseCover& cover, std::vector<double>& reduced, std::vector<int>& order,
                   std::vector<char>& in, int& taken) {
    const int columns = static_cast<int>(reduced.size());
    const int most = cover.columnLimit >= 0 ? std::min(cover.columnLimit, columns) : columns;
    const int least = std::min(cover.columnFloor, most);
    in.assign(static_cast<std::size_t>(columns), 0);
    int negative = 0;
    for (int c = 0; c < columns; ++c) {
        in[c] = reduced[c] < 0;
        negative += in[c];
    }
    // Too few or too many below 0: the cheapest of the others come in, or
    // only the cheapest of those below 0 stay.
    const bool fill = negative < least;
    if (fill || negative > most) {
        order.clear();
        for (int c = 0; c < columns; ++c) {
            if (in[c] != fill) order.push_back(c);
        }
        const int keep = fill ? least - negative : most;
        const auto less = [&](int a, int b) { return std::pair(reduced[a], a) < std::pair(reduced[b], b); };
        if (keep > 0 && keep < static_cast<int>(order.size()))
            std::nth_element(order.begin(), order.begin() + (keep - 1), order.end(), less);
        for (std::size_t k = 0; k < order.size(); ++k) in[order[k]] = static_cast<int>(k) < keep;
        negative = fill ? least : most;
    }
    taken = negative;
    double sum = 0;
    double dearestIn = -FORCED;
    double cheapestOut = FORCED;
    for (int c = 0; c < columns; ++c) {
        if (in[c]) {
            sum += reduced[c];
            dearestIn = std::max(dearestIn, reduced[c]);
        } else {
            cheapestOut = std::min(cheapestOut, reduced[c]);
        }
    }
    for (int c = 0; c < columns; ++c) {
        const double rc = reduced[c];
        if (in[c]) {
            const double drop = taken > cover.columnFloor ? -rc : FORCED;
            reduced[c] = -std::min(drop, cheapestOut - rc);
        } else {
            const double add = taken < most ? rc : FORCED;
            reduced[c] = std::min(add, taken > 0 ? rc - dearestIn : FORCED);
        }
    }
    return sum;
}

// The bound at `prices`, filling the reduced costs, how often each row is
// covered and how many columns are taken.
double evaluate(const SparseCover& cover, const Prices& prices, std::vector<double>& reduced,
                std::vector<int>& hits, int& taken, std::vector<int>& order, std::vector<char>& in) {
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
    }
    if (cover.columnFloor > 0) {
        value += takeCounted(cover, reduced, order, in, taken);
        for (int c = 0; c < columns; ++c) {
            if (!in[c]) continue;
            for (int k = cover.columnStart[c]; k < cover.columnStart[c + 1]; ++k) ++hits[cover.rowIndex[k]];
        }
        return value;
    }
    for (int c = 0; c < columns; ++c) {
        if (reduced[c] >= 0) continue;
        value += reduced[c];
        ++taken;
        for (int k = cover.columnStart[c]; k < cover.columnStart[c + 1]; ++k) ++hits[cover.rowIndex[k]];
    }
    return value;
}

}  // namespace

LagrangianBound lagrangianBound(const SparseCover& cover, Prices prices, double upper, int iterations,
                                const std::function<bool(double)>& enough,
                                std::chrono::steady_clock::time_point deadline,
                                const std::function<void(const std::vector<double>&)>& visit,
                                double firstStep) {
    std::vector<double> reduced(cover.costs.size());
    std::vector<int> hits(static_cast<std::size_t>(cover.rowCount));
    std::vector<int> order;
    std::vector<char> in;
    LagrangianBound best{-1e300, prices, reduced};
    double step = firstStep;
    int sinceBetter = 0;
    const bool limited = cover.columnLimit >= 0 && cover.columnFloor <= 0;  // else kept exactly
    int steps = 0;
    for (; steps < iterations && step > SMALLEST_STEP; ++steps) {
        if (steps % 8 == 7 && std::chrono::steady_clock::now() >= deadline) break;
        int taken = 0;
        const double value = evaluate(cover, prices, reduced, hits, taken, order, in);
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
    best.steps = steps;
    return best;
}

}  // namespace kmap
