// Maps run through the whole main cycle in-process: typed, drawn, closed by a
// key, and the menu that follows.
#include <gtest/gtest.h>

#include <string>

#include "app/main_cycle.h"
#include "tests/support/map_test_support.h"
#include "tests/support/screen_text.h"

namespace kmap {
namespace {

using test::MapRun;
using test::text;
using test::trimmedText;

// Polls of "Ab + cD" on the default 32 x 64 grid: per term 2 x 64 counting
// and 2048 painting.
constexpr std::size_t MAP_POLLS = 2 * (2 * 64 + 2048);

// Runs the cycle until it waits on an exhausted script, back on the menu.
void runUntilScriptEnds(Program& program) { EXPECT_THROW(runMainCycle(program), ScriptEnded); }

TEST(MapCycle, CompletedMapBecomesTheLastExpression) {
    MapRun run("");
    run.console.type("Ab + cD");
    run.console.addKeys({std::string(1, KEY_ENTER)});
    run.console.addEmptyPolls(MAP_POLLS);
    run.console.addKeys({scanKey(scan::DOWN), "x"});
    runUntilScriptEnds(run.program);
    EXPECT_EQ(run.screen().mode(), ScreenMode::MenuMode);
    EXPECT_EQ(trimmedText(run.screen(), 15), "LAST EXPR: Ab + cD");
    EXPECT_EQ(run.session.lastExpression, "Ab + cD");
    EXPECT_EQ(run.session.expression, "");
    EXPECT_FALSE(run.console.ended()) << "closing a map never quits";
}

TEST(MapCycle, AbortedMapKeepsTheExpressionForEditing) {
    MapRun run("");
    run.console.type("Ab + cD");
    run.console.addKeys({std::string(1, KEY_ENTER)});
    run.console.addEmptyPolls(MAP_POLLS / 2 + 100);  // into the painting of cD
    run.console.addKeys({std::string(1, KEY_ESCAPE), std::string(1, KEY_ESCAPE)});
    runUntilScriptEnds(run.program);
    EXPECT_EQ(run.screen().mode(), ScreenMode::MenuMode);
    EXPECT_EQ(trimmedText(run.screen(), 15), "LAST EXPR: NONE");
    EXPECT_EQ(run.session.expression, "Ab + cD");
    EXPECT_EQ(run.session.lastExpression, "");
    EXPECT_FALSE(run.console.ended()) << "Escape at the any-key wait only returns to the menu";
}

}  // namespace
}  // namespace kmap
