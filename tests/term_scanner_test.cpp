/*
 * Checks how an expression is split into terms and how each term is read, shown and counted,
 * mostly on a map fixed at A to D. Whole scans are judged by what remains on the screen, the
 * number of polls and the painted cells. To look at a single term, a test places an Escape at that
 * term's first poll, which freezes the term state before the scanner clears it. The remaining
 * tests check the rows, colours and wrapping of the expression and term lines.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/support/map_test_support.h"
#include "tests/support/screen_text.h"

namespace kmap {
namespace {

using test::colours;
using test::fixedAt;
using test::MapRun;
using test::paintedCells;
using test::repeat;
using test::text;
using test::trimmedText;

// Whole scans on a map fixed at A to D: what the last shown term and the
// status row read, and how many polls the plotted terms took. Each plotted
// term polls once per literal variable and column (4) and once per cell (16).
struct ScanCase {
    const char* expression;
    const char* lastShown;  // row 52
    const char* status;     // row 58
    std::size_t polls;
    int painted;
};

// Aa contradicts itself: it is shown, but takes no polls and paints nothing, so the status stays
// at compiling. A++B skips the empty term and paints 8 + 8 - 4 = 12 cells. A letter outside the
// map stays in the shown text after a literal (AE) but is dropped before the first one (EA), and a
// term of only such letters is not shown.
const ScanCase SCAN_CASES[] = {
    {"Ab + cD", "WORKING ON: cD", "NOW PLOTTING...", 2 * (8 + 16), 7},
    {"ABA", "WORKING ON: ABA", "NOW PLOTTING...", 8 + 16, 4},
    {"Ab+aB+Aa", "WORKING ON: Aa", "NOW COMPILING...", 2 * (8 + 16), 8},
    {"+AB", "WORKING ON: AB", "NOW PLOTTING...", 8 + 16, 4},
    {"AB+", "WORKING ON: AB", "NOW PLOTTING...", 8 + 16, 4},
    {"A++B", "WORKING ON: B", "NOW PLOTTING...", 2 * (4 + 16), 12},
    {"AE", "WORKING ON: AE", "NOW PLOTTING...", 4 + 16, 8},
    {"EA", "WORKING ON: A", "NOW PLOTTING...", 4 + 16, 8},
    {"A + E", "WORKING ON: A", "NOW PLOTTING...", 4 + 16, 8},
    {"EFG + hij + E", "", "", 0, 0},
    {"  +  + ", "", "", 0, 0},
};

TEST(TermScanner, WholeScansOnAFourVariableMap) {
    for (const ScanCase& scan : SCAN_CASES) {
        SCOPED_TRACE(scan.expression);
        MapRun run(scan.expression, fixedAt(4));
        EXPECT_EQ(run.draw(), MapOutcome::Completed);
        EXPECT_EQ(trimmedText(run.screen(), 52), scan.lastShown);
        EXPECT_EQ(trimmedText(run.screen(), 58), scan.status);
        EXPECT_EQ(run.console.polls(), scan.polls);
        EXPECT_EQ(paintedCells(run), scan.painted);
        EXPECT_TRUE(run.work.term.text.empty()) << "the state is cleared after the last term";
        EXPECT_EQ(run.work.term.literalCount, 0);
        // The expected value is 1 even for the scans that plot no term.
        EXPECT_EQ(run.work.term.textEnded, 1);
    }
}

// Escape at a term's first poll stops the scan with that term in the state
// and on the screen, so each term can be inspected as it was read.
struct TermCase {
    const char* expression;
    std::size_t escapePoll;
    const char* shown;
    int literalCount;
    const char* trueFlags;  // entries 0 to 3
    const char* complementFlags;
};

// Poll 25 is the first of the second plotted term, as a term of two literals takes 24. Terms
// without polls do not shift the numbers: Bb is passed over, so poll 1 already belongs to cA, and
// cd after Aa starts at 2 x 24 + 1 = 49. Repeated letters stay in the text but count once: aaBcB
// has three literals.
const TermCase TERM_CASES[] = {
    {"Ab + cD", 1, "Ab", 2, "1000", "0100"},
    {"Ab + cD", 25, "cD", 2, "0001", "0010"},
    {"ABA", 1, "ABA", 2, "1100", "0000"},
    {"aaBcB", 1, "aaBcB", 3, "0100", "1010"},
    {"Bb + cA", 1, "cA", 2, "1000", "0010"},
    {"Ab+aB+Aa+cd", 25, "aB", 2, "0100", "1000"},
    {"Ab+aB+Aa+cd", 49, "cd", 2, "0000", "0011"},
    {"AE", 1, "AE", 1, "1000", "0000"},
    {"EA", 1, "A", 1, "1000", "0000"},
    {"E Fa G b", 1, "aGb", 2, "0000", "1100"},
    {"+ + dC", 1, "dC", 2, "0010", "0001"},
};

std::string flagDigits(const std::array<int, MAX_VARIABLES + 1>& flags) {
    std::string out;
    // The array has room for more variables than this map uses; entries 0 to 3 stand for A to D.
    for (int j = 0; j < 4; ++j) out += static_cast<char>('0' + flags[j]);
    return out;
}

TEST(TermScanner, EachTermAsReadAndShown) {
    for (const TermCase& termCase : TERM_CASES) {
        SCOPED_TRACE(std::string(termCase.expression) + " @" + std::to_string(termCase.escapePoll));
        MapRun run(termCase.expression, fixedAt(4));
        run.escapeAtPoll(termCase.escapePoll);
        EXPECT_EQ(run.draw(), MapOutcome::Aborted);
        const TermState& term = run.work.term;
        EXPECT_EQ(term.text, termCase.shown);
        EXPECT_EQ(term.literalCount, termCase.literalCount);
        EXPECT_EQ(flagDigits(term.trueFlags), termCase.trueFlags);
        EXPECT_EQ(flagDigits(term.complementFlags), termCase.complementFlags);
        EXPECT_EQ(trimmedText(run.screen(), 52), std::string("WORKING ON: ") + termCase.shown);
        // The first poll belongs to the counting stage, so the status has not yet changed to
        // plotting.
        EXPECT_EQ(trimmedText(run.screen(), 58), "NOW COMPILING...");
    }
}

TEST(TermScanner, RowsAndColoursOfTheShownTerm) {
    MapRun run("Ab+aB+Aa", fixedAt(4));
    run.draw();
    const Screen& screen = run.screen();
    EXPECT_EQ(trimmedText(screen, 52), "WORKING ON: Aa");
    // The label "WORKING ON: " fills 12 cells, and the two letters of the term follow in their own
    // colour.
    EXPECT_EQ(colours(screen, 52, 1, 14), repeat("6", 12) + "ee");
    EXPECT_EQ(colours(screen, 58, 1, 16), repeat("2", 16));
    for (int row = 53; row <= 57; ++row) EXPECT_EQ(text(screen, row), repeat(" ", 80)) << row;
    EXPECT_EQ(screen.cursorRow(), 59) << "the status line ends with a line break";
    EXPECT_EQ(screen.cursorColumn(), 1);
}

TEST(TermScanner, LongerTermBlanksTheWholeTermArea) {
    // A first term long enough to run onto row 53, then a short one.
    const std::string first = repeat("AB", 40);
    // The label takes 12 columns, so 68 of the 80 letters fit on row 52 and 12 run onto row 53.
    // Those must be gone once c is shown.
    MapRun run(first + "+c", fixedAt(4));
    run.draw();
    EXPECT_EQ(trimmedText(run.screen(), 52), "WORKING ON: c");
    EXPECT_EQ(text(run.screen(), 53), repeat(" ", 80));
}

TEST(TermScanner, ExpressionLineKeepsBlanksAndColours) {
    MapRun run("Ab + cD", fixedAt(4));
    run.draw();
    const Screen& screen = run.screen();
    EXPECT_EQ(trimmedText(screen, 46), "K-MAP FOR: Ab + cD");
    // The label takes 11 cells and the expression 7, its blanks included; the term line, by
    // contrast, shows terms without blanks.
    EXPECT_EQ(colours(screen, 46, 1, 18), repeat("9", 11) + repeat("f", 7));
}

TEST(TermScanner, LongExpressionWrapsOverRows46To50) {
    std::string expression;
    // Repeats a pattern of 24 characters, the eleven letters in both cases, a plus and a blank,
    // until the expression has its greatest length.
    for (int i = 0; static_cast<int>(expression.size()) < MAX_EXPRESSION_LENGTH; ++i) {
        expression += static_cast<char>("ABCDEFGHIJKabcdefghijk+ "[i % 24]);
    }
    MapRun run(expression);
    run.draw();
    const Screen& screen = run.screen();
    // Row 46 has 80 - 11 = 69 columns left beside the label. Rows 47 to 49 take 80 characters
    // each, so row 50 starts at index 69 + 240 = 309.
    EXPECT_EQ(text(screen, 46), "K-MAP FOR: " + expression.substr(0, 69));
    for (int row = 47; row <= 49; ++row) {
        EXPECT_EQ(text(screen, row), expression.substr(69 + 80 * (row - 47), 80)) << row;
        EXPECT_EQ(colours(screen, row), repeat("f", 80)) << row;
    }
    // The last ten characters end the expression, and the rest of the row has to be blank.
    EXPECT_EQ(text(screen, 50, 1, 10), expression.substr(309));
    EXPECT_EQ(text(screen, 50, 11, 80), repeat(" ", 70));
    EXPECT_EQ(text(screen, 51), repeat(" ", 80));
    EXPECT_EQ(screen.scrolls(), 0);
}

TEST(TermScanner, LettersOutsideTheMapPaintNothing) {
    MapRun run("EFG + hij", fixedAt(4));
    EXPECT_EQ(run.draw(), MapOutcome::Completed);
    EXPECT_EQ(trimmedText(run.screen(), 46), "K-MAP FOR: EFG + hij");
    // Neither a term line on row 52 nor a status on row 58 may appear, since no term has a letter
    // of the map.
    for (int row = 47; row <= 58; ++row) EXPECT_EQ(trimmedText(run.screen(), row), "") << row;
    EXPECT_EQ(paintedCells(run), 0);
}

}  // namespace
}  // namespace kmap
