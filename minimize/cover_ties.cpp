// The columns are decided one at a time in the order given: a column goes in
// when some cheapest cover holds it together with the columns already in and
// none of those already out; otherwise it stays out. Taking the earliest
// column possible at every step gives the first cheapest cover in the order.
// A cover known to hold the decisions so far (the witness) decides its own
// columns at once; any other column needs a search of the rows it and the
// columns in leave, over the columns not yet decided, within the cost left,
// unless a count of the columns those rows need already rules it out.
#include "minimize/cover_ties.h"

#include <algorithm>

#include "minimize/bit_rows.h"

namespace kmap {

namespace {

using Clock = std::chrono::steady_clock;

class TieChoice {
public:
    TieChoice(const CoverProblem& problem, const std::vector<int>& cheapest)
        : problem_(problem),
          columnCount_(static_cast<int>(problem.columnRows.size())),
          rows_(columnCount_, problem.rowCount),
          witness_(cheapest),
          inWitness_(static_cast<std::size_t>(columnCount_), false),
          decided_(static_cast<std::size_t>(columnCount_), false),
          covered_(wordsFor(problem.rowCount)),
          left_(wordsFor(problem.rowCount)),
          localRow_(static_cast<std::size_t>(problem.rowCount), -1) {
        for (int c = 0; c < columnCount_; ++c) {
            for (int r : problem.columnRows[c]) rows_.set(c, r);
        }
        for (int c : cheapest) {
            inWitness_[c] = true;
            budget_ += problem.columnCosts[c];
        }
    }

    // Decides column c; false when its search ran out of time.
    bool decide(int c, Clock::time_point deadline) {
        decided_[c] = true;
        if (inWitness_[c]) {
            take(c);
            return true;
        }
        const CoverCost left = budget_ - spent_ - problem_.columnCosts[c];
        // Columns cost more than 0, so a cheapest cover never holds a column
        // whose rows the others cover.
        const int words = covered_.words();
        if (left < 0 || !leavesOut(c)) return true;
        int leftCount = 0;
        for (int w = 0; w < words; ++w) {
            left_.data()[w] = ~covered_.data()[w] & ~rows_.row(c)[w];
            if (w == words - 1 && problem_.rowCount % WORD_BITS != 0)
                left_.data()[w] &= (Word{1} << (problem_.rowCount % WORD_BITS)) - 1;
            leftCount += countAnd(left_.data() + w, left_.data() + w, 1);
        }
        if (leftCount == 0) {
            replaceWitness(c, {}, {});
            return true;
        }
        if (!enoughLeft(leftCount, left)) return true;
        std::vector<int> rest;
        const CoverProblem sub = restOf(rest);
        if (!rowsAllReached(sub)) return true;
        const CoverSolution solution = solveCover(sub, deadline);
        if (!solution.proven) return false;
        if (costOfColumns(sub.columnCosts, solution.columns) <= left)
            replaceWitness(c, solution.columns, rest);
        return true;
    }

    bool complete() const { return coveredCount_ == problem_.rowCount; }

    std::vector<int> witness() const {
        std::vector<int> columns = witness_;
        std::sort(columns.begin(), columns.end());
        return columns;
    }

private:
    const CoverProblem& problem_;
    int columnCount_;
    BitRows rows_;  // column c: its rows
    std::vector<int> witness_;
    std::vector<bool> inWitness_;
    std::vector<bool> decided_;
    Bits covered_;  // by the columns in
    Bits left_;     // the rows that the columns in and the one being decided leave
    std::vector<int> localRow_;
    std::vector<int> taken_;
    int coveredCount_ = 0;
    CoverCost budget_ = 0;
    CoverCost spent_ = 0;

    void take(int c) {
        taken_.push_back(c);
        spent_ += problem_.columnCosts[c];
        for (int r : problem_.columnRows[c]) {
            if (!covered_.test(r)) {
                covered_.set(r);
                ++coveredCount_;
            }
        }
    }

    // Whether c covers a row that the columns in leave.
    bool leavesOut(int c) const {
        for (int w = 0; w < covered_.words(); ++w) {
            if ((rows_.row(c)[w] & ~covered_.data()[w]) != 0) return true;
        }
        return false;
    }

    // Whether the undecided columns could cover `leftCount` rows at a cost
    // of `left` at most: they need at least leftCount / (the most rows one
    // of them covers) columns, each at least as dear as the cheapest.
    bool enoughLeft(int leftCount, CoverCost left) const {
        int most = 0;
        CoverCost cheapest = -1;
        for (int d = 0; d < columnCount_; ++d) {
            if (decided_[d]) continue;
            const int count = countAnd(rows_.row(d), left_.data(), left_.words());
            if (count == 0) continue;
            most = std::max(most, count);
            if (cheapest < 0 || problem_.columnCosts[d] < cheapest) cheapest = problem_.columnCosts[d];
        }
        if (most == 0) return false;
        const CoverCost needed = (leftCount + most - 1) / most;
        return needed * cheapest <= left;
    }

    // The rows of left_, renumbered from 0, over the columns not yet decided
    // that cover some of them; rest[j] is the problem's column of column j.
    CoverProblem restOf(std::vector<int>& rest) {
        CoverProblem sub;
        forEachBit(left_, [&](int r) { localRow_[r] = sub.rowCount++; });
        for (int d = 0; d < columnCount_; ++d) {
            if (decided_[d] || disjoint(rows_.row(d), left_.data(), left_.words())) continue;
            std::vector<int> rows;
            forEachAnd(rows_.row(d), left_.data(), left_.words(),
                       [&](int r) { rows.push_back(localRow_[r]); });
            sub.columnRows.push_back(std::move(rows));
            sub.columnCosts.push_back(problem_.columnCosts[d]);
            rest.push_back(d);
        }
        return sub;
    }

    static bool rowsAllReached(const CoverProblem& sub) {
        std::vector<bool> reached(static_cast<std::size_t>(sub.rowCount), false);
        int count = 0;
        for (const auto& rows : sub.columnRows) {
            for (int r : rows) {
                if (!reached[r]) {
                    reached[r] = true;
                    ++count;
                }
            }
        }
        return count == sub.rowCount;
    }

    void replaceWitness(int c, const std::vector<int>& chosen, const std::vector<int>& rest) {
        witness_ = taken_;
        witness_.push_back(c);
        for (int j : chosen) witness_.push_back(rest[j]);
        std::fill(inWitness_.begin(), inWitness_.end(), false);
        for (int d : witness_) inWitness_[d] = true;
        take(c);
    }
};

}  // namespace

CoverSolution firstCheapestCover(const CoverProblem& problem, const std::vector<int>& cheapest,
                                 const std::vector<int>& order, Clock::time_point deadline) {
    TieChoice choice(problem, cheapest);
    for (int c : order) {
        if (choice.complete()) break;
        if (!choice.decide(c, deadline)) return {choice.witness(), false};
    }
    return {choice.witness(), true};
}

}  // namespace kmap
