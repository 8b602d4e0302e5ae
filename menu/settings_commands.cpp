// The grid settings commands: each asks in the editing area, reads one line
// and stores the answer clamped into range, a fraction kept as typed.
#include <algorithm>
#include <string>

#include "console/console.h"
#include "console/numbers.h"
#include "menu/menu.h"
#include "session/screen_writers.h"
#include "session/session.h"

namespace kmap {

namespace {

// Blanks `cells` cells from row 21, column 1 in the current colour and puts
// the cursor back there.
void blankFromEditRow(Console& console, int cells) {
    writeBlanks(console, EDIT_ROW, cells);
    console.moveCursor(EDIT_ROW, 1);
}

// Writes a question in light blue and reads the answer echoed in white.
std::string ask(Console& console, const std::string& question) {
    console.setColour(colour::LIGHT_BLUE);
    console.writeText(question);
    console.setColour(colour::WHITE);
    return console.readLine();
}

// The answer's number pulled into [low, high]; no digits read as 0.
float clampedAnswer(const std::string& answer, float low, float high) {
    return std::clamp(textToNumber(answer), low, high);
}

}  // namespace

// An empty answer keeps the grid type; any other answer replaces it.
void gridTypeCommand(Console& console, Settings& settings) {
    blankFromEditRow(console, EDIT_AREA_CELLS);
    const std::string answer = ask(console, "ENTER GRID TYPE (0 = 0's & 1's, 1 = Upper & Lower): ");
    if (!answer.empty()) settings.gridType = clampedAnswer(answer, 0, 1);
}

// The size is stored before the fixed question; a size of 0 (automatic
// sizing) clears the fixed flag without asking.
void gridSizeCommand(Console& console, Settings& settings) {
    blankFromEditRow(console, EDIT_AREA_CELLS);
    const std::string question =
        "ENTER GRID SIZE AS # OF VARIABLES (MAX=" + numberToText(MAX_VARIABLES).substr(1) +
        ", <CR>=AUTO SIZING): ";
    settings.gridSize = clampedAnswer(ask(console, question), 0, MAX_VARIABLES);
    if (settings.gridSize == 0) {
        settings.fixedFlag = 0;
        return;
    }
    // Only row 21 is blanked: a long size answer stays visible below it.
    blankFromEditRow(console, SCREEN_COLUMNS);
    console.setColour(colour::LIGHT_BLUE);
    console.writeText("SIZE =");
    console.writeNumber(settings.gridSize);
    console.writeText("VARIABLES. SET FIXED? (0=No 1=Yes) ");
    console.setColour(colour::WHITE);
    settings.fixedFlag = clampedAnswer(console.readLine(), 0, 1);
}

}  // namespace kmap
