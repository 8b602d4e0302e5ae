// Branch and bound over a bit matrix that never changes: a search node is the
// set of rows still to cover, the set of columns still allowed and the
// columns chosen so far. Each node applies the reductions (essential
// columns, row dominance, column dominance), bounds the rest by Lagrangian
// relaxation (at the root, a greedy cover guided by the prices every few
// steps), tries the bound's prices for a better cover, fixes the columns
// whose reduced cost decides them, and branches on the columns of the row
// with the fewest, leaving out in each branch the columns the earlier
// branches took. Each cover found is improved by exchanges. The deadline
// is watched in the reductions and the bound as well as at every node; the
// work is counted, so that a search that stops at its work gives the same
// answer on every run: anything the deadline cuts short stops the search.
#include "minimize/cover_solver.h"

#include <algorithm>
#include <limits>

#include "minimize/bit_rows.h"
#include "minimize/cover_dominance.h"
#include "minimize/cover_heuristic.h"
#include "minimize/lagrangian_bound.h"

namespace kmap {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int ROOT_STEPS = 400;
constexpr int NODE_STEPS = 60;
constexpr double FIRST_STEP = 2.0;
// With a floor the bound must tell covers apart by a literal or two: more
// steps, and below the root, from the parent's prices, longer first ones.
constexpr int COUNTED_NODE_STEPS = 120;
constexpr double COUNTED_FIRST_STEP = 3.0;
constexpr int LOCAL_SEARCH_ROWS = 64;          // fewer rows are left to the search alone
constexpr long ROOT_COVER_PERIOD = 10;         // root bound steps between covers guided by its prices
constexpr long HEURISTIC_PERIOD = 8;           // nodes between tries of the prices for a cover
constexpr double SLACK = 1e-6;                 // floating-point error allowed in a bound
constexpr long long GREEDY_WORK_PER_ROW = 16;  // work counted for a greedy cover, per row
constexpr CoverCost NO_COVER = std::numeric_limits<CoverCost>::max() / 2;

struct Node {
    Bits rows;
    Bits columns;
    std::vector<int> chosen;
    CoverCost cost = 0;
    Prices prices;
};

void removeFrom(Bits& a, const Word* b) {
    for (int w = 0; w < a.words(); ++w) a.data()[w] &= ~b[w];
}

// The node's rows and columns renumbered from 0, for the bound.
struct LocalCover {
    SparseCover sparse;
    std::vector<int> rows;
    std::vector<int> columns;
};

class CoverSearch {
public:
    CoverSearch(const CoverProblem& problem, Clock::time_point deadline, long long work)
        : rowCount_(problem.rowCount),
          columnCount_(static_cast<int>(problem.columnRows.size())),
          limit_(problem.columnLimit),
          floor_(problem.columnFloor),
          matrix_{BitRows(rowCount_, columnCount_), BitRows(columnCount_, rowCount_), problem.columnCosts},
          localRow_(static_cast<std::size_t>(rowCount_), -1),
          deadline_(deadline),
          workLimit_(work) {
        fillMatrix(problem, rowColumns_, columnRows_);
        if (!problem.start.empty()) keepIfBetter(problem.start);
    }

    CoverSolution solve() {
        Node root = fullNode();
        if (reduce(root)) {
            if (root.rows.any()) {
                keepIfBetter(greedyCover(root, {}, {}));
                search(std::move(root), ROOT_STEPS);
            } else {
                keepIfBetter(root.chosen);
            }
        }
        // Out of time before any cover was found: the plain greedy one.
        if (best_.empty()) best_ = greedyCover(fullNode(), {}, {});
        std::sort(best_.begin(), best_.end());
        return {best_, !stopped_};
    }

private:
    int rowCount_;
    int columnCount_;
    int limit_;
    int floor_;
    CoverMatrix matrix_;
    const std::vector<CoverCost>& costs_ = matrix_.costs;
    BitRows& rowColumns_ = matrix_.rowColumns;
    BitRows& columnRows_ = matrix_.columnRows;
    std::vector<int> localRow_;
    Clock::time_point deadline_;
    long long workLimit_;  // none when negative
    long long work_ = 0;
    std::vector<int> best_;
    CoverCost bestCost_ = NO_COVER;
    bool stopped_ = false;  // by the deadline or the work
    long nodes_ = 0;
    unsigned ticks_ = 0;

    // Whether the search must stop: the work is done, or the deadline has
    // passed (the clock is read on every 8th call).
    bool expired() {
        if (!stopped_ && workLimit_ >= 0 && work_ >= workLimit_) stopped_ = true;
        if (!stopped_ && (++ticks_ & 7) == 0) stopped_ = Clock::now() >= deadline_;
        return stopped_;
    }

    // After a step that stops at the deadline: the search stops too, since
    // what the step gave depends on the clock.
    bool late() {
        if (!stopped_ && Clock::now() >= deadline_) stopped_ = true;
        return stopped_;
    }

    Node fullNode() const {
        Node root{Bits(columnRows_.words()), Bits(rowColumns_.words()), {}, 0, {}};
        for (int r = 0; r < rowCount_; ++r) root.rows.set(r);
        for (int c = 0; c < columnCount_; ++c) root.columns.set(c);
        root.prices.rows.assign(static_cast<std::size_t>(rowCount_), 0.0);
        return root;
    }

    CoverCost costOf(const std::vector<int>& columns) const { return costOfColumns(costs_, columns); }

    void keepIfBetter(const std::vector<int>& cover) {
        if (limit_ >= 0 && static_cast<int>(cover.size()) > limit_) return;
        const CoverCost cost = costOf(cover);
        if (cost >= bestCost_) return;
        best_ = cover;
        bestCost_ = cost;
    }

    // Whether a node whose covers cost at least `bound` can beat the best.
    bool hopeless(double bound) const { return bound > static_cast<double>(bestCost_) - 1 + SLACK; }

    void choose(Node& node, int c) const {
        node.chosen.push_back(c);
        node.cost += costs_[c];
        node.columns.reset(c);
        removeFrom(node.rows, columnRows_.row(c));
    }

    // Chooses the column of every row that has only one; false when a row has none.
    bool chooseEssentials(Node& node, bool& changed) const {
        return takeEssentialColumns(node.rows, node.columns, rowColumns_, changed,
                                    [&](int c) { choose(node, c); });
    }

    // Applies the reductions until none applies; false when the node cannot
    // lead to a cover better than the best one, or the time is up.
    bool reduce(Node& node) {
        for (bool changed = true; changed;) {
            if (stopped_) return false;
            changed = false;
            if (!chooseEssentials(node, changed) || node.cost >= bestCost_) return false;
            if (!node.rows.any()) return true;
            if (limit_ >= 0 && static_cast<int>(node.chosen.size()) >= limit_) return false;
            if (changed) continue;
            const auto stop = [&] { return expired(); };
            changed = dropDominatedRows(node.rows, node.columns, rowColumns_, columnRows_, stop);
            changed = dropDominatedColumns(node.rows, node.columns, rowColumns_, columnRows_, costs_, stop) ||
                      changed;
        }
        return true;
    }

    // The node's columns and a greedy cover of its rows, improved by
    // exchanges when the rows are many enough for them to take a while.
    std::vector<int> greedyCover(const Node& node, const std::vector<int>& first,
                                 const std::vector<double>& rank) {
        std::vector<int> added = kmap::greedyCover(matrix_, node.rows, node.columns, first, rank);
        const int limit = limit_ < 0 ? -1 : limit_ - static_cast<int>(node.chosen.size());
        const int rows = countAnd(node.rows.data(), node.rows.data(), node.rows.words());
        work_ += static_cast<long long>(rows) * GREEDY_WORK_PER_ROW;
        if (rows >= LOCAL_SEARCH_ROWS) {
            long long tried = 0;
            added =
                exchangeColumns(matrix_, node.rows, node.columns, std::move(added), limit, deadline_, &tried);
            work_ += tried;
            late();
        }
        std::vector<int> cover = node.chosen;
        cover.insert(cover.end(), added.begin(), added.end());
        return cover;
    }

    LocalCover localCover(const Node& node) {
        LocalCover local;
        forEachBit(node.rows, [&](int r) {
            localRow_[r] = static_cast<int>(local.rows.size());
            local.rows.push_back(r);
        });
        local.sparse.rowCount = static_cast<int>(local.rows.size());
        if (limit_ >= 0) local.sparse.columnLimit = limit_ - static_cast<int>(node.chosen.size());
        local.sparse.columnFloor = floor_ - static_cast<int>(node.chosen.size());
        forEachBit(node.columns, [&](int c) {
            local.columns.push_back(c);
            local.sparse.costs.push_back(static_cast<double>(costs_[c]));
            forEachAnd(columnRows_.row(c), node.rows.data(), node.rows.words(),
                       [&](int r) { local.sparse.rowIndex.push_back(localRow_[r]); });
            local.sparse.columnStart.push_back(static_cast<int>(local.sparse.rowIndex.size()));
        });
        return local;
    }

    // Bounds the node; false when it cannot beat the best cover. Otherwise it
    // tries the prices for a better cover and fixes the columns that their
    // reduced costs decide; `fixed` tells whether any was.
    bool bound(Node& node, int steps, std::vector<double>& reduced, bool& fixed) {
        LocalCover local = localCover(node);
        Prices start{{}, node.prices.limit};
        for (int r : local.rows) start.rows.push_back(node.prices.rows[r]);
        const double base = static_cast<double>(node.cost);
        // At the root, covers guided by the prices of every few steps.
        long step = 0;
        const auto tryPrices = [&](const std::vector<double>& rc) {
            if (++step % ROOT_COVER_PERIOD != 0) return;
            std::vector<int> negative;
            std::vector<double> rank(static_cast<std::size_t>(columnCount_), 0.0);
            for (std::size_t j = 0; j < local.columns.size(); ++j) {
                rank[local.columns[j]] = rc[j];
                if (rc[j] < 0) negative.push_back(local.columns[j]);
            }
            keepIfBetter(greedyCover(node, negative, rank));
        };
        LagrangianBound lower = lagrangianBound(
            local.sparse, start, static_cast<double>(bestCost_) - base, steps,
            [&](double value) { return hopeless(base + value); }, deadline_,
            nodes_ == 1 ? std::function<void(const std::vector<double>&)>(tryPrices) : nullptr,
            nodes_ > 1 && floor_ > 0 ? COUNTED_FIRST_STEP : FIRST_STEP);
        work_ += static_cast<long long>(lower.steps + 1) *
                 static_cast<long long>(local.sparse.rowIndex.size() + local.rows.size());
        if (late() || expired()) return false;
        for (std::size_t i = 0; i < local.rows.size(); ++i)
            node.prices.rows[local.rows[i]] = lower.prices.rows[i];
        node.prices.limit = lower.prices.limit;
        if (hopeless(base + lower.value)) return false;
        reduced.assign(static_cast<std::size_t>(columnCount_), 0.0);
        for (std::size_t j = 0; j < local.columns.size(); ++j)
            reduced[local.columns[j]] = lower.reducedCosts[j];
        if (nodes_ % HEURISTIC_PERIOD == 1) {
            std::vector<int> negative;
            for (std::size_t j = 0; j < local.columns.size(); ++j) {
                if (lower.reducedCosts[j] < 0) negative.push_back(local.columns[j]);
            }
            keepIfBetter(greedyCover(node, negative, reduced));
            if (hopeless(base + lower.value)) return false;
        }
        fixed = false;
        for (std::size_t j = 0; j < local.columns.size(); ++j) {
            const double rc = lower.reducedCosts[j];
            if (!hopeless(base + lower.value + std::abs(rc))) continue;
            const int c = local.columns[j];
            if (rc >= 0) {
                node.columns.reset(c);
            } else {
                choose(node, c);
            }
            fixed = true;
        }
        return true;
    }

    void search(Node node, int steps) {
        if (stopped_) return;
        ++nodes_;
        if (late() || expired()) return;
        std::vector<double> reduced;
        for (bool fixed = true; fixed;) {
            if (!reduce(node)) return;
            if (!node.rows.any()) {
                keepIfBetter(node.chosen);
                return;
            }
            if (!bound(node, steps, reduced, fixed)) return;
        }
        branch(std::move(node), reduced);
    }

    // One branch per column of the row with the fewest, the columns of
    // least reduced cost first.
    void branch(Node node, const std::vector<double>& reduced) {
        int row = -1;
        int fewest = columnCount_ + 1;
        forEachBit(node.rows, [&](int r) {
            const int count = countAnd(rowColumns_.row(r), node.columns.data(), node.columns.words());
            if (count < fewest) {
                fewest = count;
                row = r;
            }
        });
        std::vector<int> order;
        forEachAnd(rowColumns_.row(row), node.columns.data(), node.columns.words(),
                   [&](int c) { order.push_back(c); });
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return reduced[a] < reduced[b]; });
        for (int c : order) {
            Node child = node;
            choose(child, c);
            search(std::move(child), floor_ > 0 ? COUNTED_NODE_STEPS : NODE_STEPS);
            if (stopped_) return;
            node.columns.reset(c);
        }
    }
};

}  // namespace

CoverSolution solveCover(const CoverProblem& problem, Clock::time_point deadline) {
    return solveCover(problem, deadline, -1);
}

CoverSolution solveCover(const CoverProblem& problem, Clock::time_point deadline, long long work) {
    if (problem.rowCount == 0) return {};
    return CoverSearch(problem, deadline, work).solve();
}

}  // namespace kmap
