#include "bench/support/program_screens.h"

#include "app/program.h"
#include "map/map.h"
#include "menu/menu.h"

namespace kmap::bench {

Screen mapScreen(std::string_view expression, bool toPrompt,
                 const std::function<void(ScriptedConsole&)>& script) {
    ScriptedConsole console;
    Program program(console);
    Session& session = program.session;
    session.expression = expression;
    script(console);
    drawMapScreen(console, session.settings, session.expression, program.map.geometry);
    const MapOutcome outcome = scanTerms(session, program.map);
    if (toPrompt) {
        try {
            finishMap(session, outcome);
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
    try {
        runLineEditor(session);
    } catch (const ScriptEnded&) {  // every key read, the editor waits
    }
    return console.screen();
}

}  // namespace kmap::bench
