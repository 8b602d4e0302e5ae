// The dominance reductions of a covering problem, on its matrix as bit rows
// both ways and the sets of rows and columns left: the rows every column of
// a row covers are the rows that row dominates, and the columns covering
// every row of a column are those that may dominate it. The exact search
// runs them at each node, the local search once on the whole problem; both
// build the matrix and take the essential columns here too.
#pragma once

#include <vector>

#include "minimize/bit_rows.h"
#include "minimize/cover_solver.h"

namespace kmap {

// The matrix of `problem` both ways: row r's columns, column c's rows.
inline void fillMatrix(const CoverProblem& problem, BitRows& rowColumns, BitRows& columnRows) {
    for (int c = 0; c < static_cast<int>(problem.columnRows.size()); ++c) {
        for (int r : problem.columnRows[c]) {
            rowColumns.set(r, c);
            columnRows.set(c, r);
        }
    }
}

// Takes the only column left of every row left that has one (`take(c)`
// must remove c from `columns` and its rows from `rows`); `changed` is set
// when one was taken. False when a row left has no column left.
template <typename Take>
bool takeEssentialColumns(const Bits& rows, const Bits& columns, const BitRows& rowColumns, bool& changed,
                          Take&& take) {
    for (int r = 0; r < rowColumns.count(); ++r) {
        if (!rows.test(r)) continue;
        const Word* of = rowColumns.row(r);
        const int count = countAnd(of, columns.data(), columns.words());
        if (count == 0) return false;
        if (count > 1) continue;
        int only = -1;
        forEachAnd(of, columns.data(), columns.words(), [&](int c) { only = c; });
        take(only);
        changed = true;
    }
    return true;
}

// a becomes a AND b; true when some bit is left.
inline bool andInto(Word* a, const Word* b, int words) {
    Word any = 0;
    for (int w = 0; w < words; ++w) any |= (a[w] &= b[w]);
    return any != 0;
}

// Drops every row left whose columns left include all columns left of
// another row left: covering the other covers it too. `stop()` is asked at
// each row left; true ends the pass. True when some row went.
template <typename Stop>
bool dropDominatedRows(Bits& rows, const Bits& columns, const BitRows& rowColumns, const BitRows& columnRows,
                       Stop&& stop) {
    bool changed = false;
    Bits above(rows.words());
    for (int r = 0; r < rowColumns.count(); ++r) {
        if (!rows.test(r)) continue;
        if (stop()) return changed;
        above = rows;
        bool left = true;
        forEachAnd(rowColumns.row(r), columns.data(), columns.words(), [&](int c) {
            if (left) left = andInto(above.data(), columnRows.row(c), above.words());
        });
        above.reset(r);
        if (!left || !above.any()) continue;
        for (int w = 0; w < rows.words(); ++w) rows.data()[w] &= ~above.data()[w];
        changed = true;
    }
    return changed;
}

// Whether column d, which covers every row left of column c (`rowsOfC` of
// them), is at least as good: cheaper, or as cheap and earlier or covering
// more; of equal columns the one with the lower index stays.
inline bool dominates(int d, int c, int rowsOfC, const Bits& rows, const BitRows& columnRows,
                      const std::vector<CoverCost>& costs) {
    if (costs[d] != costs[c]) return costs[d] < costs[c];
    return d < c || countAnd(columnRows.row(d), rows.data(), rows.words()) > rowsOfC;
}

// Drops every column left whose rows left another column left no dearer
// covers too, and every column with no row left. `stop()` is asked at each
// column left; true ends the pass. True when some column went.
template <typename Stop>
bool dropDominatedColumns(const Bits& rows, Bits& columns, const BitRows& rowColumns,
                          const BitRows& columnRows, const std::vector<CoverCost>& costs, Stop&& stop) {
    bool changed = false;
    Bits above(columns.words());
    for (int c = 0; c < columnRows.count(); ++c) {
        if (!columns.test(c)) continue;
        if (stop()) return changed;
        above = columns;
        int rowsOfC = 0;
        bool left = true;
        forEachAnd(columnRows.row(c), rows.data(), rows.words(), [&](int r) {
            ++rowsOfC;
            if (left) left = andInto(above.data(), rowColumns.row(r), above.words());
        });
        bool drop = rowsOfC == 0;
        if (!drop && left) {
            forEachBit(above, [&](int d) {
                drop = drop || (d != c && dominates(d, c, rowsOfC, rows, columnRows, costs));
            });
        }
        if (!drop) continue;
        columns.reset(c);
        changed = true;
    }
    return changed;
}

}  // namespace kmap
