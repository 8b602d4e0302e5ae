// The map screen: header box, variable headings, Gray-code axis labels and
// the dotted grid in its frame.
#include "map/map_screen.h"

#include <string_view>

#include "console/console.h"
#include "map/below_grid.h"
#include "session/screen_writers.h"

namespace kmap {

namespace {

constexpr std::string_view TITLE = " VORTELLIQUANDRAGRAPHON - VERSION 1.11 ";
constexpr std::string_view FREE_TEXT = "  KARNAUGH MAP PLOTTER  ";
constexpr std::string_view DATE = " - MAR 1993 ";

static_assert(FREE_TEXT.size() == 24);
static_assert(TITLE.size() + FREE_TEXT.size() + DATE.size() == BANNER_INNER_WIDTH);

// Rows 1 to 3: the double-lined box around title, free text and date.
void writeHeader(Console& console) {
    console.setColour(colour::LIGHT_BLUE);
    writeBannerLine(console, glyph::DOUBLE_TOP_LEFT, glyph::DOUBLE_HORIZONTAL, glyph::DOUBLE_TOP_RIGHT);
    console.writeRepeated(glyph::DOUBLE_VERTICAL, 1);
    console.setColour(colour::YELLOW);
    console.writeText(TITLE);
    console.setColour(colour::WHITE);
    console.writeText(FREE_TEXT);
    console.writeText(DATE);
    console.setColour(colour::LIGHT_BLUE);
    const char right = glyph::DOUBLE_VERTICAL;
    console.writeLine(std::string_view(&right, 1));
    writeBannerLine(console, glyph::DOUBLE_BOTTOM_LEFT, glyph::DOUBLE_HORIZONTAL, glyph::DOUBLE_BOTTOM_RIGHT);
}

// The label character of map variable i on map line j: with letter labels
// its letter, upper case where the digit is 1 and lower case where it is 0;
// otherwise the digit itself. Ones are light green, zeros light red.
void writeLabel(Console& console, GridLabels labels, const MapGeometry& geometry, int i, int j) {
    const char digit = labelDigit(j, axisPosition(i));
    const char shown = labels == GridLabels::Letters ? labelLetter(geometry, i, j) : digit;
    console.setColour(digit == '1' ? colour::LIGHT_GREEN : colour::LIGHT_RED);
    console.writeText(std::string_view(&shown, 1));
}

// Heading and labels of map variable i: across the top for even i, down the
// left side for odd i.
void drawVariable(Console& console, GridLabels labels, const MapGeometry& geometry, int i) {
    const int k = axisPosition(i);
    const bool column = slotAxis(i) == MapAxis::Columns;
    if (labels == GridLabels::Digits) {
        if (column) {
            console.moveCursor(columnLabelRow(k), geometry.frameLeft);
        } else {
            console.moveCursor(geometry.frameTop, rowLabelColumn(k));
        }
        console.setColour(colour::WHITE);
        console.writeText(geometry.letters[i]);
    }
    const int lines = axisLineCount(geometry, slotAxis(i));
    for (int j = 0; j < lines; ++j) {
        if (column) {
            console.moveCursor(columnLabelRow(k), cellPosition(geometry, 0, j).column);
        } else {
            console.moveCursor(cellPosition(geometry, j, 0).row, rowLabelColumn(k));
        }
        writeLabel(console, labels, geometry, i, j);
    }
}

// One frame line at `row`: left glyph, columnCount fillers, right glyph.
void writeFrameLine(Console& console, const MapGeometry& geometry, int row, char left, char fill,
                    char right) {
    console.moveCursor(row, geometry.frameLeft);
    console.writeRepeated(left, 1);
    console.writeRepeated(fill, geometry.columnCount);
    console.writeRepeated(right, 1);
}

// The frame with a dot in every cell, all in dark grey.
void drawFrame(Console& console, const MapGeometry& geometry) {
    console.setColour(colour::DARK_GREY);
    writeFrameLine(console, geometry, geometry.frameTop, glyph::TOP_LEFT, glyph::HORIZONTAL,
                   glyph::TOP_RIGHT);
    for (int i = 1; i <= geometry.rowCount; ++i) {
        writeFrameLine(console, geometry, geometry.frameTop + i, glyph::VERTICAL, glyph::MIDDLE_DOT,
                       glyph::VERTICAL);
    }
    writeFrameLine(console, geometry, frameBottom(geometry), glyph::BOTTOM_LEFT, glyph::HORIZONTAL,
                   glyph::BOTTOM_RIGHT);
}

}  // namespace

void drawMapScreen(Console& console, GridLabels labels, const MapGeometry& geometry) {
    console.setScreenMode(ScreenMode::MapMode);
    writeHeader(console);
    for (int i = 0; i < geometry.variableCount; ++i) drawVariable(console, labels, geometry, i);
    drawFrame(console, geometry);
    console.setColour(colour::LIGHT_BLUE);
    console.moveCursor(EXPRESSION_ROW, 1);
}

}  // namespace kmap
