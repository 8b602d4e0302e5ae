// The main cycle as a state table: menu, editing, then either back to the menu
// after a settings command or on to a map and its closing. Escape in the
// editor is the only way out, through quit.
#include "app/main_cycle.h"

#include "app/program.h"
#include "map/map.h"
#include "menu/menu.h"

namespace kmap {

namespace {

enum class CycleState { Menu, Editing, Map, Closing };

}  // namespace

void runMainCycle(Program& program) {
    Session& session = program.session;
    MapWork& work = program.map;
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
                drawMapScreen(session.console, session.settings, session.expression, work.geometry);
                outcome = scanTerms(session, work);
                state = CycleState::Closing;
                break;
            case CycleState::Closing:
                finishMap(session, outcome);
                state = CycleState::Menu;
                break;
        }
    }
}

}  // namespace kmap
