// The menu screen: banner, help on operators and variables, the sample, the
// last expression, the settings and the prompt line, drawn whole each time.
#include <initializer_list>
#include <string>
#include <string_view>

#include "console/console.h"
#include "menu/menu.h"
#include "session/screen_writers.h"
#include "session/session.h"
#include "session/settings.h"

namespace kmap {

namespace {

constexpr int SEPARATOR_WIDTH = 66;
constexpr std::size_t LAST_EXPRESSION_SHOWN = 60;

constexpr std::string_view BANNER_TITLE = " VORTELLIQUANDRAGRAPHON - Version 1.11 ";
// The banner's free segment, exactly 25 characters.
constexpr std::string_view BANNER_FREE = " Karnaugh map plotter    ";
constexpr std::string_view BANNER_DATE = "- March 93 ";
static_assert(BANNER_FREE.size() == 25);
static_assert(BANNER_TITLE.size() + BANNER_FREE.size() + BANNER_DATE.size() == BANNER_INNER_WIDTH);

// One piece of a menu row in one colour; `withBackground` sets the background
// (black) along with the foreground.
struct Segment {
    int colour;
    std::string_view text;
    bool withBackground = false;
};

// Writes the segments of one row, changing colour only where it differs, and
// ends the row with a line break.
void writeRow(Console& console, std::initializer_list<Segment> segments) {
    std::size_t left = segments.size();
    for (const Segment& segment : segments) {
        if (segment.withBackground) {
            console.setColour(segment.colour, colour::BLACK);
        } else if (segment.colour != console.screen().foreground()) {
            console.setColour(segment.colour);
        }
        if (--left == 0) {
            console.writeLine(segment.text);
        } else {
            console.writeText(segment.text);
        }
    }
}

void writeEmptyRow(Console& console) { console.writeLine(""); }

// A banner border in light blue: corners around double horizontal lines.
void writeBannerBorder(Console& console, char left, char right) {
    console.setColour(colour::LIGHT_BLUE);
    writeBannerLine(console, left, glyph::DOUBLE_HORIZONTAL, right);
}

void writeBanner(Console& console) {
    const std::string side(1, glyph::DOUBLE_VERTICAL);
    writeBannerBorder(console, glyph::DOUBLE_TOP_LEFT, glyph::DOUBLE_TOP_RIGHT);
    writeRow(console, {{colour::LIGHT_BLUE, side},
                       {colour::YELLOW, BANNER_TITLE},
                       {colour::WHITE, BANNER_FREE},
                       {colour::LIGHT_GREY, BANNER_DATE, true},
                       {colour::LIGHT_BLUE, side}});
    writeBannerBorder(console, glyph::DOUBLE_BOTTOM_LEFT, glyph::DOUBLE_BOTTOM_RIGHT);
}

// Rows 4 to 14: the help on operators and variables and the sample.
void writeHelp(Console& console) {
    const std::string separator(SEPARATOR_WIDTH, glyph::HORIZONTAL);
    writeEmptyRow(console);
    writeRow(console, {{colour::RED, "VALID OPERATORS: "},
                       {colour::LIGHT_RED, " <null> = AND  examples: AbCdEfGhI, ABCdefGHI"}});
    writeRow(console,
             {{colour::LIGHT_RED, "                       + = OR   examples: a+b+C+d+e, F+G+H+i+j"}});
    writeEmptyRow(console);
    writeRow(console, {{colour::BROWN, "VALID VARIABLES: "},
                       {colour::YELLOW, " A B C D E F G H I J K    (uncomplemented form)"}});
    writeRow(console,
             {{colour::YELLOW, "                  a b c d e f g h i j k    (complemented form/NOTs)"}});
    writeEmptyRow(console);
    writeRow(console, {{colour::GREEN, separator}});
    writeRow(console, {{colour::LIGHT_GREEN, "Sample expression: "},
                       {colour::WHITE, "ABcDefgHIjkL + AbCd + EFgh + IjKl + Hi + J + F"}});
    writeRow(console, {{colour::GREEN, separator}});
    writeEmptyRow(console);
}

// "NONE", the whole last expression, or its first 60 characters and "...".
std::string lastExpressionText(std::string_view last) {
    if (last.empty()) return "NONE";
    if (last.size() <= LAST_EXPRESSION_SHOWN) return std::string(last);
    return std::string(last.substr(0, LAST_EXPRESSION_SHOWN)) + "...";
}

// Row 17. The numbers are compared exactly: a size strictly between 0 and 1
// shows no number and no word, and only a fixed flag of exactly 1 is "FIXED".
void writeGridSize(Console& console, const Settings& settings) {
    console.setColour(colour::LIGHT_BLUE);
    console.writeText("GRID SIZE:");
    console.setColour(colour::WHITE);
    if (settings.gridSize == 0) {
        console.writeText(" AUTOMATIC SIZING");
    } else if (settings.gridSize == 1) {
        console.writeNumber(settings.gridSize);
        console.writeText("VARIABLE");
    } else if (settings.gridSize > 1) {
        console.writeNumber(settings.gridSize);
        console.writeText("VARIABLES");
    }
    if (settings.gridSize > 0 && settings.fixedFlag == 1) console.writeText(" - FIXED");
    console.writeLine("");
}

// Rows 15 to 19: the last expression, the settings and the prompt.
void writeStatus(Console& console, const Settings& settings, std::string_view lastExpression) {
    const std::string last = lastExpressionText(lastExpression);
    writeRow(console, {{colour::LIGHT_BLUE, "LAST EXPR: "}, {colour::WHITE, last}});
    const bool digits = gridLabels(settings.gridType) == GridLabels::Digits;
    writeRow(console,
             {{colour::LIGHT_BLUE, "GRID TYPE: "}, {colour::WHITE, digits ? "0's & 1's" : "Upper & Lower"}});
    writeGridSize(console, settings);
    writeEmptyRow(console);
    writeRow(console, {{colour::LIGHT_GREY, "ENTER EXPRESSION "},
                       {colour::DARK_GREY, "(COMMANDS: 1=USE LAST, 2=SET TYPE, 3=SET SIZE, <ESC>=QUIT)"}});
}

}  // namespace

// Leaves the cursor at row 20, column 1 in dark grey for the editor.
void showMenu(Console& console, const Settings& settings, std::string_view lastExpression) {
    console.setScreenMode(ScreenMode::MenuMode);
    console.setColour(colour::LIGHT_GREY);
    console.clearScreen();
    writeBanner(console);
    writeHelp(console);
    writeStatus(console, settings, lastExpression);
}

}  // namespace kmap
