/*
 * Each function plays scripted keys into the real program code on a console in memory and returns
 * the screen as it stood when the code finished or the script ran out.
 */
#include "bench/support/program_screens.h"

#include "app/main_cycle.h"
#include "app/program.h"
#include "map/map_screen.h"
#include "menu/menu.h"

namespace kmap::bench {

Screen mapScreen(std::string_view expression, bool toPrompt,
                 const std::function<void(ScriptedConsole&)>& script) {
    ScriptedConsole console;
    Program program(console);
    Session& session = program.session;
    session.expression = expression;
    // The keys must be queued before drawMap starts to poll for them.
    script(console);
    const MapOutcome outcome = drawMap(program);
    if (toPrompt) {
        try {
            closeMap(session, outcome);
        } catch (const ScriptEnded&) {  // the prompt is up and the wait has begun
        }
    }
    return console.screen();
}

Screen editorScreen(std::string_view typed, std::size_t emptyPolls) {
    ScriptedConsole console;
    Session session(console);
    console.type(typed);
    console.addEmptyPolls(emptyPolls);
    showMenu(console, session.settings, session.lastExpression);
    // ScriptEnded is the normal way out of the editor here, and the screen keeps what was drawn
    // before it.
    try {
        runLineEditor(session);
    } catch (const ScriptEnded&) {  // every key read, the editor waits
    }
    return console.screen();
}

}  // namespace kmap::bench
