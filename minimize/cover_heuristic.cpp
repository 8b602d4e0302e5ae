// The greedy keeps, for every column, how many rows left it covers, and a
// heap of columns by rows per cost that is corrected lazily: counts only
// fall, so a column whose count is still what it was pushed with is the best.
#include "minimize/cover_heuristic.h"

#include <algorithm>
#include <utility>

namespace kmap {

namespace {

void removeRows(Bits& a, const Word* b) {
    for (int w = 0; w < a.words(); ++w) a.data()[w] &= ~b[w];
}

// Drops the columns of `added` that cover no row only they cover, the
// dearest (then the worst by rank) first.
std::vector<int> withoutRedundant(const CoverMatrix& m, const Bits& rows, std::vector<int> added,
                                  const std::vector<double>& rank) {
    std::sort(added.begin(), added.end(), [&](int a, int b) {
        if (m.costs[a] != m.costs[b]) return m.costs[a] > m.costs[b];
        return !rank.empty() && rank[a] > rank[b];
    });
    std::vector<int> hits(static_cast<std::size_t>(rows.words()) * WORD_BITS, 0);
    const int words = rows.words();
    for (int c : added) forEachAnd(m.columnRows.row(c), rows.data(), words, [&](int r) { ++hits[r]; });
    std::vector<int> cover;
    for (int c : added) {
        bool needed = false;
        forEachAnd(m.columnRows.row(c), rows.data(), words, [&](int r) { needed = needed || hits[r] == 1; });
        if (needed) {
            cover.push_back(c);
        } else {
            forEachAnd(m.columnRows.row(c), rows.data(), words, [&](int r) { --hits[r]; });
        }
    }
    return cover;
}

}  // namespace

std::vector<int> greedyCover(const CoverMatrix& m, const Bits& rows, const Bits& columns,
                             const std::vector<int>& first, const std::vector<double>& rank) {
    Bits left = rows;
    Bits allowed = columns;
    std::vector<int> added;
    for (int c : first) {
        if (disjoint(m.columnRows.row(c), left.data(), left.words())) continue;
        added.push_back(c);
        allowed.reset(c);
        removeRows(left, m.columnRows.row(c));
    }
    std::vector<int> count(static_cast<std::size_t>(allowed.words()) * WORD_BITS, 0);
    using Entry = std::pair<int, int>;  // rows, column
    const auto lower = [&](const Entry& x, const Entry& y) {
        const CoverCost a = x.first * std::max<CoverCost>(m.costs[y.second], 1);
        const CoverCost b = y.first * std::max<CoverCost>(m.costs[x.second], 1);
        if (a != b) return a < b;
        if (!rank.empty() && rank[x.second] != rank[y.second]) return rank[x.second] > rank[y.second];
        return x.second > y.second;
    };
    std::vector<Entry> heap;
    forEachBit(allowed, [&](int c) {
        count[c] = countAnd(m.columnRows.row(c), left.data(), left.words());
        if (count[c] > 0) heap.emplace_back(count[c], c);
    });
    std::make_heap(heap.begin(), heap.end(), lower);
    while (left.any() && !heap.empty()) {
        std::pop_heap(heap.begin(), heap.end(), lower);
        const auto [had, pick] = heap.back();
        heap.pop_back();
        if (had != count[pick]) {
            if (count[pick] == 0) continue;
            heap.emplace_back(count[pick], pick);
            std::push_heap(heap.begin(), heap.end(), lower);
            continue;
        }
        forEachAnd(m.columnRows.row(pick), left.data(), left.words(), [&](int r) {
            forEachAnd(m.rowColumns.row(r), allowed.data(), allowed.words(), [&](int c) { --count[c]; });
        });
        added.push_back(pick);
        allowed.reset(pick);
        removeRows(left, m.columnRows.row(pick));
    }
    return withoutRedundant(m, rows, std::move(added), rank);
}

std::vector<int> exchangeColumns(const CoverMatrix& m, const Bits& rows, const Bits& columns,
                                 std::vector<int> cover, int limit,
                                 std::chrono::steady_clock::time_point deadline, long long* work) {
    const int words = rows.words();
    std::vector<int> hits(static_cast<std::size_t>(words) * WORD_BITS, 0);
    Bits in(columns.words());
    for (int c : cover) {
        in.set(c);
        forEachAnd(m.columnRows.row(c), rows.data(), words, [&](int r) { ++hits[r]; });
    }
    std::vector<int> touched;
    bool late = false;
    unsigned tried = 0;
    for (bool better = true; better && !late;) {
        better = false;
        forEachBit(columns, [&](int j) {
            if (in.test(j) || late) return;
            if ((++tried & 63) == 0 && std::chrono::steady_clock::now() >= deadline) {
                late = true;
                return;
            }
            // The cover's columns sharing a row with j, the dearest first.
            touched.clear();
            long long looked = 1;
            forEachAnd(m.columnRows.row(j), rows.data(), words, [&](int r) {
                ++hits[r];
                ++looked;
                forEachAnd(m.rowColumns.row(r), in.data(), in.words(), [&](int c) { touched.push_back(c); });
            });
            if (work != nullptr) *work += looked + static_cast<long long>(touched.size());
            std::sort(touched.begin(), touched.end(), [&](int a, int b) {
                return m.costs[a] != m.costs[b] ? m.costs[a] > m.costs[b] : a < b;
            });
            touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
            CoverCost saved = -m.costs[j];
            std::vector<int> dropped;
            for (int c : touched) {
                bool needed = false;
                forEachAnd(m.columnRows.row(c), rows.data(), words,
                           [&](int r) { needed = needed || hits[r] == 1; });
                if (needed) continue;
                forEachAnd(m.columnRows.row(c), rows.data(), words, [&](int r) { --hits[r]; });
                dropped.push_back(c);
                saved += m.costs[c];
            }
            const bool fits = limit < 0 || static_cast<int>(cover.size() + 1 - dropped.size()) <= limit;
            if (saved > 0 && fits) {
                for (int c : dropped) in.reset(c);
                in.set(j);
                std::erase_if(cover, [&](int c) { return !in.test(c); });
                cover.push_back(j);
                better = true;
                return;
            }
            for (int c : dropped)
                forEachAnd(m.columnRows.row(c), rows.data(), words, [&](int r) { ++hits[r]; });
            forEachAnd(m.columnRows.row(j), rows.data(), words, [&](int r) { --hits[r]; });
        });
    }
    return cover;
}

}  // namespace kmap
