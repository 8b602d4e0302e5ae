// The picture of a map that the writers draw: each cell's value, and with a
// cover, its terms in printed order with their tags, colours and rectangles,
// and for each cell the first term that covers it.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "map/map_geometry.h"
#include "minimize/boolean_function.h"
#include "picture/cover_text.h"
#include "picture/map_rectangles.h"
#include "picture/term_marks.h"
#include "session/settings.h"

namespace kmap {

// The value of a cell as the printed map shows it: covered, empty or don't-care.
inline constexpr char CELL_ON = '1';
inline constexpr char CELL_OFF = '0';
inline constexpr char CELL_DONT_CARE = 'x';
// A cell where an answer being checked is wrong (only the printed map draws it).
inline constexpr char CELL_WRONG = '!';
inline constexpr std::int16_t NO_TERM = -1;

// What a cell shows besides the loops: the printed map's marks (a block, a
// dot, an x), the value (1, 0, x), or the value and the cell's minterm
// number as textbooks give it.
enum class CellText { Marks, Values, Minterms };

struct DrawnTerm {
    std::string text;  // as the minimal expression prints it
    char tag = SHARED_TAG;
    TermColour colour;
    LoopStyle style;  // of its loops in the pictures
    std::vector<MapRectangle> rectangles;
};

struct MapPicture {
    std::string expression;                   // the expression the map is drawn for
    MapGeometry geometry;                     // the grid as drawn (drawnGeometry)
    DrawnAxes axes;                           // where its variables stand
    GridLabels labels = GridLabels::Letters;  // as the grid type gives them
    bool productOfSums = false;               // the terms are factors and loop empty cells
    CellText cellText = CellText::Marks;      // with values or numbers, the terms are tagged by letters
    bool termMaps = false;                    // in text, each term's group on a map of its own too
    // The terms' names are one character each, side by side: in TeX each
    // overlined character is a literal under a bar of its own.
    bool barEachCharacter = false;
    std::array<char, MAX_MAP_ROWS * MAP_CELL_STRIDE> values{};             // by cellIndex
    std::vector<DrawnTerm> terms;                                          // empty without a cover
    std::array<std::int16_t, MAX_MAP_ROWS * MAP_CELL_STRIDE> firstTerm{};  // by cellIndex; NO_TERM for none
    // A line under the legend that names the variables the letters stand
    // for ("A = x, B = y"); empty when the answers write the letters.
    std::string key;
    // With --caption: "F = aB + C" and "F(A, B, C) = Σm(...) + d(...)" under
    // the map, and the same as LaTeX, each complemented literal overlined.
    std::vector<std::string> caption;
    std::vector<std::string> texCaption;
};

// The palette colours up to the last the picture's terms use: a term keeps
// the colour of its place among terms that several maps share.
inline std::size_t usedColours(const MapPicture& picture) {
    std::size_t used = 0;
    for (const DrawnTerm& term : picture.terms)
        used = std::max(used, static_cast<std::size_t>(term.style.colour) + 1);
    return used;
}

// A map of one output of several, under the output's name.
struct NamedPicture {
    std::string name;
    MapPicture picture;
};

// The map of `function` on `geometry`, drawn for `expression` in `layout`,
// each cell as the printed map shows it.
MapPicture mapPicture(std::string expression, const MapGeometry& geometry, const BooleanFunction& function,
                      GridLabels labels, MapLayout layout = MapLayout::Screen);
// Adds the terms of a cover, in the order given: tag and colour by position
// (or by marks[i] for term i, when given: its place among terms that several
// maps share), rectangles from the map geometry, and each cell's first
// covering term.
void addCover(MapPicture& picture, const std::vector<TermText>& terms, bool productOfSums,
              const std::vector<int>& marks = {});
// The label character of the variable in `slot` on map line `line` of its
// axis, as the map screen shows it: for letter labels the letter, upper case
// where its digit is 1; otherwise (and in a textbook's layout) the digit.
char axisLabel(const MapPicture& picture, int slot, int line);
// The textbook number of the minterm of the drawn cell at row r, column c.
unsigned cellNumber(const MapPicture& picture, int row, int column);

}  // namespace kmap
