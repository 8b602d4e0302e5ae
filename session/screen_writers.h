// Writers the menu screen and the map screen share: the lines of the banner
// box across the top, and runs of blanks that replace a screen region.
#pragma once

#include <string_view>

#include "console/console.h"

namespace kmap {

// Between the corners of the banner box: the title, the free text and the date.
inline constexpr int BANNER_INNER_WIDTH = 75;

// One line of the banner box: a left glyph, BANNER_INNER_WIDTH fillers and a
// right glyph, then a line break; in the current colour.
inline void writeBannerLine(Console& console, char left, char fill, char right) {
    console.writeRepeated(left, 1);
    console.writeRepeated(fill, BANNER_INNER_WIDTH);
    console.writeLine(std::string_view(&right, 1));
}

// Writes `cells` blanks in the current colour from column 1 of `row`.
inline void writeBlanks(Console& console, int row, int cells) {
    console.moveCursor(row, 1);
    console.writeRepeated(' ', cells);
}

// Writes `cells` blanks in light grey from column 1 of `row`: how a region is
// cleared before its new text.
inline void blankRows(Console& console, int row, int cells) {
    console.setColour(colour::LIGHT_GREY);
    writeBlanks(console, row, cells);
}

}  // namespace kmap
