#include "picture/printed_map.h"

#include "console/text_output.h"
#include "map/below_grid.h"
#include "map/map_geometry.h"
#include "map/map_screen.h"

namespace kmap {

namespace {

// A row below everything --print shows, where each legend line is laid out
// before it is read back.
constexpr int LEGEND_ROW = STATUS_ROW;
constexpr int TERM_TEXT_COLOUR = colour::LIGHT_GREY;

// Writes one character in one colour at a cell of the map.
void markCell(Console& console, const MapGeometry& geometry, int r, int c, char mark, int foreground) {
    const ScreenPosition cell = cellPosition(geometry, r, c);
    console.moveCursor(cell.row, cell.column);
    console.setColour(foreground);
    console.writeText(std::string_view(&mark, 1));
}

void drawCells(Console& console, const MapPicture& picture) {
    const MapGeometry& geometry = picture.geometry;
    for (int r = 0; r < geometry.rowCount; ++r) {
        for (int c = 0; c < geometry.columnCount; ++c) {
            const int cell = cellIndex(r, c);
            const int term = picture.firstTerm[cell];
            if (term != NO_TERM) {
                const DrawnTerm& drawn = picture.terms[term];
                markCell(console, geometry, r, c, drawn.tag, drawn.colour.console);
            } else if (picture.values[cell] == CELL_WRONG) {
                markCell(console, geometry, r, c, CELL_WRONG, colour::LIGHT_RED);
            } else if (picture.values[cell] == CELL_DONT_CARE) {
                markCell(console, geometry, r, c, CELL_DONT_CARE, colour::LIGHT_CYAN);
            } else if (picture.values[cell] == CELL_ON) {
                paintCell(console, geometry, r, c);
            }
        }
    }
}

// "1 aC": the term's tag in its colour, then its text.
std::string legendLine(ScreenConsole& console, const DrawnTerm& term, GlyphSet glyphs, bool colours) {
    blankRows(console, LEGEND_ROW, STATUS_CELLS);
    console.moveCursor(LEGEND_ROW, 1);
    console.setColour(term.colour.console);
    console.writeText(std::string_view(&term.tag, 1));
    console.setColour(TERM_TEXT_COLOUR);
    console.writeText(" ");
    console.writeText(term.text);
    return screenRowText(console.screen(), LEGEND_ROW, glyphs, colours);
}

}  // namespace

std::string printedMapText(ScreenConsole& console, const MapPicture& picture, GlyphSet glyphs, bool colours) {
    drawMapScreen(console, picture.labels, picture.geometry);
    drawCells(console, picture);
    // From the top row of column labels (or the frame's top when the map has
    // no variables) to the frame's bottom.
    std::string text;
    for (int row = FIRST_LABEL_ROW; row <= frameBottom(picture.geometry); ++row) {
        text += screenRowText(console.screen(), row, glyphs, colours);
        text += '\n';
    }
    for (const DrawnTerm& term : picture.terms) {
        text += legendLine(console, term, glyphs, colours);
        text += '\n';
    }
    return text;
}

}  // namespace kmap
