// The reductions run on bit rows both ways (the dominance passes are the
// exact search's own, from cover_dominance.h).
#include "minimize/cover_reduction.h"

#include "minimize/bit_rows.h"
#include "minimize/cover_dominance.h"

namespace kmap {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int LATE_CHECK_PERIOD = 64;

class Reduction {
public:
    explicit Reduction(const CoverProblem& problem)
        : costs_(problem.columnCosts),
          rowCount_(problem.rowCount),
          columnCount_(static_cast<int>(problem.columnRows.size())),
          rowColumns_(rowCount_, columnCount_),
          columnRows_(columnCount_, rowCount_),
          rows_(columnRows_.words()),
          columns_(rowColumns_.words()) {
        fillMatrix(problem, rowColumns_, columnRows_);
        for (int c = 0; c < columnCount_; ++c) columns_.set(c);
        for (int r = 0; r < rowCount_; ++r) rows_.set(r);
    }

    ReducedCover run(Clock::time_point deadline) {
        deadline_ = deadline;
        // Passing 0 makes `late` read the clock in every round. Stopping early is sound, since
        // each reduction holds by itself.
        for (bool changed = true; changed && !late(0);) {
            changed = takeEssentials();
            if (changed) continue;
            int i = 0;  // the clock is read at every 64th row or column
            const auto stop = [&] { return late(i++); };
            changed = dropDominatedRows(rows_, columns_, rowColumns_, columnRows_, stop);
            // The call stands left of `||` so that the column pass runs even when the row pass
            // changed something.
            changed =
                dropDominatedColumns(rows_, columns_, rowColumns_, columnRows_, costs_, stop) || changed;
        }
        return result();
    }

private:
    const std::vector<CoverCost>& costs_;
    int rowCount_;
    int columnCount_;
    BitRows rowColumns_;
    BitRows columnRows_;
    Bits rows_;     // the rows left
    Bits columns_;  // the columns left
    std::vector<int> taken_;
    Clock::time_point deadline_;

    // Whether the deadline has passed; the clock is read at every 64th i.
    bool late(int i) const { return i % LATE_CHECK_PERIOD == 0 && Clock::now() >= deadline_; }

    // The column leaves `columns_` too, so `result` does not offer it again beside `taken_`.
    void take(int c) {
        taken_.push_back(c);
        columns_.reset(c);
        const Word* covered = columnRows_.row(c);
        for (int w = 0; w < rows_.words(); ++w) rows_.data()[w] &= ~covered[w];
    }

    bool takeEssentials() {
        bool changed = false;
        // A row of no column (no cover exists) is left for the caller to fail on.
        takeEssentialColumns(rows_, columns_, rowColumns_, changed, [&](int c) { take(c); });
        return changed;
    }

    ReducedCover result() const {
        ReducedCover reduced;
        reduced.taken = taken_;
        std::vector<int> rowIndex(static_cast<std::size_t>(rowCount_), -1);
        // Rows left are numbered in ascending order: 2, 5 and 7 become 0, 1 and 2. This must be
        // done before the columns' row lists are translated.
        forEachBit(rows_, [&](int r) { rowIndex[r] = reduced.problem.rowCount++; });
        forEachBit(columns_, [&](int c) {
            std::vector<int> rows;
            forEachAnd(columnRows_.row(c), rows_.data(), rows_.words(),
                       [&](int r) { rows.push_back(rowIndex[r]); });
            // A column with no row left is omitted from all three lists, which keeps them
            // parallel: entry i of each describes the same column.
            if (rows.empty()) return;
            reduced.columns.push_back(c);
            reduced.problem.columnRows.push_back(std::move(rows));
            reduced.problem.columnCosts.push_back(costs_[c]);
        });
        return reduced;
    }
};

}  // namespace

ReducedCover reduceCover(const CoverProblem& problem, Clock::time_point deadline) {
    return Reduction(problem).run(deadline);
}

}  // namespace kmap
