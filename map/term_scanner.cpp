// The term scanner: writes the expression under the map, cuts it into product
// terms at every "+" and at the end, and hands each usable term to the plotter.
#include <string_view>

#include "console/console.h"
#include "map/below_grid.h"
#include "map/map_screen.h"
#include "map/terms.h"
#include "session/session.h"

namespace kmap {

namespace {

constexpr std::string_view EXPRESSION_PROMPT = "K-MAP FOR: ";
constexpr std::string_view WORKING_ON = "WORKING ON: ";
constexpr std::string_view COMPILING = "NOW COMPILING...";

// Shows each term on rows 52 on with "NOW COMPILING..." on the status row,
// and plots the usable ones.
struct ScreenTerms {
    Session& session;
    const MapGeometry& geometry;
    MapWork& work;

    void showTerm(const TermState& term) {
        Console& console = session.console;
        blankRows(console, TERM_ROW, TERM_AREA_CELLS);
        console.setColour(colour::BROWN);
        console.moveCursor(TERM_ROW, 1);
        console.writeText(WORKING_ON);
        console.setColour(colour::YELLOW);
        console.writeLine(term.text);
        blankRows(console, STATUS_ROW, STATUS_CELLS);
        console.setColour(colour::GREEN);
        console.moveCursor(STATUS_ROW, 1);
        console.writeLine(COMPILING);
    }
    bool plotTerm(const TermState&) { return kmap::plotTerm(session, geometry, work); }
};

}  // namespace

MapOutcome scanTerms(Session& session, const MapGeometry& geometry, MapWork& work) {
    Console& console = session.console;
    console.writeText(EXPRESSION_PROMPT);
    console.setColour(colour::WHITE);
    console.writeText(session.expression);

    ScreenTerms screen{session, geometry, work};
    const bool stopped = cutTerms(geometry, session.expression, work.term, screen);
    return stopped ? MapOutcome::Aborted : MapOutcome::Completed;
}

}  // namespace kmap
