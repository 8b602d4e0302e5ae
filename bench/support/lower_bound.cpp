/*
 * Computes a byte count for turning one screen into another by walking the new screen in reading
 * order and adding up glyphs, colour changes and cursor moves. Cells that look the same are
 * skipped, and the pen passed in is updated as cells are counted, so consecutive frames must be
 * given in order with the same pen.
 */
#include "bench/support/lower_bound.h"

#include <algorithm>

#include "console/cp437.h"

namespace kmap::bench {

namespace {

int digits(int value) { return value >= 100 ? 3 : value >= 10 ? 2 : 1; }

bool isBlank(const Cell& cell) {
    return cell.code == 0 || cell.code == ' ' || cell.code == 255 || cell.foreground == cell.background;
}

// A blank matches only another blank on the same background; two visible glyphs must be equal in
// every respect.
bool looksSame(const Cell& a, const Cell& b) {
    if (isBlank(a) || isBlank(b)) return isBlank(a) && isBlank(b) && a.background == b.background;
    return a == b;
}

std::size_t glyphBytes(const Cell& cell) { return isBlank(cell) ? 1 : cp437ToUtf8(cell.code).size(); }

}  // namespace

Bound lowerBound(const Screen& before, const Screen& after, bool unknownTerminal, Pen& pen,
                 bool backColourErase) {
    Bound bound;
    Screen blank;
    blank.setMode(after.mode());
    const Screen& shown = unknownTerminal ? blank : before;
    const bool everyCell = unknownTerminal && !backColourErase;
    if (unknownTerminal) {
        bound.erase = everyCell ? 0 : 9;
        // After the erase the background is known to be black, while the foreground and the
        // cursor's row remain unknown.
        pen = Pen{-1, everyCell ? -1 : 0, 0};
    }
    for (int row = 1; row <= after.rows(); ++row) {
        int last = 0;  // column of the last cell written on this row
        for (int column = 1; column <= SCREEN_COLUMNS; ++column) {
            const Cell& cell = after.cell(row, column);
            if (!everyCell && looksSame(cell, shown.cell(row, column))) continue;
            if (last == 0 && pen.row == row) {
                bound.moves += column == 1 ? 1 : 3 + digits(column);  // CR, or an absolute column
            } else if (last == 0) {
                // Row 5, column 12 costs 3 + 1 + 1 + 2 = 7 bytes; column 1 needs no column number.
                bound.moves += 3 + digits(row) + (column > 1 ? 1 + digits(column) : 0);
            } else if (column > last + 1) {
                std::size_t gap = 0;
                for (int between = last + 1; between < column; ++between)
                    gap += glyphBytes(after.cell(row, between));
                // From column 10 to 13, rewriting two ASCII letters costs 2 bytes against 5 for
                // the move, so 2 is added.
                bound.moves += std::min<std::size_t>(gap, 3 + digits(column));
            }
            const bool newForeground = !isBlank(cell) && cell.foreground != pen.foreground;
            const bool newBackground = cell.background != pen.background;
            bound.colours += newForeground && newBackground ? 8 : newForeground || newBackground ? 5 : 0;
            // A blank leaves the foreground as it was, so a later glyph in that colour needs no
            // change.
            if (!isBlank(cell)) pen.foreground = cell.foreground;
            pen.background = cell.background;
            bound.cells += glyphBytes(cell);
            last = column;
            pen.row = row;
        }
    }
    return bound;
}

}  // namespace kmap::bench
