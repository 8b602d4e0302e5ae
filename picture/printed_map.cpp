#include "picture/printed_map.h"

#include <algorithm>
#include <string>

#include "console/ansi_colours.h"
#include "console/glyph_names.h"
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

// The characters of the largest minterm number of the picture.
int numberWidth(const MapPicture& picture) {
    return static_cast<int>(std::to_string((1U << picture.axes.variableCount) - 1).size());
}

// The mark of one cell, written where the cursor stands, `width` characters
// wide: the tag of its first term, then as the picture's cells ask: the
// marks (an x, a block or a dot), the value (1, 0, x), or with room for it
// the minterm number, in the colour of its first term or of its value.
void writeCellMark(Console& console, const MapPicture& picture, int r, int c, int width = 1) {
    const int cell = cellIndex(r, c);
    const int term = picture.firstTerm[cell];
    const char value = picture.values[cell];
    const bool marks = picture.cellText == CellText::Marks;
    std::string mark(1, value);
    int foreground = colour::DARK_GREY;
    if (value == CELL_WRONG) {
        foreground = colour::LIGHT_RED;  // the mark is the value itself
    } else if (value == CELL_DONT_CARE) {
        foreground = colour::LIGHT_CYAN;
    } else if (value == CELL_ON) {
        foreground = colour::WHITE;
        if (marks) mark.assign(1, glyph::FULL_BLOCK);
    } else if (marks) {
        mark.assign(1, glyph::MIDDLE_DOT);
    }
    const bool number = picture.cellText == CellText::Minterms && width >= numberWidth(picture);
    if (number) mark = std::to_string(cellNumber(picture, r, c));
    if (term != NO_TERM) {
        foreground = picture.terms[term].colour.console;
        if (!number) mark.assign(1, picture.terms[term].tag);
    }
    console.setColour(foreground);
    console.writeText(std::string(static_cast<std::size_t>(width) - mark.size(), ' ') + mark);
}

void drawCells(Console& console, const MapPicture& picture) {
    const MapGeometry& geometry = picture.geometry;
    for (int r = 0; r < geometry.rowCount; ++r) {
        for (int c = 0; c < geometry.columnCount; ++c) {
            const ScreenPosition cell = cellPosition(geometry, r, c);
            console.moveCursor(cell.row, cell.column);
            writeCellMark(console, picture, r, c);
        }
    }
}

// A line's code, each digit in the map screen's colour of ones or zeros.
void writeCode(Console& console, std::string_view code) {
    for (const char digit : code) {
        console.setColour(digit == '1' ? colour::LIGHT_GREEN : colour::LIGHT_RED);
        console.writeText(std::string_view(&digit, 1));
    }
}

// A textbook's map from screen row 1: the heading "AB\CD", the columns'
// codes beside it and each row's code before its cells, a column's mark
// (or minterm number) ending under the last digit of its code. A map too
// wide for the screen that way has the heading on a line of its own, the
// columns' codes one digit a line, most significant first, and one character
// a cell (the value where the numbers do not fit). Returns the rows written.
int drawTextbookMap(Console& console, const MapPicture& picture) {
    const MapGeometry& geometry = picture.geometry;
    const DrawnAxes& axes = picture.axes;
    const std::string corner =
        axisLetters(geometry, axes, MapAxis::Rows) + "\\" + axisLetters(geometry, axes, MapAxis::Columns);
    const auto rowDigits = static_cast<int>(axes.headingSlots[static_cast<int>(MapAxis::Rows)].size());
    const auto columnDigits = static_cast<int>(axes.headingSlots[static_cast<int>(MapAxis::Columns)].size());
    const auto cornerWidth = static_cast<int>(corner.size());
    int markWidth = picture.cellText == CellText::Minterms ? numberWidth(picture) : 1;
    int fieldWidth = std::max(columnDigits, markWidth);
    const bool beside = cornerWidth + geometry.columnCount * (fieldWidth + 1) <= SCREEN_COLUMNS;
    if (!beside) markWidth = fieldWidth = 1;
    const int left = beside ? cornerWidth : rowDigits;  // the column where the rows' codes end
    const int step = beside ? fieldWidth + 1 : 1;
    const int firstEnd = left + 1 + fieldWidth;  // the column where the first column's field ends
    console.setColour(colour::WHITE);
    console.moveCursor(1, 1);
    console.writeText(corner);
    int row = 1;
    if (beside) {
        for (int c = 0; c < geometry.columnCount; ++c) {
            console.moveCursor(1, firstEnd + c * step - columnDigits + 1);
            writeCode(console, lineCode(axes, MapAxis::Columns, c));
        }
    } else {
        for (int digit = 0; digit < columnDigits; ++digit) {
            ++row;
            for (int c = 0; c < geometry.columnCount; ++c) {
                console.moveCursor(row, firstEnd + c);
                writeCode(console, lineCode(axes, MapAxis::Columns, c).substr(digit, 1));
            }
        }
    }
    for (int r = 0; r < geometry.rowCount; ++r) {
        ++row;
        console.moveCursor(row, left - rowDigits + 1);
        writeCode(console, lineCode(axes, MapAxis::Rows, r));
        for (int c = 0; c < geometry.columnCount; ++c) {
            console.moveCursor(row, firstEnd + c * step - markWidth + 1);
            writeCellMark(console, picture, r, c, markWidth);
        }
    }
    return row;
}

// "1 aC": the term's tag in its colour, then its text. The screen's row
// holds the tag and a stand-in for the text, which then takes its place, so
// that a text may be longer than a row and hold any character.
std::string legendLine(ScreenConsole& console, const DrawnTerm& term, GlyphSet glyphs, bool colours) {
    constexpr char STAND_IN = '#';
    blankRows(console, LEGEND_ROW, STATUS_CELLS);
    console.moveCursor(LEGEND_ROW, 1);
    console.setColour(term.colour.console);
    console.writeText(std::string_view(&term.tag, 1));
    console.setColour(TERM_TEXT_COLOUR);
    console.writeText(" ");
    console.writeText(std::string_view(&STAND_IN, 1));
    std::string line = screenRowText(console.screen(), LEGEND_ROW, glyphs, colours);
    const std::size_t end = colours ? line.size() - ANSI_RESET.size() : line.size();
    line.replace(end - 1, 1, term.text);
    return line;
}

}  // namespace

namespace {

// The map's rows as text: the textbook's from its heading, the map
// screen's from the top row of column labels (or the frame's top when the
// map has no variables) to the frame's bottom.
std::string mapRows(ScreenConsole& console, const MapPicture& picture, GlyphSet glyphs, bool colours) {
    int first = FIRST_LABEL_ROW;
    int last = 0;
    if (picture.axes.layout == MapLayout::Textbook) {
        console.setScreenMode(ScreenMode::MapMode);
        console.clearScreen();
        first = 1;
        last = drawTextbookMap(console, picture);
    } else {
        drawMapScreen(console, picture.labels, picture.geometry);
        drawCells(console, picture);
        last = frameBottom(picture.geometry);
    }
    std::string text;
    for (int row = first; row <= last; ++row) {
        text += screenRowText(console.screen(), row, glyphs, colours);
        text += '\n';
    }
    return text;
}

}  // namespace

std::string printedMapText(ScreenConsole& console, const MapPicture& picture, GlyphSet glyphs, bool colours) {
    std::string text = mapRows(console, picture, glyphs, colours);
    for (const DrawnTerm& term : picture.terms) {
        text += legendLine(console, term, glyphs, colours);
        text += '\n';
    }
    if (!picture.key.empty()) text += picture.key + '\n';
    for (const std::string& line : picture.caption) text += line + '\n';
    if (!picture.termMaps) return text;
    // Each term's group alone, under its legend line: the cells it shares
    // with other groups show its tag too.
    MapPicture alone = picture;
    for (std::size_t i = 0; i < picture.terms.size(); ++i) {
        alone.firstTerm.fill(NO_TERM);
        for (const MapRectangle& rectangle : picture.terms[i].rectangles) {
            for (int j = 0; j < rectangle.rows.count; ++j) {
                const int r = (rectangle.rows.first + j) % picture.geometry.rowCount;
                for (int k = 0; k < rectangle.columns.count; ++k) {
                    const int c = (rectangle.columns.first + k) % picture.geometry.columnCount;
                    alone.firstTerm[cellIndex(r, c)] = static_cast<std::int16_t>(i);
                }
            }
        }
        text += '\n' + legendLine(console, picture.terms[i], glyphs, colours) + '\n';
        text += mapRows(console, alone, glyphs, colours);
    }
    return text;
}

}  // namespace kmap
