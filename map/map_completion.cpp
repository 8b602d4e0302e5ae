// The end of a map: the closing message and the any-key wait before the menu
// returns. What becomes of the expression the main cycle decides.
#include <string_view>

#include "console/console.h"
#include "map/below_grid.h"
#include "map/map_screen.h"
#include "session/keys.h"
#include "session/session.h"

namespace kmap {

namespace {

constexpr std::string_view COMPLETED = "K A R N A U G H   M A P   C O M P L E T E D";
constexpr std::string_view ABORTED = "K A R N A U G H   M A P   A B O R T E D";

// Replaces rows 52 to 57 with one message in one colour.
void showClosingMessage(Console& console, std::string_view message, int messageColour) {
    blankRows(console, TERM_ROW, TERM_AREA_CELLS);
    console.setColour(messageColour);
    console.moveCursor(TERM_ROW, 1);
    console.writeLine(message);
}

// The status row's prompt, in three pieces with "ANY KEY" in white.
void showPrompt(Console& console) {
    blankRows(console, STATUS_ROW, STATUS_CELLS);
    console.setColour(colour::DARK_GREY);
    console.moveCursor(STATUS_ROW, 1);
    console.writeText("PRESS <");
    console.setColour(colour::WHITE);
    console.writeText("ANY KEY");
    console.setColour(colour::DARK_GREY);
    console.writeText("> TO CONTINUE...");
}

}  // namespace

void finishMap(Session& session, MapOutcome outcome) {
    if (outcome == MapOutcome::Completed) {
        showClosingMessage(session.console, COMPLETED, colour::YELLOW);
    } else {
        showClosingMessage(session.console, ABORTED, colour::LIGHT_RED);
    }
    showPrompt(session.console);
    waitKey(session);
}

}  // namespace kmap
