// How the terms of a drawn cover are told apart: a tag character each and a
// colour from a fixed palette, the same for the printed map, the SVG picture
// and the TeX figure; in the pictures also a line (solid, dashed, dotted)
// and an inset for each loop; and the fixed colours of those two pictures.
#pragma once

#include <array>
#include <string_view>

#include "console/colour_names.h"

namespace kmap {

// One palette entry: a console colour for the printed map (on black) and
// the same hue, darker, for a picture on a light background.
struct TermColour {
    int console = colour::WHITE;
    std::string_view name;  // a name for TeX
    std::string_view rgb;   // "#rrggbb"
};

// Six hues that stay apart on black and on white; terms past the sixth start again.
inline constexpr std::array<TermColour, 6> TERM_PALETTE{{
    {colour::LIGHT_RED, "kmapRed", "#d62728"},
    {colour::LIGHT_GREEN, "kmapGreen", "#1a8f2e"},
    {colour::LIGHT_BLUE, "kmapBlue", "#1f5fd6"},
    {colour::YELLOW, "kmapOrange", "#e07b00"},
    {colour::LIGHT_MAGENTA, "kmapMagenta", "#b0239a"},
    {colour::LIGHT_CYAN, "kmapTeal", "#008b8b"},
}};

// The colours of the SVG picture and the TeX figure, on a light background.
inline constexpr std::string_view PICTURE_BACKGROUND = "#ffffff";
inline constexpr std::string_view PICTURE_TEXT = "#1b1f24";
inline constexpr std::string_view ON_CELL_FILL = "#c9d3e3";
inline constexpr std::string_view OFF_CELL_FILL = "#ffffff";
inline constexpr std::string_view DONT_CARE_FILL = "#fbefc4";
inline constexpr std::string_view DONT_CARE_MARK = "#7a5b00";  // the x in a don't-care cell
inline constexpr std::string_view GRID_LINES = "#aab1bd";
inline constexpr std::string_view NUMBER_TEXT = "#5b6472";  // a cell's minterm number
inline constexpr std::string_view FRAME_LINE = "#3c4350";
inline constexpr std::string_view ONE_LABEL = "#11702a";  // a label where its variable is 1
inline constexpr std::string_view ZERO_LABEL = "#b3261e";

// The mark of every term past the last tagged one.
inline constexpr char SHARED_TAG = '*';
// "1" to "9", then "a" to "z" without "x", which marks a don't-care cell.
inline constexpr int TAGGED_TERMS = 9 + 25;

// Term 0 is "1", term 8 is "9", term 9 is "a", term 33 is "z", then SHARED_TAG.
inline char termTag(int term) {
    if (term < 9) return static_cast<char>('1' + term);
    if (term >= TAGGED_TERMS) return SHARED_TAG;
    const char letter = static_cast<char>('a' + term - 9);
    return letter < 'x' ? letter : static_cast<char>(letter + 1);
}

// How the loops of a term are drawn: a palette colour, a line and one of
// LOOP_INSET_COUNT insets (the layout's sizes).
enum class LoopLine { Solid, Dashed, Dotted };
inline constexpr int LOOP_LINES = 3;
inline constexpr int LOOP_INSET_COUNT = 3;
struct LoopStyle {
    int colour = 0;  // index into TERM_PALETTE
    int inset = 0;   // index into the insets
    LoopLine line = LoopLine::Solid;
};
// Each of the first LOOP_STYLES terms gets its own style: the colour turns
// every term, the line every six terms, and the inset every term, shifted by
// one more every six terms and again every eighteen, so that no two of those
// terms share colour, line and inset, and terms six apart differ in both.
inline constexpr int LOOP_STYLES = static_cast<int>(TERM_PALETTE.size()) * LOOP_LINES * LOOP_INSET_COUNT;
inline LoopStyle loopStyle(int term) {
    const int colours = static_cast<int>(TERM_PALETTE.size());
    const int block = term / (colours * LOOP_LINES);
    return {term % colours, (term + term / colours + block) % LOOP_INSET_COUNT,
            static_cast<LoopLine>((term / colours) % LOOP_LINES)};
}

// With the cells' values shown, tags that no value can be taken for: term
// 0 is "A", term 25 is "Z", then SHARED_TAG.
inline constexpr int LETTER_TAGGED_TERMS = 26;
inline char letterTag(int term) {
    return term < LETTER_TAGGED_TERMS ? static_cast<char>('A' + term) : SHARED_TAG;
}

inline const TermColour& termColour(int term) { return TERM_PALETTE[loopStyle(term).colour]; }

}  // namespace kmap
