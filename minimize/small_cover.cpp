// Depth-first branch and bound on words: each node branches on the row with
// the fewest columns left, each later branch without the columns the earlier
// ones took, and is cut when its cost plus a bound reaches the best cover
// found. The bound: rows that share no column need one column each, at
// least the cheapest of that row's.
#include "minimize/small_cover.h"

#include <array>
#include <bit>
#include <limits>

#include "minimize/bit_rows.h"

namespace kmap {

namespace {

// The count belongs to one SmallSearch object, so firstCheapestSmallCover has a fresh budget for
// each column it must test.
constexpr long NODE_BUDGET = 20000;

std::uint64_t bit(int i) { return std::uint64_t{1} << i; }

// Column c: the rows it covers.
using ColumnRows = std::array<std::uint64_t, SMALL_COVER_LIMIT>;

// Turns the row words round: a row r of 0b101 sets bit r in the words of columns 0 and 2. A column
// that covers no row keeps 0.
ColumnRows columnRowsOf(const SmallCover& cover) {
    ColumnRows columnRows{};
    for (std::size_t r = 0; r < cover.rowColumns.size(); ++r) {
        for (std::uint64_t columns = cover.rowColumns[r]; columns != 0; columns &= columns - 1)
            columnRows[std::countr_zero(columns)] |= bit(static_cast<int>(r));
    }
    return columnRows;
}

// Serves a single run, since best_, found_, gaveUp_ and nodes_ are never reset. It holds
// references to the cover and its column rows, so both must outlive it.
class SmallSearch {
public:
    SmallSearch(const SmallCover& cover, const ColumnRows& columnRows, CoverCost below)
        : cover_(cover), columnRows_(columnRows), best_(below) {}

    SmallSolution run(std::uint64_t rows, std::uint64_t allowed) {
        search(rows, allowed, 0, 0);
        // Tested first: a cover found before the budget ran out is not proven the cheapest, so it
        // is dropped. The empty result means GaveUp by its default.
        if (gaveUp_) return {};
        if (!found_) return {SmallOutcome::NoneCheaper, 0, 0};
        return {SmallOutcome::Found, bestColumns_, best_};
    }

private:
    const SmallCover& cover_;
    const ColumnRows& columnRows_;
    CoverCost best_;
    std::uint64_t bestColumns_ = 0;
    bool found_ = false;
    bool gaveUp_ = false;
    long nodes_ = 0;

    // `columns` must not be 0, or the index would be 64; search leaves such a row before calling
    // this.
    CoverCost cheapestOf(std::uint64_t columns) const {
        CoverCost cheapest = cover_.costs[std::countr_zero(columns)];
        for (columns &= columns - 1; columns != 0; columns &= columns - 1)
            cheapest = std::min(cheapest, cover_.costs[std::countr_zero(columns)]);
        return cheapest;
    }

    void search(std::uint64_t rows, std::uint64_t allowed, std::uint64_t chosen, CoverCost cost) {
        if (++nodes_ > NODE_BUDGET) {
            gaveUp_ = true;
            return;
        }
        if (rows == 0) {
            if (cost < best_) {
                best_ = cost;
                bestColumns_ = chosen;
                found_ = true;
            }
            return;
        }
        // One pass picks the branching row and sums the bound. With rows {0,1}, {1,2}, {2,3} and
        // column costs 5, 3, 4, 6, the first row adds 3, the second shares column 1 and is
        // skipped, the third adds 4: the bound is 7.
        int pick = -1;
        int fewest = SMALL_COVER_LIMIT + 1;
        CoverCost bound = 0;
        std::uint64_t taken = 0;
        for (std::uint64_t left = rows; left != 0; left &= left - 1) {
            const std::uint64_t columns = cover_.rowColumns[std::countr_zero(left)] & allowed;
            if (columns == 0) return;
            const int count = countAnd(&columns, &columns, 1);  // no library call
            if (count < fewest) {
                fewest = count;
                pick = std::countr_zero(left);
            }
            if ((columns & taken) == 0) {
                taken |= columns;
                bound += cheapestOf(columns);
            }
        }
        // Equal cost is cut too, so the first of several equally cheap covers is kept.
        if (cost + bound >= best_) return;
        for (std::uint64_t columns = cover_.rowColumns[pick] & allowed; columns != 0;
             columns &= columns - 1) {
            const int c = std::countr_zero(columns);
            search(rows & ~columnRows_[c], allowed & ~bit(c), chosen | bit(c), cost + cover_.costs[c]);
            if (gaveUp_) return;
            // The call above has tried the covers with c; left allowed, c would lead to the same
            // sets again in another order.
            allowed &= ~bit(c);
        }
    }
};

std::uint64_t allRows(const SmallCover& cover) {
    const std::size_t rows = cover.rowColumns.size();
    // A shift by 64 is undefined, so a full word is given directly; 3 rows give 0b111.
    return rows >= SMALL_COVER_LIMIT ? ~std::uint64_t{0} : bit(static_cast<int>(rows)) - 1;
}

std::uint64_t allColumns(const SmallCover& cover) {
    const std::size_t columns = cover.costs.size();
    return columns >= SMALL_COVER_LIMIT ? ~std::uint64_t{0} : bit(static_cast<int>(columns)) - 1;
}

CoverCost costOf(const SmallCover& cover, std::uint64_t columns) {
    CoverCost cost = 0;
    for (; columns != 0; columns &= columns - 1) cost += cover.costs[std::countr_zero(columns)];
    return cost;
}

}  // namespace

SmallSolution cheapestSmallCover(const SmallCover& cover, std::uint64_t rows, std::uint64_t allowed,
                                 CoverCost below) {
    const ColumnRows columnRows = columnRowsOf(cover);
    return SmallSearch(cover, columnRows, below).run(rows, allowed);
}

SmallSolution cheapestSmallCover(const SmallCover& cover) {
    return cheapestSmallCover(cover, allRows(cover), allColumns(cover),
                              std::numeric_limits<CoverCost>::max());
}

// `witness` is at each step a cheapest cover that agrees with the columns decided so far, so a
// column it holds goes in without a search.
SmallChoice firstCheapestSmallCover(const SmallCover& cover, std::uint64_t cheapest,
                                    const std::vector<int>& order) {
    // As firstCheapestCover does it, on words: a column goes in when some
    // cheapest cover holds it with the columns in and none of those out.
    const ColumnRows rowsOf = columnRowsOf(cover);
    const std::uint64_t every = allRows(cover);
    const CoverCost budget = costOf(cover, cheapest);
    std::uint64_t witness = cheapest;
    std::uint64_t in = 0;
    std::uint64_t undecided = allColumns(cover);
    std::uint64_t covered = 0;
    CoverCost spent = 0;
    for (int c : order) {
        if (covered == every) break;
        undecided &= ~bit(c);
        const CoverCost left = budget - spent - cover.costs[c];
        const bool goesIn = (witness & bit(c)) != 0;
        if (!goesIn) {
            // A column that covers nothing new is passed over: it costs more than 0, so no
            // cheapest cover with the columns in can hold it.
            if (left < 0 || (rowsOf[c] & ~covered) == 0) continue;
            const std::uint64_t rest = every & ~covered & ~rowsOf[c];
            // The limit is exclusive, hence left + 1: with a budget of 10, 4 spent and c costing
            // 3, the rest may cost 3, so it must be below 4.
            const SmallSolution solution = SmallSearch(cover, rowsOf, left + 1).run(rest, undecided);
            if (solution.outcome == SmallOutcome::GaveUp) return {};
            if (solution.outcome == SmallOutcome::NoneCheaper) continue;
            witness = in | bit(c) | solution.columns;
        }
        in |= bit(c);
        covered |= rowsOf[c];
        spent += cover.costs[c];
    }
    return {true, in};
}

}  // namespace kmap
