// The fewest bytes that can bring a terminal from one screen to another.
//
// Model. The cells that must be written are those whose look differs from
// what the terminal shows (every blank looks the same whatever its
// foreground, and so does a glyph in its background's colour). They are sent
// in reading order, each row placed by one absolute cursor move. The bound is
// the sum of:
//  - the UTF-8 bytes of those cells;
//  - the fewest colour changes they need in that order: one SGR each time the
//    needed colours differ from the pen, 5 bytes for foreground or background
//    alone ("ESC[97m"), 8 for both ("ESC[97;40m"); a blank needs no foreground;
//  - the cursor moves: per row with cells to write, the shortest absolute move
//    to its first one ("ESC[rH" or "ESC[r;cH"; on the row the cursor is
//    already on, a carriage return or "ESC[cG"); between two runs on a row, the
//    cheaper of an absolute column move ("ESC[cG") and rewriting the cells of
//    the gap (their colours not counted);
//  - for a full paint, where the terminal's contents are unknown, a black
//    background and an erase of the screen ("ESC[40m" "ESC[2J", 9 bytes) after
//    which only non-blank cells need writing; on a terminal without
//    back-colour erase, where an erase leaves the terminal's own background,
//    no erase and every cell written.
// Frame markers (synchronized output, cursor hiding) are not in the bound.
#pragma once

#include <cstddef>

#include "console/screen.h"

namespace kmap::bench {

struct Pen {
    int foreground = -1;  // -1: unknown
    int background = -1;
    int row = 0;  // the row of the terminal's cursor, 0: unknown
};

struct Bound {
    std::size_t cells = 0, colours = 0, moves = 0, erase = 0;
    std::size_t total() const { return cells + colours + moves + erase; }
};

// The bound for bringing `before` to `after`; with `unknownTerminal` the
// terminal's contents are unknown (a full paint) and `before` is not read.
// `pen` carries the terminal's colours and cursor row from one frame to the next.
Bound lowerBound(const Screen& before, const Screen& after, bool unknownTerminal, Pen& pen,
                 bool backColourErase = true);

}  // namespace kmap::bench
