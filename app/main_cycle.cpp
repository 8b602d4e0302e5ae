// The main cycle as a state table: menu, editing, then either back to the menu
// after a settings command or on to a map and its closing. Escape in the
// editor is the only way out, through quit.
#include "app/main_cycle.h"

#include "app/program.h"
#include "map/map_geometry.h"
#include "map/map_screen.h"
#include "menu/menu.h"

namespace kmap {

namespace {

enum class CycleState { Menu, Editing, Map, Closing };

}  // namespace

MapOutcome drawMap(Program& program) {
    Session& session = program.session;
    program.geometry = computeMapGeometry(session.settings, session.expression);
    drawMapScreen(session.console, gridLabels(session.settings.gridType), program.geometry);
    return scanTerms(session, program.geometry, program.map);
}

void closeMap(Session& session, MapOutcome outcome) {
    if (outcome == MapOutcome::Completed) {
        session.lastExpression = session.expression;
        session.expression.clear();
    }
    finishMap(session, outcome);
}

void runMainCycle(Program& program) {
    Session& session = program.session;
    CycleState state = CycleState::Menu;
    MapOutcome outcome = MapOutcome::Completed;
    for (;;) {
        switch (state) {
            case CycleState::Menu:
                showMenu(session.console, session.settings, session.lastExpression);
                state = CycleState::Editing;
                break;
            case CycleState::Editing:
                // A settings command returns here to draw the menu anew.
                state =
                    runLineEditor(session) == EditorResult::SubmitMap ? CycleState::Map : CycleState::Menu;
                break;
            case CycleState::Map:
                outcome = drawMap(program);
                state = CycleState::Closing;
                break;
            case CycleState::Closing:
                closeMap(session, outcome);
                state = CycleState::Menu;
                break;
        }
    }
}

}  // namespace kmap
