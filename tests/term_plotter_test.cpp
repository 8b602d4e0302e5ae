/*
 * Draws maps from expressions on a scripted console and checks which cells become blocks, how
 * often the keyboard is polled, and what screen and session hold afterwards. A test sets up a
 * MapRun, may script keys, empty polls or an Escape, and calls draw(); some then pass its outcome
 * to closeMap(), which writes the result message and waits for a key. Polls serve as the clock: a
 * plotted term takes one per literal variable and grid column, then one per grid cell, so a poll
 * number names an exact stage. Keys meant for the wait must be scripted behind the plot's own
 * polls.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "session/keys.h"
#include "tests/support/expected_map_screen.h"
#include "tests/support/map_test_support.h"
#include "tests/support/screen_text.h"

namespace kmap {
namespace {

using test::colours;
using test::fixedAt;
using test::MapRun;
using test::paintedCells;
using test::repeat;
using test::scanned;
using test::text;
using test::trimmedText;

using Cells = std::set<std::pair<int, int>>;  // (screen row, screen column)

constexpr auto BLOCK = static_cast<std::uint8_t>(glyph::FULL_BLOCK);
constexpr auto DOT = static_cast<std::uint8_t>(glyph::MIDDLE_DOT);

// The screen cells of the grid that hold the block, each checked for white.
Cells blocks(const MapRun& run) {
    Cells found;
    for (int r = 0; r < run.geometry.rowCount; ++r) {
        for (int c = 0; c < run.geometry.columnCount; ++c) {
            // Grid indices start at 0, but the set holds screen positions: on the four-variable
            // map grid cell (0, 0) is screen cell (8, 4).
            const ScreenPosition at = cellPosition(run.geometry, r, c);
            const Cell& cell = run.screen().cell(at.row, at.column);
            if (cell.code == BLOCK) {
                EXPECT_EQ(cell.foreground, colour::WHITE);
                found.insert({at.row, at.column});
            } else {
                // A cell without the block must still be the untouched grid dot, so a stray glyph
                // or colour fails here even though the returned set would not show it.
                EXPECT_EQ(cell, (Cell{DOT, colour::DARK_GREY, 0})) << at.row << "," << at.column;
            }
        }
    }
    return found;
}

// The counts of one axis for the first `lines` lines, as digits.
std::string countDigits(const MapRun& run, int axis, int lines) {
    std::string out;
    // Axis 0 is the columns and axis 1 the rows. A count turns into one character, which reads as
    // a digit only up to 9.
    for (int i = 0; i < lines; ++i) out += static_cast<char>('0' + run.work.counts.entries[axis][i]);
    return out;
}

// Term Ab. The four lines of an axis run in Gray order 00, 01, 11, 10, and A is the right digit of
// the columns, B of the rows. A is 1 in grid columns 1 and 2 (screen 5 and 6), B is 0 in grid rows
// 0 and 3 (screen 8 and 11).
const Cells AB_CELLS = {{8, 5}, {8, 6}, {11, 5}, {11, 6}};
// Term cD, on the left digits: C is 0 in grid columns 0 and 1 (screen 4 and 5), D is 1 in grid
// rows 2 and 3 (screen 10 and 11).
const Cells CD_CELLS = {{10, 4}, {10, 5}, {11, 4}, {11, 5}};

TEST(TermPlotter, WorkedExampleSevenCells) {
    MapRun run("Ab + cD", fixedAt(4));
    EXPECT_EQ(run.draw(), MapOutcome::Completed);
    Cells expected = AB_CELLS;
    expected.insert(CD_CELLS.begin(), CD_CELLS.end());
    // The terms share cell (11, 5), which the set holds once: 4 + 4 - 1 = 7.
    EXPECT_EQ(expected.size(), 7u);
    EXPECT_EQ(blocks(run), expected);
    // Two terms, each with 2 literals x 4 columns of counting and 16 cells of painting: 48 polls.
    EXPECT_EQ(run.console.polls(), 2u * (2 * 4 + 16));
}

// Escape at the last poll of a term leaves its counts and all its cells.
struct CountCase {
    std::size_t escapePoll;
    const char* columnCounts;
    const char* rowCounts;
    Cells painted;
};

TEST(TermPlotter, WorkedExampleCountsPerTerm) {
    Cells both = AB_CELLS;
    both.insert(CD_CELLS.begin(), CD_CELLS.end());
    // Poll 24 ends the first term and poll 48 the second. The second row also shows that counts
    // start afresh for a term: added to those of Ab, the column counts would read 1210 instead of
    // 1100.
    const CountCase cases[] = {{24, "0110", "1001", AB_CELLS}, {48, "1100", "0011", both}};
    for (const CountCase& count : cases) {
        MapRun run("Ab + cD", fixedAt(4));
        run.escapeAtPoll(count.escapePoll);
        EXPECT_EQ(run.draw(), MapOutcome::Aborted);
        EXPECT_EQ(countDigits(run, 0, 4), count.columnCounts);
        EXPECT_EQ(countDigits(run, 1, 4), count.rowCounts);
        EXPECT_EQ(blocks(run), count.painted);
        EXPECT_EQ(run.console.polls(), count.escapePoll) << "no poll after Escape";
    }
}

TEST(TermPlotter, CellCountsOnALargerGridThanTheVariables) {
    struct Case {
        std::size_t escapePoll;  // 0: no Escape
        int painted;
    };
    // ABC: 3 literal variables x 8 columns, then 64 cells; b: 8 + 64.
    const Case cases[] = {{3 * 8 + 64, 8}, {0, 8 + 32}};
    // Escape at poll 88 ends the plot just after ABC, with its 8 of 64 cells. Run to the end, b
    // adds 32 more; the two never overlap, since one needs B and the other its complement.
    for (const Case& plot : cases) {
        MapRun run("ABC + b", scanned(6));
        if (plot.escapePoll != 0) run.escapeAtPoll(plot.escapePoll);
        run.draw();
        EXPECT_EQ(run.geometry.rowCount * run.geometry.columnCount, 64);
        EXPECT_EQ(paintedCells(run), plot.painted);
        EXPECT_EQ(run.console.polls(), plot.escapePoll != 0 ? plot.escapePoll : 88u + 72u);
    }
}

TEST(TermPlotter, OneTermNamingEveryVariablePaintsOneCell) {
    MapRun run("AbcDeFGhiJk");
    run.draw();
    const Cells painted = blocks(run);
    // Eleven literals on eleven variables leave a single matching cell out of 32 x 64.
    ASSERT_EQ(painted.size(), 1u);
    // Each label of the painted cell's column and row reads as the term.
    const auto [row, column] = *painted.begin();
    EXPECT_EQ(text(run.screen(), row, 1, 5), "bDFhJ");
    std::string columnLabels;
    for (int labelRow = 5; labelRow <= 10; ++labelRow)
        columnLabels += text(run.screen(), labelRow, column, column);
    EXPECT_EQ(columnLabels, "AceGik");
}

// Escape during a map, and the any-key wait after it. The status row at the
// moment of Escape shows which stage the map was in.
struct EscapeCase {
    const char* name;
    std::size_t escapePoll;
    std::string closingKey;
    Cells painted;
    const char* status;         // row 58 when Escape is read
    std::string statusColours;  // its first 16 cells
    const char* interruptedTerm;
};

// The status row is checked between draw() and closeMap(), because closeMap() puts its prompt on
// the same row 58.
TEST(TermPlotter, EscapeStopsTheMapAndKeepsTheExpressions) {
    Cells abAndFirstCd = AB_CELLS;
    abAndFirstCd.insert({10, 4});
    const EscapeCase cases[] = {
        {"first poll of the first term",
         1,
         std::string(1, KEY_ESCAPE),
         {},
         "NOW COMPILING...",
         repeat("2", 16),
         "Ab"},
        {"last counting poll of the first term", 8, "x", {}, "NOW COMPILING...", repeat("2", 16), "Ab"},
        // Term cD paints in row order; its ninth poll follows cell (2, 0), its
        // first cell, so (2, 1), (3, 0) and (3, 1) stay as they were.
        {"painting of the second term", 24 + 8 + 9, "x", abAndFirstCd, "NOW PLOTTING...", repeat("a", 16),
         "cD"},
    };
    for (const EscapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        MapRun run("Ab + cD", fixedAt(4));
        // A value unlike the drawn expression, so that an aborted map overwriting it would be
        // noticed.
        run.session.lastExpression = "aB";
        run.escapeAtPoll(c.escapePoll);
        run.console.addKeys({c.closingKey});
        const MapOutcome outcome = run.draw();
        ASSERT_EQ(outcome, MapOutcome::Aborted);
        EXPECT_EQ(trimmedText(run.screen(), 58), c.status);
        EXPECT_EQ(colours(run.screen(), 58, 1, 16), c.statusColours);
        EXPECT_EQ(run.work.term.text, c.interruptedTerm) << "the interrupted term stays";

        closeMap(run.session, outcome);
        EXPECT_EQ(blocks(run), c.painted);
        EXPECT_EQ(trimmedText(run.screen(), 52), "K A R N A U G H   M A P   A B O R T E D");
        EXPECT_EQ(colours(run.screen(), 52, 1, 39), repeat("c", 39));
        EXPECT_EQ(trimmedText(run.screen(), 58), "PRESS <ANY KEY> TO CONTINUE...");
        // An aborted map leaves both expressions as they were; a completed one moves the current
        // expression to the last and empties it.
        EXPECT_EQ(run.session.expression, "Ab + cD");
        EXPECT_EQ(run.session.lastExpression, "aB");
        EXPECT_EQ(run.session.key.text, c.closingKey) << "Escape ends the wait and only returns to the menu";
        EXPECT_FALSE(run.console.ended());
    }
}

TEST(TermPlotter, OtherKeysDuringPlottingAreReadAndDropped) {
    MapRun run("Ab + cD", fixedAt(4));
    run.console.addKeys({"x", scanKey(scan::UP), "+", "", "A", std::string(1, KEY_ENTER)});
    // The six entries above take one poll each, the empty one included, and 42 empty polls fill up
    // the 48 of the plot. The "y" behind them is left over only if the count is exact.
    run.console.addEmptyPolls(48 - 6);
    run.console.addKeys({"y"});
    EXPECT_EQ(run.draw(), MapOutcome::Completed);
    EXPECT_EQ(run.console.keysLeft(), 1u) << "the plotter polled exactly its 48 times";
    EXPECT_EQ(blocks(run).size(), 7u);
    EXPECT_EQ(run.session.expression, "Ab + cD") << "no key reached the expression";
}

TEST(MapCompletion, CompletedMapMessagePromptAndBookkeeping) {
    MapRun run("Ab + cD", fixedAt(4));
    run.session.lastExpression = "aB";
    // Uses up the 48 polls of the two terms, so that "z" reaches the any-key wait and is not
    // dropped by the plotter.
    run.console.addEmptyPolls(48);
    run.console.addKeys({"z"});
    const MapOutcome outcome = run.draw();
    ASSERT_EQ(outcome, MapOutcome::Completed);
    closeMap(run.session, outcome);
    const Screen& screen = run.screen();
    EXPECT_EQ(run.session.expression, "");
    EXPECT_EQ(run.session.lastExpression, "Ab + cD");
    EXPECT_EQ(trimmedText(screen, 52), "K A R N A U G H   M A P   C O M P L E T E D");
    EXPECT_EQ(colours(screen, 52, 1, 43), repeat("e", 43));
    for (int row = 53; row <= 57; ++row) EXPECT_EQ(trimmedText(screen, row), "") << row;
    EXPECT_EQ(text(screen, 58), "PRESS <ANY KEY> TO CONTINUE..." + repeat(" ", 50));
    // The colours split the prompt as "PRESS <" (7), "ANY KEY" (7) and "> TO CONTINUE..." (16).
    EXPECT_EQ(colours(screen, 58, 1, 30), repeat("8", 7) + repeat("f", 7) + repeat("8", 16));
    EXPECT_EQ(screen.cursorRow(), 58) << "no line break after the prompt";
    EXPECT_EQ(screen.cursorColumn(), 31);
    EXPECT_EQ(trimmedText(screen, 46), "K-MAP FOR: Ab + cD") << "the map stays";
    EXPECT_EQ(blocks(run).size(), 7u);
    EXPECT_EQ(run.session.key.text, "z");
    EXPECT_TRUE(run.console.scriptEmpty());
}

TEST(MapCompletion, NothingPlottedStillCompletes) {
    MapRun run("EFG", fixedAt(4));
    // No empty polls come first: no letter of EFG is on a map of A to D, so nothing is plotted or
    // polled and the first key already belongs to the wait.
    run.console.addKeys({"q"});
    closeMap(run.session, run.draw());
    EXPECT_EQ(trimmedText(run.screen(), 52), "K A R N A U G H   M A P   C O M P L E T E D");
    EXPECT_EQ(run.session.lastExpression, "EFG");
    EXPECT_EQ(run.session.expression, "");
}

// The any-key wait swallows keys without a character and lowers codes 96 to
// 111 by 64: the grave accent to the blank, "o" to "/"; "_" just below and
// "p" just above the range stay.
TEST(MapCompletion, WaitIgnoresKeysWithoutACharacter) {
    struct Case {
        std::string key;
        int code;
    };
    const Case cases[] = {
        {"k", '+'}, {"a", '!'}, {"`", ' '}, {"_", '_'}, {"o", '/'},
        {"p", 'p'}, {"A", 'A'}, {"+", '+'}, {" ", ' '}, {std::string(1, KEY_ENTER), KEY_ENTER}};
    for (const Case& wait : cases) {
        SCOPED_TRACE(wait.key);
        MapRun run("Ab", fixedAt(4));
        // One term of two literals: 2 x 4 + 16 = 24 polls before the wait begins.
        run.console.addEmptyPolls(24);
        run.console.addKeys({scanKey(scan::UP), "", scanKey(scan::F1), scanKey(scan::OTHER), wait.key});
        closeMap(run.session, run.draw());
        // Only the code is lowered, the text stays as typed: "k" is 107, and 107 - 64 = 43 is the
        // plus sign.
        EXPECT_EQ(run.session.key.text, wait.key);
        EXPECT_EQ(run.session.key.code, wait.code);
        EXPECT_TRUE(run.console.scriptEmpty());
    }
}

// The sample on the default map, the whole screen at the any-key prompt.
TEST(MapCompletion, WholeScreenOfTheSampleOnTheDefaultMap) {
    MapRun run("Ab + cD");
    // A literal costs one poll per column even when its variable lies on the rows: b and D take 64
    // polls each although there are 32 rows. That gives 2 x 64 + 2048 for each of the two terms.
    run.console.addEmptyPolls(2 * (2 * 64 + 2048));
    run.console.addKeys({"x"});
    closeMap(run.session, run.draw());
    const test::ExpectedScreen expected = test::sampleMapScreen();
    for (int row = 1; row <= MAP_ROWS; ++row) {
        EXPECT_EQ(text(run.screen(), row), expected.text[row]) << "row " << row;
        EXPECT_EQ(colours(run.screen(), row), expected.colours[row]) << "row " << row;
    }
    // Each term fixes two variables and covers a quarter of the map, 512 cells; both together hold
    // in a sixteenth, 128 cells, which must not count twice: 896.
    EXPECT_EQ(paintedCells(run), 32 * 64 / 4 + 32 * 64 / 4 - 32 * 64 / 16);
}

}  // namespace
}  // namespace kmap
