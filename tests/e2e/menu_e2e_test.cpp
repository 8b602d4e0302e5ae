// The menu as the user sees it: the real program in a pseudo-terminal of
// 80 x 60, read back through a terminal emulator.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "program_fixture.h"
#include "pty_terminal.h"
#include "terminal_checks.h"

namespace kmap::e2e {
namespace {

// Counts copies, not bytes: 75 times "═" is 75 cells on the screen but 225 bytes of UTF-8.
std::string repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

// The glyphs of the spinner's frames.
bool isSpinner(const std::string& cell) {
    // A space is one of the frames, so a blank cell passes as well.
    return cell == " " || cell == "░" || cell == "▒" || cell == "▓" || cell == "█";
}

// Each test gets a fresh program, started by the base fixture and already showing its menu. The
// helpers read the screen as last updated; only the waiting calls on `term` bring in new output.
class MenuE2e : public ProgramE2e {
protected:
    // The first `count` cells of a row as text.
    std::string cells(int row, int count) const {
        std::string out;
        for (int column = 1; column <= count; ++column) out += term->cellText(row, column);
        return out;
    }
    // Waits until the editing area begins with `text` followed by the spinner's cell.
    bool waitForExpression(const std::string& text) {
        // The byte length doubles as the number of cells, so `text` must be ASCII and fit in row
        // 21.
        const int length = static_cast<int>(text.size());
        // The cell after the text may show any spinner frame. Ruling out "A" there keeps a doubled
        // "AA" from passing as "A".
        return term->waitFor(
            [&] { return cells(21, length) == text && term->cellText(21, length + 1) != "A"; });
    }
    int fg(int row, int column) const { return term->foreground(row, column).index; }
};

TEST_F(MenuE2e, StartUpMenuGlyphsAndColours) {
    // The frame is 1 + 75 + 1 = 77 cells wide. rowText drops trailing blanks, so the rows compare
    // without padding up to column 80.
    EXPECT_EQ(term->rowText(1), "╔" + repeat("═", 75) + "╗");
    EXPECT_EQ(term->rowText(2),
              "║ VORTELLIQUANDRAGRAPHON - Version 1.11  Karnaugh map plotter    - March 93 ║");
    EXPECT_EQ(term->rowText(3), "╚" + repeat("═", 75) + "╝");
    EXPECT_EQ(term->rowText(11), repeat("─", 66));
    EXPECT_EQ(term->rowText(12), "Sample expression: ABcDefgHIjkL + AbCd + EFgh + IjKl + Hi + J + F");
    EXPECT_EQ(term->rowText(15), "LAST EXPR: NONE");
    EXPECT_EQ(term->rowText(16), "GRID TYPE: Upper & Lower");
    EXPECT_EQ(term->rowText(17), "GRID SIZE: 11 VARIABLES - FIXED");
    EXPECT_EQ(term->rowText(19),
              "ENTER EXPRESSION (COMMANDS: 1=USE LAST, 2=SET TYPE, 3=SET SIZE, <ESC>=QUIT)");

    struct ColourAt {
        int row, column, pc;
    };
    // Only cells with a glyph: the terminal keeps no foreground for a blank.
    const ColourAt colours[] = {
        {1, 1, 9},   {2, 1, 9},    {2, 3, 14},   {2, 42, 15}, {2, 66, 7},  {2, 77, 9},  {5, 1, 4},
        {5, 19, 12}, {6, 24, 12},  {8, 1, 6},    {8, 19, 14}, {11, 1, 2},  {12, 1, 10}, {12, 20, 15},
        {15, 1, 9},  {15, 12, 15}, {17, 12, 15}, {19, 1, 7},  {19, 18, 8},
    };
    // The colours are listed as PC numbers and go through PC_TO_ANSI, because the emulator reports
    // ANSI palette indexes.
    for (const ColourAt& c : colours) {
        EXPECT_EQ(fg(c.row, c.column), PC_TO_ANSI[c.pc]) << c.row << "," << c.column;
        EXPECT_EQ(term->background(c.row, c.column).index, 0) << c.row << "," << c.column;
    }
}

TEST_F(MenuE2e, TypingAndEditingAnExpression) {
    // The second "A" repeats the letter before it and is dropped, so three keys leave "AB".
    term->send("AAB");
    ASSERT_TRUE(waitForExpression("AB")) << term->rowText(21);
    EXPECT_EQ(fg(21, 1), PC_TO_ANSI[14]);
    term->send(keys::BACKSPACE);
    ASSERT_TRUE(waitForExpression("A")) << term->rowText(21);
    // "=" is shown as "+", so "c=d" after "A" gives "Ac+d".
    term->send("c=d");
    ASSERT_TRUE(waitForExpression("Ac+d")) << term->rowText(21);
    term->send("X");  // refused with a beep
    EXPECT_TRUE(term->waitFor([&] { return term->bells() == 1; }));
    EXPECT_EQ(cells(21, 4), "Ac+d");
}

TEST_F(MenuE2e, ArrowAndFunctionKeysDoNothing) {
    term->send("A");
    ASSERT_TRUE(waitForExpression("A"));
    for (const std::string_view key : {keys::UP, keys::DOWN, keys::LEFT, keys::RIGHT, keys::PAGE_UP}) {
        term->send(key);
    }
    term->send("\x1bOP");  // F1
    term->send("A");       // still a repeat: no key in between redrew the line
    // Nothing on the screen should change, so there is no state to wait for; a fixed time gives a
    // wrong reaction the chance to show.
    term->pump(std::chrono::milliseconds(300));
    EXPECT_EQ(cells(21, 1), "A");
    EXPECT_TRUE(isSpinner(term->cellText(21, 2))) << term->rowText(21);
    // An accepted letter proves that the program still reads keys after the ignored ones.
    term->send("b");
    ASSERT_TRUE(waitForExpression("Ab")) << term->rowText(21);
    EXPECT_EQ(term->bells(), 0);
    EXPECT_TRUE(term->screenContains("ENTER EXPRESSION"));
}

TEST_F(MenuE2e, GridTypeCommandUpdatesTheMenuAndKeepsTheExpression) {
    term->send("Ab");
    ASSERT_TRUE(waitForExpression("Ab"));
    term->send("2");
    ASSERT_TRUE(term->waitForText("ENTER GRID TYPE (0 = 0's & 1's, 1 = Upper & Lower):"));
    // The question replaces the expression in row 21. It is 51 characters long and a space
    // follows, so the answer is typed into column 53.
    EXPECT_EQ(fg(21, 1), PC_TO_ANSI[9]);
    term->send("0");
    ASSERT_TRUE(term->waitFor([&] { return term->cellText(21, 53) == "0"; }));
    EXPECT_EQ(fg(21, 53), PC_TO_ANSI[15]);
    term->send(keys::ENTER);
    ASSERT_TRUE(term->waitForText("GRID TYPE: 0's & 1's")) << term->rowText(16);
    // The expression must come back to row 21, where the question stood.
    ASSERT_TRUE(waitForExpression("Ab")) << term->rowText(21);
}

TEST_F(MenuE2e, EscapeEndsWithStatusZeroAndLeavesTheMenu) {
    term->send("aB");
    ASSERT_TRUE(waitForExpression("aB"));
    term->send(keys::ESCAPE);
    const auto status = term->waitForExit();
    // The checks below dereference the status, so the test has to stop here when the program is
    // still running.
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(status->exited);
    EXPECT_EQ(status->code, 0);
    // The emulator belongs to the test, so its last screen can still be read after the program has
    // ended.
    EXPECT_EQ(term->rowText(19),
              "ENTER EXPRESSION (COMMANDS: 1=USE LAST, 2=SET TYPE, 3=SET SIZE, <ESC>=QUIT)");
    EXPECT_EQ(cells(21, 2), "aB");
    EXPECT_EQ(term->rowText(1), "╔" + repeat("═", 75) + "╗");
}

}  // namespace
}  // namespace kmap::e2e
