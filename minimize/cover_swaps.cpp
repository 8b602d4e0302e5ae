// The swaps keep, for every row, how many columns of the cover cover it. A
// swap of two columns is tried only for pairs whose own rows share a column
// outside: for any other pair the best swap is two swaps of one.
#include "minimize/cover_swaps.h"

#include <algorithm>

namespace kmap {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int PAIRS_PER_CLOCK_READ = 16;  // columns whose pairs are tried between reads

class Swaps {
public:
    Swaps(const CoverLists& lists, const std::vector<CoverCost>& costs, const std::vector<int>& cover)
        : lists_(lists),
          costs_(costs),
          hits_(static_cast<std::size_t>(lists.rowCount()), 0),
          in_(static_cast<std::size_t>(lists.columnCount()), 0),
          mark_(static_cast<std::size_t>(lists.rowCount()), 0),
          markFirst_(static_cast<std::size_t>(lists.rowCount()), 0),
          partnerOf_(static_cast<std::size_t>(lists.columnCount()), 0) {
        for (int c : cover) put(c);
    }

    std::vector<int> run(Clock::time_point deadline) {
        for (bool better = true; better && Clock::now() < deadline;) {
            better = swapOnes();
            if (!better) better = swapTwo(deadline);
        }
        return cover_;
    }

private:
    const CoverLists& lists_;
    const std::vector<CoverCost>& costs_;
    std::vector<int> cover_;
    std::vector<int> hits_;
    std::vector<char> in_;
    std::vector<long> mark_;       // rows marked in the current round
    std::vector<long> markFirst_;  // of those, the ones the first new column covers
    std::vector<long> partnerOf_;  // column: the last search for partners that found it
    long round_ = 0;
    long firstRound_ = 0;
    long partnerRound_ = 0;

    void put(int c) {
        in_[c] = 1;
        cover_.push_back(c);
        for (const int* r = lists_.rowsBegin(c); r != lists_.rowsEnd(c); ++r) ++hits_[*r];
    }

    void take(int c) {
        in_[c] = 0;
        std::erase(cover_, c);
        for (const int* r = lists_.rowsBegin(c); r != lists_.rowsEnd(c); ++r) --hits_[*r];
    }

    // Marks the rows of c that no column of the cover covers; returns how
    // many were new and updates `fewest`, the marked row of fewest columns.
    int markUncovered(int c, int& fewest) {
        int count = 0;
        for (const int* r = lists_.rowsBegin(c); r != lists_.rowsEnd(c); ++r) {
            if (hits_[*r] != 0 || mark_[*r] == round_) continue;
            mark_[*r] = round_;
            ++count;
            if (fewest < 0 || lists_.columnsOf(*r) < lists_.columnsOf(fewest)) fewest = *r;
        }
        return count;
    }

    // How many rows of c are marked and not covered by the first new column.
    int markedRows(int c) const {
        int count = 0;
        for (const int* r = lists_.rowsBegin(c); r != lists_.rowsEnd(c); ++r)
            count += mark_[*r] == round_ && markFirst_[*r] != firstRound_ ? 1 : 0;
        return count;
    }

    // The cheapest column outside the cover, of row `fewest`, covering all
    // `count` marked rows and cheaper than `below`; -1 when there is none.
    int cheapestCovering(int fewest, int count, CoverCost below) const {
        int best = -1;
        for (const int* d = lists_.columnsBegin(fewest); d != lists_.columnsEnd(fewest); ++d) {
            if (in_[*d] != 0 || costs_[*d] >= below || markedRows(*d) != count) continue;
            best = *d;
            below = costs_[*d];
        }
        return best;
    }

    // One pass over the cover, the dearest first: each column is dropped
    // when redundant, or swapped for the cheapest that covers its own rows.
    bool swapOnes() {
        std::vector<int> order = cover_;
        std::sort(order.begin(), order.end(), [&](int a, int b) { return costs_[a] > costs_[b]; });
        bool better = false;
        for (int c : order) {
            take(c);
            ++round_;
            ++firstRound_;
            int fewest = -1;
            const int count = markUncovered(c, fewest);
            const int swap = count == 0 ? -1 : cheapestCovering(fewest, count, costs_[c]);
            if (count > 0) put(swap >= 0 ? swap : c);
            better = better || count == 0 || swap >= 0;
        }
        return better;
    }

    // The columns of the cover whose own rows share a column with an own row of c.
    std::vector<int> partners(int c) {
        std::vector<int> found;
        ++partnerRound_;
        for (const int* r = lists_.rowsBegin(c); r != lists_.rowsEnd(c); ++r) {
            if (hits_[*r] != 1) continue;
            for (const int* k = lists_.columnsBegin(*r); k != lists_.columnsEnd(*r); ++k) {
                for (const int* q = lists_.rowsBegin(*k); q != lists_.rowsEnd(*k); ++q) {
                    if (hits_[*q] != 1) continue;
                    for (const int* d = lists_.columnsBegin(*q); d != lists_.columnsEnd(*q); ++d) {
                        if (in_[*d] == 0 || *d == c || partnerOf_[*d] == partnerRound_) continue;
                        partnerOf_[*d] = partnerRound_;
                        found.push_back(*d);
                    }
                }
            }
        }
        return found;
    }

    // The row of a or b of fewest columns that is marked and that the first
    // new column leaves uncovered.
    int fewestLeft(int a, int b) const {
        int fewest = -1;
        for (int c : {a, b}) {
            for (const int* r = lists_.rowsBegin(c); r != lists_.rowsEnd(c); ++r) {
                if (mark_[*r] != round_ || markFirst_[*r] == firstRound_) continue;
                if (fewest < 0 || lists_.columnsOf(*r) < lists_.columnsOf(fewest)) fewest = *r;
            }
        }
        return fewest;
    }

    // Swaps columns a and b of the cover for one or two cheaper together.
    bool swapPair(int a, int b) {
        take(a);
        take(b);
        ++round_;
        int fewest = -1;
        const int count = markUncovered(a, fewest) + markUncovered(b, fewest);
        if (count == 0) return true;  // both redundant
        CoverCost below = costs_[a] + costs_[b];
        int first = -1;
        int second = -1;
        for (const int* k = lists_.columnsBegin(fewest); k != lists_.columnsEnd(fewest); ++k) {
            if (in_[*k] != 0 || costs_[*k] >= below) continue;
            ++firstRound_;
            int left = count;
            for (const int* r = lists_.rowsBegin(*k); r != lists_.rowsEnd(*k); ++r) {
                if (mark_[*r] != round_) continue;
                markFirst_[*r] = firstRound_;
                --left;
            }
            in_[*k] = 1;  // not its own second
            const int other = left == 0 ? -1 : cheapestCovering(fewestLeft(a, b), left, below - costs_[*k]);
            in_[*k] = 0;
            if (left > 0 && other < 0) continue;
            first = *k;
            second = other;
            below = costs_[*k] + (other >= 0 ? costs_[other] : 0);
        }
        if (first < 0) {
            put(a);
            put(b);
            return false;
        }
        put(first);
        if (second >= 0) put(second);
        return true;
    }

    bool swapTwo(Clock::time_point deadline) {
        const std::vector<int> order = cover_;
        for (std::size_t i = 0; i < order.size(); ++i) {
            if (i % PAIRS_PER_CLOCK_READ == 0 && Clock::now() >= deadline) return false;
            for (int b : partners(order[i])) {
                if (swapPair(order[i], b)) return true;
            }
        }
        return false;
    }
};

}  // namespace

CoverLists::CoverLists(const CoverProblem& problem) {
    std::vector<int> count(static_cast<std::size_t>(problem.rowCount), 0);
    for (const std::vector<int>& rows : problem.columnRows) {
        columnRows.insert(columnRows.end(), rows.begin(), rows.end());
        columnStart.push_back(static_cast<int>(columnRows.size()));
        for (int r : rows) ++count[r];
    }
    for (int r = 0; r < problem.rowCount; ++r) rowStart.push_back(rowStart.back() + count[r]);
    rowColumns.resize(columnRows.size());
    std::vector<int> fill(rowStart.begin(), rowStart.end() - 1);
    for (int c = 0; c < columnCount(); ++c) {
        for (const int* r = rowsBegin(c); r != rowsEnd(c); ++r) rowColumns[fill[*r]++] = c;
    }
}

std::vector<int> swapCheaper(const CoverLists& lists, const std::vector<CoverCost>& costs,
                             const std::vector<int>& cover, Clock::time_point deadline) {
    return Swaps(lists, costs, cover).run(deadline);
}

}  // namespace kmap
