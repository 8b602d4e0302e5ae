// What the scanner and the plotter share (and the tests' own reading of
// the cells an expression covers), so they cannot disagree: how an expression is cut into terms, and which
// cells a term covers by its per-line literal counts.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "map/map_geometry.h"
#include "session/constants.h"

namespace kmap {

// The product term being read.
struct TermState {
    std::string text;  // the letters shown after "WORKING ON: "
    std::array<int, MAX_VARIABLES + 1> trueFlags{};
    std::array<int, MAX_VARIABLES + 1> complementFlags{};
    int literalCount = 0;
    int textEnded = 0;
};

// For each map column (axis 0) and map row (axis 1), how many of the term's
// literals hold on that line.
struct AxisMatchCounts {
    std::array<std::array<int, GRAY_TABLE_LOADED + 1>, 2> entries{};
};

// Clears the flags of the map variables, the text and the literal count;
// the text keeps its capacity.
void resetTerm(TermState& term, int variableCount);
// Reads one character of a term: blanks and characters outside "A" to "z"
// are skipped; a letter is recorded when it names a map variable, and shown
// when it does or the term already holds a literal.
void readCharacter(const MapGeometry& geometry, TermState& term, char ch);
// True when some variable occurs in both forms.
bool contradictory(const TermState& term, int variableCount);

// Cuts `expression` into terms at every "+" and at the end. A term with no
// text is dropped unseen; any other goes to visitor.showTerm, and then, unless
// it is contradictory, to visitor.plotTerm, which returns true to stop the
// walk. A stopped walk returns true and leaves the interrupted term in `term`.
template <typename Visitor>
bool cutTerms(const MapGeometry& geometry, std::string_view expression, TermState& term, Visitor& visitor) {
    const int n = geometry.variableCount;
    resetTerm(term, n);
    term.textEnded = 0;
    for (std::size_t p = 0; term.textEnded == 0; ++p) {
        if (p < expression.size() && expression[p] != '+') {
            readCharacter(geometry, term, expression[p]);
            continue;
        }
        // A "+" or the end of the expression ends the term.
        if (p == expression.size()) term.textEnded = 1;
        if (!term.text.empty()) {
            visitor.showTerm(term);
            if (!contradictory(term, n) && visitor.plotTerm(term)) return true;
        }
        resetTerm(term, n);
    }
    return false;
}

// Clears the counts of label indices 0 to columnCount - 1 on both axes.
inline void clearCounts(AxisMatchCounts& counts, int columnCount) {
    for (auto& axis : counts.entries) {
        for (int i = 0; i < columnCount; ++i) axis[i] = 0;
    }
}

// True when map variable j occurs in the term, in either form.
inline bool holdsVariable(const TermState& term, int j) {
    return term.trueFlags[j] == 1 || term.complementFlags[j] == 1;
}

// Adds map variable j's literal on label index i to the counts of its axis.
inline void countLine(const TermState& term, int j, int i, AxisMatchCounts& counts) {
    const int* flags =
        labelDigit(i, axisPosition(j)) == '1' ? term.trueFlags.data() : term.complementFlags.data();
    if (flags[j] == 1) ++counts.entries[j % 2][i];
}

// The count a column must reach for a cell of row r to be covered.
inline int columnNeeds(const TermState& term, const AxisMatchCounts& counts, int mapRow) {
    return term.literalCount - counts.entries[1][mapRow];
}

// Fills the counts for the term: every label index up to the column count,
// also for a row variable. `step()` runs after each line counted; when it
// returns true the count stops there and countTermLines returns true.
template <typename Step>
bool countTermLines(const MapGeometry& geometry, const TermState& term, AxisMatchCounts& counts, Step step) {
    clearCounts(counts, geometry.columnCount);
    for (int j = 0; j < geometry.variableCount; ++j) {
        if (!holdsVariable(term, j)) continue;
        for (int i = 0; i < geometry.columnCount; ++i) {
            countLine(term, j, i, counts);
            if (step()) return true;
        }
    }
    return false;
}

// Walks the cells row by row with the counts of the term: `visit(r, c,
// covered)` for each, covered when its column count and row count add up to
// the term's literal count. When a visit returns true the walk stops there
// and walkTermCells returns true.
template <typename Visit>
bool walkTermCells(const MapGeometry& geometry, const TermState& term, const AxisMatchCounts& counts,
                   Visit visit) {
    const auto& columnCounts = counts.entries[0];
    for (int r = 0; r < geometry.rowCount; ++r) {
        const int needs = columnNeeds(term, counts, r);
        for (int c = 0; c < geometry.columnCount; ++c) {
            if (visit(r, c, columnCounts[c] == needs)) return true;
        }
    }
    return false;
}

}  // namespace kmap
