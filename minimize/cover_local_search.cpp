// Row-weighting local search. The chosen columns always cost less than the
// best cover found; each step takes out the chosen column that loses the
// least weight, then puts in, for random uncovered rows, the column that
// gains the most while the chosen stay cheaper than the best; the rows then
// left uncovered gain weight, so that the search moves on. With costs of
// one term and a few literals, the chosen columns are one fewer than the
// best cover's, or as many with fewer literals. A column taken out may come
// back only once a column sharing a row with it has changed (configuration
// checking), and the column just put in is not taken out at once. Then
// swaps make the best cover cheaper while they can.
#include "minimize/cover_local_search.h"

#include <algorithm>
#include <random>

#include "minimize/cover_reduction.h"
#include "minimize/cover_swaps.h"

namespace kmap {

namespace {

using Clock = std::chrono::steady_clock;

constexpr long STEPS_PER_CLOCK_READ = 256;

class RowWeighting {
public:
    RowWeighting(const CoverLists& lists, const std::vector<CoverCost>& costs, std::uint32_t seed)
        : costs_(costs),
          rowCount_(lists.rowCount()),
          columnCount_(lists.columnCount()),
          lists_(lists),
          hits_(static_cast<std::size_t>(rowCount_), 0),
          weight_(static_cast<std::size_t>(rowCount_), 1),
          slot_(static_cast<std::size_t>(rowCount_), -1),
          score_(static_cast<std::size_t>(columnCount_), 0),
          stamp_(static_cast<std::size_t>(columnCount_), 0),
          place_(static_cast<std::size_t>(columnCount_), -1),
          canAdd_(static_cast<std::size_t>(columnCount_), 1),
          random_(seed) {
        for (int r = 0; r < rowCount_; ++r) uncover(r);
        for (int c = 0; c < columnCount_; ++c) score_[c] = lists.columnStart[c + 1] - lists.columnStart[c];
    }

    std::vector<int> run(Clock::time_point deadline, long steps) {
        addGreedily();
        keepIfBetter();
        int tabu = -1;
        for (long step = 0; step < steps; ++step) {
            if (step % STEPS_PER_CLOCK_READ == 0 && Clock::now() >= deadline) break;
            now_ = step;
            keepCovers();
            if (const int out = pickOut(tabu); out >= 0) remove(out);
            while (!uncovered_.empty()) {
                const int in = pickIn(uncovered_[random_() % uncovered_.size()]);
                if (in < 0) break;
                add(in);
                tabu = in;
            }
            for (int r : uncovered_) {
                ++weight_[r];
                for (const int* c = lists_.columnsBegin(r); c != lists_.columnsEnd(r); ++c) ++score_[*c];
            }
        }
        keepCovers();
        return best_;
    }

private:
    const std::vector<CoverCost>& costs_;
    int rowCount_;
    int columnCount_;
    const CoverLists& lists_;
    std::vector<int> hits_;
    std::vector<long> weight_;
    std::vector<int> slot_;  // row r: its place in uncovered_, or -1
    std::vector<long> score_;
    std::vector<long> stamp_;
    std::vector<int> place_;  // column c: its place in chosen_, or -1
    std::vector<char> canAdd_;
    std::vector<int> uncovered_;
    std::vector<int> chosen_;
    CoverCost cost_ = 0;
    std::vector<int> best_;
    CoverCost bestCost_ = 0;
    long now_ = 0;
    std::mt19937 random_;

    // Puts in the column covering the most uncovered rows per cost until
    // all are covered, then takes out the columns left redundant. A heap of
    // the columns by their scores when pushed, corrected lazily: scores
    // only fall here, so a column whose score is still that is the best.
    void addGreedily() {
        using Entry = std::pair<long, int>;  // score, column
        const auto lower = [&](const Entry& x, const Entry& y) {
            const CoverCost a = x.first * std::max<CoverCost>(costs_[y.second], 1);
            const CoverCost b = y.first * std::max<CoverCost>(costs_[x.second], 1);
            return a != b ? a < b : x.second > y.second;
        };
        std::vector<Entry> heap;
        heap.reserve(static_cast<std::size_t>(columnCount_));
        for (int c = 0; c < columnCount_; ++c) heap.emplace_back(score_[c], c);
        std::make_heap(heap.begin(), heap.end(), lower);
        while (!uncovered_.empty()) {
            std::pop_heap(heap.begin(), heap.end(), lower);
            const auto [had, c] = heap.back();
            heap.pop_back();
            if (had == score_[c]) {
                add(c);
            } else if (score_[c] > 0) {
                heap.emplace_back(score_[c], c);
                std::push_heap(heap.begin(), heap.end(), lower);
            }
        }
        for (int c = pickOut(-1); c >= 0 && score_[c] == 0; c = pickOut(-1)) remove(c);
    }

    void uncover(int r) {
        slot_[r] = static_cast<int>(uncovered_.size());
        uncovered_.push_back(r);
    }

    void cover(int r) {
        const int last = uncovered_.back();
        uncovered_[slot_[r]] = last;
        slot_[last] = slot_[r];
        uncovered_.pop_back();
        slot_[r] = -1;
    }

    // The chosen column covering row r other than `except`.
    int otherChosen(int r, int except) const {
        for (const int* c = lists_.columnsBegin(r); c != lists_.columnsEnd(r); ++c) {
            if (*c != except && place_[*c] >= 0) return *c;
        }
        return -1;
    }

    // The score of a column not chosen is the weight of the uncovered rows
    // it would cover; of a chosen one, minus the weight that only it covers.
    void add(int c) {
        place_[c] = static_cast<int>(chosen_.size());
        chosen_.push_back(c);
        cost_ += costs_[c];
        stamp_[c] = now_;
        score_[c] = -score_[c];
        for (const int* r = lists_.rowsBegin(c); r != lists_.rowsEnd(c); ++r) {
            const int row = *r;
            if (++hits_[row] == 1) {
                cover(row);
                for (const int* d = lists_.columnsBegin(row); d != lists_.columnsEnd(row); ++d) {
                    if (*d != c) score_[*d] -= weight_[row];
                }
            } else if (hits_[row] == 2) {
                score_[otherChosen(row, c)] += weight_[row];
            }
            for (const int* d = lists_.columnsBegin(row); d != lists_.columnsEnd(row); ++d) canAdd_[*d] = 1;
        }
    }

    void remove(int c) {
        const int last = chosen_.back();
        chosen_[place_[c]] = last;
        place_[last] = place_[c];
        chosen_.pop_back();
        place_[c] = -1;
        cost_ -= costs_[c];
        stamp_[c] = now_;
        score_[c] = -score_[c];
        for (const int* r = lists_.rowsBegin(c); r != lists_.rowsEnd(c); ++r) {
            const int row = *r;
            if (--hits_[row] == 0) {
                uncover(row);
                for (const int* d = lists_.columnsBegin(row); d != lists_.columnsEnd(row); ++d) {
                    if (*d != c) score_[*d] += weight_[row];
                }
            } else if (hits_[row] == 1) {
                score_[otherChosen(row, -1)] -= weight_[row];
            }
            for (const int* d = lists_.columnsBegin(row); d != lists_.columnsEnd(row); ++d) canAdd_[*d] = 1;
        }
        canAdd_[c] = 0;
    }

    // The chosen column (not `tabu`) losing the least weight; of equals the
    // one chosen longest ago. -1 when there is none. (Preferring the dearer
    // of equals instead narrows the search: it then finds worse covers.)
    int pickOut(int tabu) const {
        int pick = -1;
        for (int c : chosen_) {
            if (c == tabu) continue;
            if (pick < 0 || score_[c] > score_[pick] ||
                (score_[c] == score_[pick] && stamp_[c] < stamp_[pick]))
                pick = c;
        }
        return pick;
    }

    // The column of row r gaining the most weight that keeps the chosen
    // columns cheaper than the best cover, among those allowed back when any
    // is; of equals the one changed longest ago. -1 when none is cheap enough.
    int pickIn(int r) const {
        int pick = -1;
        bool allowed = false;
        for (const int* d = lists_.columnsBegin(r); d != lists_.columnsEnd(r); ++d) {
            const int c = *d;
            if (cost_ + costs_[c] >= bestCost_) continue;
            const bool ok = canAdd_[c] != 0;
            if (pick >= 0 && allowed && !ok) continue;
            if (pick < 0 || (ok && !allowed) || score_[c] > score_[pick] ||
                (score_[c] == score_[pick] && stamp_[c] < stamp_[pick])) {
                pick = c;
                allowed = ok;
            }
        }
        return pick;
    }

    // While the chosen columns cover every row: keeps them, and takes out
    // the one that loses the least weight (a redundant one first).
    void keepCovers() {
        while (uncovered_.empty() && !chosen_.empty()) {
            keepIfBetter();
            remove(pickOut(-1));
        }
    }

    void keepIfBetter() {
        if (!best_.empty() && cost_ >= bestCost_) return;
        best_ = chosen_;
        bestCost_ = cost_;
    }
};

}  // namespace

std::vector<int> localSearchCover(const CoverProblem& problem, const std::vector<int>& start,
                                  Clock::time_point deadline, long steps, std::uint32_t seed) {
    const Clock::time_point now = Clock::now();
    if (now >= deadline && !start.empty()) {
        std::vector<int> cover = start;
        std::sort(cover.begin(), cover.end());
        return cover;
    }
    const ReducedCover reduced = reduceCover(problem, deadline);
    std::vector<int> cover = reduced.taken;
    if (reduced.problem.rowCount > 0) {
        const CoverLists lists(reduced.problem);
        const std::vector<CoverCost>& costs = reduced.problem.columnCosts;
        const std::vector<int> found = RowWeighting(lists, costs, seed).run(deadline, steps);
        for (int c : swapCheaper(lists, costs, found, deadline)) cover.push_back(reduced.columns[c]);
    }
    if (!start.empty() &&
        costOfColumns(problem.columnCosts, start) <= costOfColumns(problem.columnCosts, cover))
        cover = start;
    std::sort(cover.begin(), cover.end());
    return cover;
}

}  // namespace kmap
