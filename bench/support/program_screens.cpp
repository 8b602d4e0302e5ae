#include "bench/support/program_screens.h"

#include "app/program.h"
#include "map/map.h"
#include "menu/menu.h"

namespace kmap::bench {

Screen mapScreen(std::string_view expression, bool toPrompt,
                 const std::function<void(ScriptedConsole&)>& script) {
    ScriptedConsole console;
    Program program(console);
    program.expression = expression;
    script(console);
    drawMapScreen(program);
    const MapOutcome outcome = scanTerms(program);
    if (toPrompt) {
        try {
            finishMap(program, outcome);
        } catch (const ScriptEnded&) {  // the prompt is up and the wait has begun
        }
    }
    return console.screen();
}

Screen editorScreen(std::string_view typed, std::size_t emptyPolls) {
    ScriptedConsole console;
    Program program(console);
    console.type(typed);
    console.addEmptyPolls(emptyPolls);
    showMenu(program);
    try {
        runLineEditor(program);
    } catch (const ScriptEnded&) {  // every key read, the editor waits
    }
    return console.screen();
}

}  // namespace kmap::bench
