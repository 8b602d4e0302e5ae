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
    double labelTop = 0;    // top of the first row of column labels
    double labelLeft = 0;   // left of the first column of row labels
    double legendTop = 0;   // top of the first legend line
    int legendColumns = 1;  // legend entries side by side
    int legendLines = 0;    // lines of legend entries, the key's not counted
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
// Loop i is drawn inside its cells by one of these, so that loops of the same cells stay apart.
inline constexpr double LOOP_INSETS[] = {0.1, 0.2, 0.3};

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
// The left end and the text's baseline middle of legend entry `term`.
Point legendPoint(const PictureLayout& layout, int term);
// The same for the key, on the line under the legend.
Point keyPoint(const PictureLayout& layout);

// A heading or an axis label of the picture, and where it stands.
struct PictureLabel {
    // The drawings index tables by it.
    enum class Kind {
        ColumnHeading,  // `at` is its right end
        RowHeading,     // `at` is its centre, as for the labels
        One,            // a label where its variable is 1
        Zero,
    };
    Kind kind = Kind::One;
    Point at;
    std::string text;
};
// Variable by variable, its heading (with GridLabels::Digits) and then its
// labels line by line.
std::vector<PictureLabel> pictureLabels(const MapPicture& picture, const PictureLayout& layout);

}  // namespace kmap
