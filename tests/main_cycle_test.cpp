// The whole program in-process, on one fixture: start-up, the menu, editing,
// the settings commands, a map drawn, closed by a key or stopped by Escape,
// the menu that follows, and Escape.
#include "app/main_cycle.h"

#include <gtest/gtest.h>

#include <string>

#include "app/program.h"
#include "tests/support/map_test_support.h"
#include "tests/support/screen_text.h"
#include "tests/support/scripted_console.h"

namespace kmap {
namespace {

using test::text;

const std::string ESCAPE(1, KEY_ESCAPE);
const std::string ENTER(1, KEY_ENTER);

// A row without its trailing blanks and the spinner's blank frames (code 0 or 32).
std::string trimmed(const Screen& screen, int row) { return test::trimmed(text(screen, row), {" \0", 2}); }

struct CycleRun {
    ScriptedConsole console;
    Program program{console};
    const Screen& screen() const { return console.screen(); }
    // Runs the program on the script so far, ended by Escape in the editor.
    void runToEscape() {
        console.addKeys({ESCAPE});
        EXPECT_THROW(runMainCycle(program), ProgramEnded);
        EXPECT_TRUE(console.scriptEmpty());
    }
    // Runs the cycle until it waits on an exhausted script, back on the menu.
    void runToScriptEnd() { EXPECT_THROW(runMainCycle(program), ScriptEnded); }
};

// Polls of "Ab + cD" on the default 32 x 64 grid: per term 2 x 64 counting
// and 2048 painting.
constexpr std::size_t MAP_POLLS = 2 * (2 * 64 + 2048);

TEST(MainCycle, StartsOnTheMenuWithDefaultsAndAnEmptyEditingArea) {
    CycleRun run;
    run.runToEscape();
    const Screen& screen = run.screen();
    EXPECT_EQ(screen.mode(), ScreenMode::MenuMode);
    EXPECT_EQ(trimmed(screen, 15), "LAST EXPR: NONE");
    EXPECT_EQ(trimmed(screen, 16), "GRID TYPE: Upper & Lower");
    EXPECT_EQ(trimmed(screen, 17), "GRID SIZE: 11 VARIABLES - FIXED");
    for (int row = 20; row <= 25; ++row) EXPECT_EQ(trimmed(screen, row), "") << row;
}

// Escape ends the program at once; the menu and the expression stay.
TEST(MainCycle, EscapeEndsWithMenuAndExpressionOnScreen) {
    CycleRun run;
    run.console.type("AB + c");
    run.runToEscape();
    const Screen& screen = run.screen();
    EXPECT_TRUE(run.console.ended());
    EXPECT_EQ(screen.mode(), ScreenMode::MenuMode);
    EXPECT_EQ(trimmed(screen, 12), "Sample expression: ABcDefgHIjkL + AbCd + EFgh + IjKl + Hi + J + F");
    EXPECT_EQ(trimmed(screen, 19),
              "ENTER EXPRESSION (COMMANDS: 1=USE LAST, 2=SET TYPE, 3=SET SIZE, <ESC>=QUIT)");
    EXPECT_EQ(text(screen, 21, 1, 6), "AB + c");
    EXPECT_EQ(screen.cursorRow(), 22);  // quit's empty line
}

TEST(MainCycle, EnterOnAnEmptyExpressionStaysInTheEditor) {
    CycleRun run;
    run.console.addKeys({ENTER, ENTER, "", "A"});
    run.runToEscape();
    EXPECT_EQ(run.screen().mode(), ScreenMode::MenuMode);
    EXPECT_EQ(run.program.session.expression, "A");
    EXPECT_EQ(text(run.screen(), 21, 1, 1), "A");
}

struct SettingsCase {
    const char* name;
    std::string keys;  // typed after "AbC"
    const char* typeRow;
    const char* sizeRow;
};

// After a settings command the menu is drawn anew with the new values and the
// expression being typed is shown again, unchanged and still editable.
TEST(MainCycle, SettingsCommandsRedrawTheMenuAndKeepTheExpression) {
    const SettingsCase cases[] = {
        {"grid type 0", "20\r", "GRID TYPE: 0's & 1's", "GRID SIZE: 11 VARIABLES - FIXED"},
        {"empty grid type", "2\r", "GRID TYPE: Upper & Lower", "GRID SIZE: 11 VARIABLES - FIXED"},
        {"automatic size", "3\r", "GRID TYPE: Upper & Lower", "GRID SIZE: AUTOMATIC SIZING"},
        {"size 4 not fixed", "34\r0\r", "GRID TYPE: Upper & Lower", "GRID SIZE: 4 VARIABLES"},
        {"size 1 fixed", "31\r1\r", "GRID TYPE: Upper & Lower", "GRID SIZE: 1 VARIABLE - FIXED"},
        {"both", "20\r35\r1\r", "GRID TYPE: 0's & 1's", "GRID SIZE: 5 VARIABLES - FIXED"},
    };
    for (const SettingsCase& c : cases) {
        SCOPED_TRACE(c.name);
        CycleRun run;
        run.console.type("AbC");
        run.console.type(c.keys);
        run.console.type("d");
        run.runToEscape();
        const Screen& screen = run.screen();
        EXPECT_EQ(trimmed(screen, 16), c.typeRow);
        EXPECT_EQ(trimmed(screen, 17), c.sizeRow);
        EXPECT_EQ(trimmed(screen, 21), "AbCd");
        for (int row = 22; row <= 24; ++row) EXPECT_EQ(trimmed(screen, row), "") << row;
        EXPECT_EQ(run.program.session.expression, "AbCd");
    }
}

struct ClosingKeyCase {
    std::string closingKey;
    std::string typed;
    std::string expression;
};

// The key that closes a map (lowered by the key wait) is the editor's first
// previous key when the menu returns: "k" becomes "+", the grave accent a
// blank, and "a" to "j" block no character of an expression.
TEST(MainCycle, KeyClosingAMapBlocksTheSameFirstCharacter) {
    const ClosingKeyCase cases[] = {
        {"k", "+A", "A"}, {"k", "=A", "A"}, {"k", "=b", "b"}, {"a", "a+", "a+"}, {"j", "jJ", "jJ"},
        {"A", "AB", "B"}, {"+", "+b", "b"}, {"`", " c", "c"}, {" ", " d", "d"},
    };
    for (const ClosingKeyCase& c : cases) {
        SCOPED_TRACE(c.closingKey);
        CycleRun run;
        run.console.type("Ab");
        run.console.addKeys({ENTER});
        // Enough empty polls to plot the map; the rest pass in the key wait.
        run.console.addEmptyPolls(5000);
        run.console.addKeys({scanKey(scan::LEFT), c.closingKey});
        run.console.type(c.typed);
        run.runToEscape();
        EXPECT_EQ(run.program.session.lastExpression, "Ab");
        EXPECT_EQ(run.program.session.expression, c.expression);
        EXPECT_EQ(trimmed(run.screen(), 15), "LAST EXPR: Ab");
        EXPECT_EQ(run.console.beeps(), 0);
    }
}

// The recall command brings back the last completed expression.
TEST(MainCycle, RecallAfterACompletedMap) {
    CycleRun run;
    run.console.type("aB + C");
    run.console.addKeys({ENTER});
    run.console.addEmptyPolls(8000);
    run.console.type("x1");
    run.runToEscape();
    EXPECT_EQ(run.program.session.expression, "aB + C");
    EXPECT_EQ(trimmed(run.screen(), 21), "aB + C");
}

TEST(MainCycle, CompletedMapBecomesTheLastExpression) {
    CycleRun run;
    run.console.type("Ab + cD");
    run.console.addKeys({ENTER});
    run.console.addEmptyPolls(MAP_POLLS);
    run.console.addKeys({scanKey(scan::DOWN), "x"});
    run.runToScriptEnd();
    EXPECT_EQ(run.screen().mode(), ScreenMode::MenuMode);
    EXPECT_EQ(test::trimmedText(run.screen(), 15), "LAST EXPR: Ab + cD");
    EXPECT_EQ(run.program.session.lastExpression, "Ab + cD");
    EXPECT_EQ(run.program.session.expression, "");
    EXPECT_FALSE(run.console.ended()) << "closing a map never quits";
}

TEST(MainCycle, AbortedMapKeepsTheExpressionForEditing) {
    CycleRun run;
    run.console.type("Ab + cD");
    run.console.addKeys({ENTER});
    run.console.addEmptyPolls(MAP_POLLS / 2 + 100);  // into the painting of cD
    run.console.addKeys({ESCAPE, ESCAPE});
    run.runToScriptEnd();
    EXPECT_EQ(run.screen().mode(), ScreenMode::MenuMode);
    EXPECT_EQ(test::trimmedText(run.screen(), 15), "LAST EXPR: NONE");
    EXPECT_EQ(run.program.session.expression, "Ab + cD");
    EXPECT_EQ(run.program.session.lastExpression, "");
    EXPECT_FALSE(run.console.ended()) << "Escape at the any-key wait only returns to the menu";
}

}  // namespace
}  // namespace kmap
