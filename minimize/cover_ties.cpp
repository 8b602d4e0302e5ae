// The columns are decided one at a time in the order given: a column goes in
// when some cheapest cover holds it together with the columns already in and
// none of those already out; otherwise it stays out. Taking the earliest
// column possible at every step gives the first cheapest cover in the order.
// A cover known to hold the decisions so far (the witness) decides its own
// columns at once; any other column needs a search of the rows it and the
// columns in leave, over the columns not yet decided, within the cost left.
#include "minimize/cover_ties.h"

#include <algorithm>

namespace kmap {

namespace {

using Clock = std::chrono::steady_clock;

class TieChoice {
public:
    TieChoice(const CoverProblem& problem, const std::vector<int>& cheapest)
        : problem_(problem),
          witness_(cheapest),
          inWitness_(problem.columnRows.size(), false),
          decided_(problem.columnRows.size(), false),
          covered_(static_cast<std::size_t>(problem.rowCount), false) {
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
        if (left < 0 || !coversNew(c)) return true;
        std::vector<int> rest;
        const CoverProblem sub = restOf(c, rest);
        if (!rowsAllReached(sub)) return true;
        const CoverSolution solution = solveCover(sub, deadline);
        if (!solution.proven) return false;
        CoverCost cost = 0;
        for (int j : solution.columns) cost += sub.columnCosts[j];
        if (cost <= left) replaceWitness(c, solution.columns, rest);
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
    std::vector<int> witness_;
    std::vector<bool> inWitness_;
    std::vector<bool> decided_;
    std::vector<bool> covered_;  // by the columns in
    std::vector<int> taken_;
    int coveredCount_ = 0;
    CoverCost budget_ = 0;
    CoverCost spent_ = 0;

    void take(int c) {
        taken_.push_back(c);
        spent_ += problem_.columnCosts[c];
        for (int r : problem_.columnRows[c]) {
            if (!covered_[r]) {
                covered_[r] = true;
                ++coveredCount_;
            }
        }
    }

    bool coversNew(int c) const {
        return std::any_of(problem_.columnRows[c].begin(), problem_.columnRows[c].end(),
                           [&](int r) { return !covered_[r]; });
    }

    // The rows that the columns in and c leave, renumbered from 0, over the
    // columns not yet decided that cover some of them; rest[j] is the
    // problem's column of column j.
    CoverProblem restOf(int c, std::vector<int>& rest) const {
        std::vector<int> localRow(static_cast<std::size_t>(problem_.rowCount), -1);
        CoverProblem sub;
        std::vector<bool> done = covered_;
        for (int r : problem_.columnRows[c]) done[r] = true;
        for (int r = 0; r < problem_.rowCount; ++r) {
            if (!done[r]) localRow[r] = sub.rowCount++;
        }
        for (std::size_t d = 0; d < problem_.columnRows.size(); ++d) {
            if (decided_[d]) continue;
            std::vector<int> rows;
            for (int r : problem_.columnRows[d]) {
                if (localRow[r] >= 0) rows.push_back(localRow[r]);
            }
            if (rows.empty()) continue;
            sub.columnRows.push_back(std::move(rows));
            sub.columnCosts.push_back(problem_.columnCosts[d]);
            rest.push_back(static_cast<int>(d));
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
