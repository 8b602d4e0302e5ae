// Where the parts of a map picture stand, in cell widths, for the writers
// of drawings (SVG, TeX): the axis labels and headings, the grid, the loop
// of each rectangle piece and the legend. The writers only scale it.
#pragma once

#include <string>
#include <vector>

#include "picture/cover_map.h"

namespace kmap {

struct Box {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};

struct PictureLayout {
    double width = 0;  // of the whole picture
    double height = 0;
    double gridLeft = 0;
    double gridTop = 0;
    double labelTop = 0;      // top of the first row of column labels
    double labelLeft = 0;     // left of the first column of row labels
    double legendTop = 0;     // top of the first legend line
    int legendColumns = 1;    // legend entries side by side
    int legendLines = 0;      // lines of legend entries, the key's not counted
    bool hasKey = false;      // the key's line under the legend
    double captionWidth = 0;  // the width a caption's line is cut to fit
    int captionLines = 0;     // the caption's lines as drawn
    double legendColumnWidth = 0;
};

// Sizes in cell widths.
inline constexpr double PICTURE_MARGIN = 0.5;
inline constexpr double LABEL_ROW_HEIGHT = 0.8;
inline constexpr double LABEL_COLUMN_WIDTH = 0.7;
inline constexpr double FONT_SIZE = 0.6;
inline constexpr double CHARACTER_WIDTH = 0.36;  // an average sans-serif character at FONT_SIZE
inline constexpr double LEGEND_LINE_HEIGHT = 0.9;
inline constexpr double LOOP_CORNER = 0.3;
// A loop is drawn inside its cells by one of these (its style's inset), so
// that loops of the same cells stay apart: they are further apart than a
// loop's line is wide, and a one-cell loop keeps a side of at least
// 1 - 2 * 0.23 = 0.54 cell widths.
inline constexpr double LOOP_INSETS[LOOP_INSET_COUNT] = {0.05, 0.14, 0.23};
inline constexpr double LOOP_LINE_WIDTH = 0.08;
// The dashes of a line style: drawn, then left out, in cell widths; none for a solid line.
struct DashPattern {
    double on = 0;
    double off = 0;
};
inline constexpr DashPattern LOOP_DASHES[LOOP_LINES] = {{0, 0}, {0.3, 0.15}, {0.08, 0.12}};
// A cell's minterm number with --cells=minterms: small, in its top left corner.
inline constexpr double NUMBER_FONT_SIZE = 0.28;
inline constexpr double NUMBER_INSET = 0.07;
// A term's tag on its loop: bold, in the term's colour, on a patch of background.
inline constexpr double TAG_FONT_SIZE = 0.4;
inline constexpr double TAG_SIZE = 0.4;  // the side of the square a tag takes

PictureLayout pictureLayout(const MapPicture& picture);
// The centre of the label of the variable in `slot` on line `line` of its axis.
struct Point {
    double x = 0;
    double y = 0;
};
Point labelCentre(const PictureLayout& layout, int slot, int line);
// Where the heading of the variable in `slot` stands with digit labels: its
// right end for a column variable, its centre for a row variable.
Point headingPoint(const PictureLayout& layout, int slot);
// The cell at map row r, map column c.
Box cellBox(const PictureLayout& layout, int mapRow, int mapColumn);
// The grid's outline.
Box gridBox(const PictureLayout& layout, const MapGeometry& geometry);
// The loop of one piece of term `term`: inset into its cells, and carried a
// cell past the grid's edge on an open side (the writers clip at the grid).
Box loopBox(const PictureLayout& layout, const RectanglePiece& piece, int term);
// The left end and the text's middle of legend entry `term`.
Point legendPoint(const PictureLayout& layout, int term);
// The left end and the middle of line `line` of the caption, under the legend and the key.
Point captionPoint(const PictureLayout& layout, int line);
// Each of `lines` cut at spaces into lines of at most `width` cell widths
// (a word longer than that stands alone on its line).
std::vector<std::string> wrappedLines(const std::vector<std::string>& lines, double width);
// The same for the key, on the line under the legend.
Point keyPoint(const PictureLayout& layout);

// Where the tag of one loop (one rectangle of a term) stands: its centre,
// on a side of the loop that lies within the grid.
struct TagPlace {
    int term = 0;
    Point at;
};
// A tag for every rectangle of every term, in the order of the terms and
// their rectangles, each put where no tag placed before it stands when such
// a place is on the loop.
std::vector<TagPlace> tagPlaces(const MapPicture& picture, const PictureLayout& layout);

// A heading or an axis label of the picture, and where it stands.
struct PictureLabel {
    // The drawings index tables by it.
    enum class Kind {
        ColumnHeading,  // `at` is its right end
        RowHeading,     // `at` is its centre, as for the labels
        One,            // a label where its variable is 1
        Zero,
        Code,  // a line's code in a textbook's layout, centred on `at`
    };
    Kind kind = Kind::One;
    Point at;
    std::string text;
    double size = FONT_SIZE;  // of its font
};
// Variable by variable, its heading (with GridLabels::Digits) and then its
// labels line by line; in a textbook's layout the heading of both axes
// ("AB\CD", a ColumnHeading) and the code of each column, then of each row.
std::vector<PictureLabel> pictureLabels(const MapPicture& picture, const PictureLayout& layout);

}  // namespace kmap
