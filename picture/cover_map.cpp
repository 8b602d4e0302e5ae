#include "picture/cover_map.h"

#include <utility>

#include "session/letter_case.h"

namespace kmap {

namespace {

// Marks the cells of one rectangle that no earlier term took.
void claimCells(MapPicture& picture, const MapRectangle& rectangle, std::int16_t term) {
    const MapGeometry& geometry = picture.geometry;
    for (int i = 0; i < rectangle.rows.count; ++i) {
        const int r = (rectangle.rows.first + i) % geometry.rowCount;
        for (int j = 0; j < rectangle.columns.count; ++j) {
            const int c = (rectangle.columns.first + j) % geometry.columnCount;
            std::int16_t& owner = picture.firstTerm[cellIndex(r, c)];
            if (owner == NO_TERM) owner = term;
        }
    }
}

}  // namespace

MapPicture mapPicture(std::string expression, const MapGeometry& geometry, const BooleanFunction& function,
                      GridLabels labels, MapLayout layout) {
    MapPicture picture;
    picture.expression = std::move(expression);
    picture.axes = drawnAxes(geometry, layout);
    picture.geometry = drawnGeometry(geometry, picture.axes);
    picture.labels = labels;
    picture.firstTerm.fill(NO_TERM);
    for (int r = 0; r < picture.geometry.rowCount; ++r) {
        for (int c = 0; c < picture.geometry.columnCount; ++c) {
            const unsigned minterm = drawnMinterm(picture.axes, r, c);
            picture.values[cellIndex(r, c)] = function.dontCare[minterm] ? CELL_DONT_CARE
                                              : function.on[minterm]     ? CELL_ON
                                                                         : CELL_OFF;
        }
    }
    return picture;
}

void addCover(MapPicture& picture, const std::vector<TermText>& terms, bool productOfSums,
              const std::vector<int>& marks) {
    picture.productOfSums = productOfSums;
    picture.terms.reserve(terms.size());
    for (const TermText& term : terms) {
        const auto index = static_cast<int>(picture.terms.size());
        const int mark = marks.empty() ? index : marks[static_cast<std::size_t>(index)];
        const char tag = picture.cellText == CellText::Marks ? termTag(mark) : letterTag(mark);
        DrawnTerm drawn{term.text, tag, termColour(mark), loopStyle(mark),
                        cubeRectangles(picture.axes, term.cube)};
        for (const MapRectangle& rectangle : drawn.rectangles) {
            claimCells(picture, rectangle, static_cast<std::int16_t>(index));
        }
        picture.terms.push_back(std::move(drawn));
    }
}

char axisLabel(const MapPicture& picture, int slot, int line) {
    const char digit = drawnDigit(picture.axes, slot, line);
    if (picture.labels != GridLabels::Letters || picture.axes.layout == MapLayout::Textbook) return digit;
    const char letter = slotLetter(picture.geometry, slot);
    return digit == '1' ? letter : lowerCase(letter);
}

unsigned cellNumber(const MapPicture& picture, int row, int column) {
    return textbookNumber(drawnMinterm(picture.axes, row, column), picture.axes.variableCount);
}

}  // namespace kmap
