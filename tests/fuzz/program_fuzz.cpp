// The whole program in-process on the scripted console, driven by arbitrary
// keys. Checks after every step: nothing was written off the screen or made
// it scroll, the expression holds only editor characters and fits its limit,
// the settings stay within their ranges, and every map ends as completed or
// aborted.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/main_cycle.h"
#include "app/program.h"
#include "map/map_screen.h"
#include "menu/menu.h"
#include "session/expression_alphabet.h"
#include "tests/support/scripted_console.h"

namespace {

using kmap::Program;

// Byte 0xFF is a poll with no key; 0x00 takes the next byte as a scan code.
void scriptKeys(kmap::ScriptedConsole& console, const std::uint8_t* data, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0xFF) {
            console.addEmptyPolls(1);
        } else if (data[i] == 0 && i + 1 < size) {
            console.addKeys({kmap::scanKey(data[++i])});
        } else {
            console.addKeys({std::string(1, static_cast<char>(data[i]))});
        }
    }
}

void check(bool condition) {
    if (!condition) std::abort();
}

void checkState(const Program& program, const kmap::ScriptedConsole& console) {
    check(console.screen().clampedMoves() == 0);
    check(console.screen().scrolls() == 0);
    check(program.session.expression.size() <= static_cast<std::size_t>(kmap::MAX_EXPRESSION_LENGTH));
    for (const char ch : program.session.expression) {
        check(kmap::isExpressionCharacter(ch));
    }
    const auto& s = program.session.settings;
    check(s.gridType >= 0 && s.gridType <= 1);
    check(s.gridSize >= 0 && s.gridSize <= kmap::MAX_VARIABLES);
    check(s.fixedFlag >= 0 && s.fixedFlag <= 1);
    check(s.gridSize != 0 || s.fixedFlag == 0);  // automatic sizing is never fixed
}

// The main cycle, step by step, so the state can be checked between steps.
void runCycle(Program& program, kmap::ScriptedConsole& console) {
    for (;;) {
        kmap::Session& session = program.session;
        kmap::showMenu(console, session.settings, session.lastExpression);
        checkState(program, console);
        if (kmap::runLineEditor(session) != kmap::EditorResult::SubmitMap) {
            checkState(program, console);
            continue;
        }
        check(!session.expression.empty());
        const kmap::MapOutcome outcome = kmap::drawMap(program);
        check(outcome == kmap::MapOutcome::Completed || outcome == kmap::MapOutcome::Aborted);
        checkState(program, console);
        kmap::closeMap(session, outcome);
        checkState(program, console);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kmap::ScriptedConsole console;
    Program program(console);
    scriptKeys(console, data, size);
    try {
        runCycle(program, console);
    } catch (const kmap::ProgramEnded&) {
    } catch (const kmap::ScriptEnded&) {
    }
    checkState(program, console);
    return 0;
}
