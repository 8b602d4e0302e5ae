/*
 * Checks the character grid that the console draws on, first through Screen directly and then
 * through ScriptedConsole, which feeds queued keys to the input calls and exposes its Screen for
 * inspection. Writing advances a cursor that wraps at column 80 and may come to rest one row below
 * the last; the scroll is put off until another character arrives. Several tests depend on that
 * waiting position, and line input refuses a character that would cause the scroll. Tests that
 * compare versions or cells move the cursor back before each write, since writing moves it even
 * when no cell changes.
 */
#include "console/screen.h"

#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "tests/support/screen_text.h"
#include "tests/support/scripted_console.h"

namespace kmap {
namespace {

using test::trimmedText;

TEST(Screen, ModesSetTheRowCountAndBlankEverything) {
    Screen screen;
    EXPECT_EQ(screen.rows(), MENU_ROWS);
    // Colours other than the defaults make the later comparison with Cell{} prove that a mode
    // change resets the colours of a cell as well as its code.
    screen.setColour(14, 3);
    screen.moveCursor(10, 10);
    screen.writeText("X");
    screen.setMode(ScreenMode::MapMode);
    EXPECT_EQ(screen.rows(), MAP_ROWS);
    EXPECT_EQ(screen.cursorRow(), 1);
    EXPECT_EQ(screen.cursorColumn(), 1);
    EXPECT_EQ(screen.cell(10, 10), Cell{});
    screen.moveCursor(60, 80);
    screen.writeText("Y");
    screen.setMode(ScreenMode::MenuMode);
    EXPECT_EQ(screen.cell(60, 80), Cell{}) << "rows beyond the menu must not keep map content";
}

TEST(Screen, WritesCarryTheCurrentColoursAndKeepCodeZero) {
    Screen screen;
    screen.setColour(12, 4);
    screen.moveCursor(3, 5);
    // The explicit length is needed, because a string built from the literal alone would end at
    // the zero. Code 0 takes up a cell like any other, which is why the cursor ends at column 8.
    screen.writeText(std::string("a\0b", 3));
    EXPECT_EQ(screen.cell(3, 5), (Cell{'a', 12, 4}));
    EXPECT_EQ(screen.cell(3, 6), (Cell{0, 12, 4}));
    EXPECT_EQ(screen.cell(3, 7), (Cell{'b', 12, 4}));
    EXPECT_EQ(screen.cursorColumn(), 8);
    screen.setColour(20, 9);  // out of range: clamped onto the palette
    EXPECT_EQ(screen.foreground(), 15);
    EXPECT_EQ(screen.background(), 7);
}

TEST(Screen, TextWrapsAfterColumnEighty) {
    Screen screen;
    screen.moveCursor(2, 79);
    screen.writeText("abc");
    EXPECT_EQ(screen.cell(2, 79).code, 'a');
    EXPECT_EQ(screen.cell(2, 80).code, 'b');
    EXPECT_EQ(screen.cell(3, 1).code, 'c');
    EXPECT_EQ(screen.cursorRow(), 3);
    EXPECT_EQ(screen.cursorColumn(), 2);
}

TEST(Screen, OnlyACharacterBelowTheLastRowScrolls) {
    Screen screen;
    screen.moveCursor(1, 1);
    screen.writeText("top");
    screen.moveCursor(21, 1);
    screen.writeText(std::string(400, 'x'));  // fills rows 21 to 25 exactly
    EXPECT_EQ(trimmedText(screen, 1), "top");
    EXPECT_EQ(screen.cursorRow(), 26) << "the cursor waits below the last row";
    // The cursor already waits at row 26, so the line break neither moves it further down nor
    // scrolls.
    screen.newLine();
    EXPECT_EQ(trimmedText(screen, 1), "top") << "a line break alone scrolls nothing";
    EXPECT_EQ(screen.scrolls(), 0);
    EXPECT_EQ(screen.cursorRow(), 26);
    EXPECT_EQ(screen.cursorColumn(), 1);
    // Now the pending scroll happens: "top" leaves the screen, the first full row of "x" moves
    // from 21 to 20, and "z" lands at the start of the emptied row 25.
    screen.writeText("z");
    EXPECT_EQ(trimmedText(screen, 1), "") << "the screen scrolled up one row";
    EXPECT_EQ(screen.scrolls(), 1);
    EXPECT_EQ(screen.cell(20, 1).code, 'x');
    EXPECT_EQ(trimmedText(screen, 25), "z");
    EXPECT_EQ(screen.cursorRow(), 25);
    EXPECT_EQ(screen.cursorColumn(), 2);
}

TEST(Screen, WouldScrollCountsTheCellsLeft) {
    Screen screen;
    // Columns 78, 79 and 80 are left, so three characters fit and a fourth does not. Once they are
    // written no cell remains, and even one more character would scroll, while zero characters
    // never do.
    screen.moveCursor(25, 78);
    EXPECT_FALSE(screen.wouldScroll(3));
    EXPECT_TRUE(screen.wouldScroll(4));
    screen.writeText("abc");
    EXPECT_TRUE(screen.wouldScroll(1));
    EXPECT_FALSE(screen.wouldScroll(0));
}

TEST(Screen, EraseBackCrossesRowsAndStopsAtTheCorner) {
    Screen screen;
    // From column 1 the step back goes to column 80 of the row above. At 1;1 there is no earlier
    // cell, so the cursor stays.
    screen.moveCursor(2, 1);
    screen.eraseBack();
    EXPECT_EQ(screen.cursorRow(), 1);
    EXPECT_EQ(screen.cursorColumn(), 80);
    screen.moveCursor(1, 1);
    screen.eraseBack();
    EXPECT_EQ(screen.cursorRow(), 1);
    EXPECT_EQ(screen.cursorColumn(), 1);
}

TEST(Screen, CursorMovesOffTheScreenAreClampedAndCounted) {
    Screen screen;
    // Row and column are both out of range here, yet the call counts once: the counter counts
    // moves, not coordinates. Row 26 can be reached by writing but not by an explicit move.
    screen.moveCursor(26, 81);
    EXPECT_EQ(screen.cursorRow(), 25);
    EXPECT_EQ(screen.cursorColumn(), 80);
    screen.moveCursor(0, 0);
    EXPECT_EQ(screen.clampedMoves(), 2);
    screen.moveCursor(25, 80);
    EXPECT_EQ(screen.clampedMoves(), 2);
}

TEST(Screen, VersionChangesOnlyWhenACellChanges) {
    Screen screen;
    // Only equality of versions is tested, so callers should not rely on how far the number
    // advances for a change.
    const auto start = screen.version();
    screen.moveCursor(1, 1);
    screen.writeText(" ");  // a blank over a blank in the same colours
    EXPECT_EQ(screen.version(), start);
    screen.moveCursor(1, 1);
    screen.writeText("a");
    EXPECT_NE(screen.version(), start);
    const auto after = screen.version();
    screen.moveCursor(1, 1);
    screen.writeText("a");
    EXPECT_EQ(screen.version(), after);
}

TEST(ConsoleText, WriteLineAndWriteNumber) {
    ScriptedConsole console;
    console.moveCursor(5, 1);
    // A number is written with a sign place in front, blank unless negative, and a blank after it:
    // " 11 ", "-3 " and " 0.5 " join up to the text expected below.
    console.writeNumber(11);
    console.writeNumber(-3);
    console.writeNumber(0.5F);
    console.writeLine("end");
    EXPECT_EQ(trimmedText(console.screen(), 5), " 11 -3  0.5 end");
    EXPECT_EQ(console.screen().cursorRow(), 6);
    EXPECT_EQ(console.screen().cursorColumn(), 1);
}

TEST(ConsoleReadLine, EchoesErasesAndEndsAtEnter) {
    ScriptedConsole console;
    console.moveCursor(21, 53);
    console.setColour(15);
    // The empty entry stands for a moment without a key and accounts for the single wait.
    // Backspace removes the "2"; the arrow key and Escape add nothing to the line, so "1" and "3"
    // remain.
    console.addKeys({"1", "", "2", std::string(1, KEY_BACKSPACE), scanKey(scan::LEFT),
                     std::string(1, KEY_ESCAPE), "3", std::string(1, KEY_ENTER)});
    EXPECT_EQ(console.readLine(), "13");
    EXPECT_EQ(console.screen().cell(21, 53), (Cell{'1', 15, 0}));
    EXPECT_EQ(console.screen().cell(21, 54), (Cell{'3', 15, 0}));
    EXPECT_EQ(console.screen().cell(21, 55).code, ' ');
    EXPECT_EQ(console.screen().cursorRow(), 22);
    EXPECT_EQ(console.screen().cursorColumn(), 1);
    EXPECT_EQ(console.waits(), 1U);
    EXPECT_FALSE(console.inputCursorVisible());
}

TEST(ConsoleReadLine, RefusesACharacterThatWouldScroll) {
    ScriptedConsole console;
    console.moveCursor(1, 1);
    console.writeText("keep");
    // Only columns 79 and 80 are free. The "c" would scroll "keep" off the screen, so it is
    // refused with a beep and left out of the result.
    console.moveCursor(25, 79);
    console.type("abc");
    console.addKeys({std::string(1, KEY_ENTER)});
    EXPECT_EQ(console.readLine(), "ab");
    EXPECT_EQ(console.beeps(), 1);
    EXPECT_EQ(trimmedText(console.screen(), 1), "keep");
}

TEST(ScriptedConsole, ReportsTheEndOfTheProgramAndOfTheScript) {
    ScriptedConsole console;
    console.addKeys({"", "x"});
    EXPECT_EQ(console.pollKey(), "");
    // The "x" is still queued, so the wait returns. With the queue used up, the same call throws
    // ScriptEnded, which makes a test that asks for too many keys fail instead of hanging.
    EXPECT_NO_THROW(console.waitForKey());
    EXPECT_EQ(console.pollKey(), "x");
    EXPECT_EQ(console.pollKey(), "") << "an exhausted script reads as no key";
    EXPECT_THROW(console.waitForKey(), ScriptEnded);
    EXPECT_THROW(console.endProgram(), ProgramEnded);
    EXPECT_TRUE(console.ended());
}

}  // namespace
}  // namespace kmap
