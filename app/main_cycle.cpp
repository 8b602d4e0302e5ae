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
    CycleState state = CycleState::Menu;
    MapOutcome outcome = MapOutcome::Completed;
    for (;;) {
        switch (state) {
            case CycleState::Menu:
                showMenu(program);
                state = CycleState::Editing;
                break;
            case CycleState::Editing:
                // A settings command returns here to draw the menu anew.
                state =
                    runLineEditor(program) == EditorResult::SubmitMap ? CycleState::Map : CycleState::Menu;
                break;
            case CycleState::Map:
                drawMapScreen(program);
                outcome = scanTerms(program);
                state = CycleState::Closing;
                break;
            case CycleState::Closing:
                finishMap(program, outcome);
                state = CycleState::Menu;
                break;
        }
    }
}

}  // namespace kmap
