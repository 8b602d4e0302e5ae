// The grid settings commands: their questions, where answers are echoed, and
// what each answer stores.
#include <gtest/gtest.h>

#include <string>

#include "menu/menu.h"
#include "session/session.h"
#include "tests/support/map_test_support.h"
#include "tests/support/screen_text.h"
#include "tests/support/scripted_console.h"

namespace kmap {
namespace {

using test::colours;
using test::text;
using test::trimmedText;

const std::string ENTER(1, KEY_ENTER);
// The blank at the end of each question counts towards the echo column: 52 characters put the
// answer at column 53, and the 62 of the size question put it at column 63.
const std::string TYPE_QUESTION = "ENTER GRID TYPE (0 = 0's & 1's, 1 = Upper & Lower): ";
const std::string SIZE_QUESTION = "ENTER GRID SIZE AS # OF VARIABLES (MAX=11, <CR>=AUTO SIZING): ";

// One run of a command. Each case builds a new one, so keys, screen text and settings do not carry
// over. The settings start with grid size 11 and the fixed flag 1, which the tests rely on when
// they check that a value was kept or cleared.
struct CommandRun {
    ScriptedConsole console;
    Settings settings;

    // The editing area as the editor leaves it: text in all four rows.
    CommandRun() {
        console.setColour(colour::YELLOW);
        console.moveCursor(21, 1);
        // 319 characters fill rows 21 to 23 and row 24 up to column 79. Any "x" that a command
        // fails to blank then shows up in the checks of those rows.
        console.writeText(std::string(319, 'x'));
    }
    // Types each answer followed by Enter.
    void answers(std::initializer_list<std::string> lines) {
        for (const std::string& line : lines) {
            console.type(line);
            console.addKeys({ENTER});
        }
    }
    const Screen& screen() const { return console.screen(); }
};

// The value before the command matters because an empty answer keeps it, while any other answer
// replaces it.
struct TypeCase {
    std::string answer;
    float before;
    float after;
};

TEST(GridTypeCommand, AnswersAreClampedAndFractionsKept) {
    // Only an empty answer keeps the old value; a single blank or "abc" reads as 0. Results are
    // limited to 0 to 1 without rounding, so "5" gives 1 and "0.5" stays 0.5. Reading stops at a
    // character that cannot belong to the number: "0.25x7" gives 0.25. Exponents too large for a
    // float still end at the nearer limit.
    const TypeCase cases[] = {
        {"", 0, 0},    {"", 0.5f, 0.5f}, {"", 1, 1},     {"abc", 1, 0},   {"5", 0, 1},
        {"-3", 1, 0},  {"0.5", 1, 0.5f}, {"0", 1, 0},    {"1", 0, 1},     {"12", 0, 1},
        {"1 1", 0, 1}, {" ", 1, 0},      {"1e99", 0, 1}, {"-1e99", 1, 0}, {"0.25x7", 1, 0.25f},
    };
    for (const TypeCase& c : cases) {
        SCOPED_TRACE("answer '" + c.answer + "'");
        CommandRun run;
        run.settings.gridType = c.before;
        run.answers({c.answer});
        gridTypeCommand(run.console, run.settings);
        EXPECT_EQ(run.settings.gridType, c.after);
        // All queued keys were used, so the command did not stop before reading the whole answer.
        EXPECT_TRUE(run.console.scriptEmpty());
        // The other settings are left alone.
        EXPECT_EQ(run.settings.gridSize, 11);
        EXPECT_EQ(run.settings.fixedFlag, 1);
    }
}

TEST(GridTypeCommand, AsksInLightBlueAndEchoesInWhiteFromColumn53) {
    CommandRun run;
    run.answers({"0.5"});
    gridTypeCommand(run.console, run.settings);
    const Screen& screen = run.screen();
    ASSERT_EQ(TYPE_QUESTION.size(), 52u);
    EXPECT_EQ(trimmedText(screen, 21), TYPE_QUESTION + "0.5");
    // Colours are compared as one hex digit per cell: 9 is light blue and f is white.
    EXPECT_EQ(colours(screen, 21, 1, 52), std::string(52, '9'));
    EXPECT_EQ(colours(screen, 21, 53, 55), "fff");
    for (int row = 22; row <= 24; ++row) EXPECT_EQ(trimmedText(screen, row), "") << row;
    EXPECT_EQ(screen.cursorRow(), 22);
    EXPECT_EQ(screen.cursorColumn(), 1);
}

struct SizeCase {
    std::string sizeAnswer;
    std::string fixedAnswer;  // not typed when the size comes out 0
    float size;
    float fixed;
};

TEST(GridSizeCommand, AnswersAreClampedAndFractionsKept) {
    // Unlike the type command, an empty size answer does not keep the old value but gives 0. Sizes
    // are limited to 0 to 11 and keep fractions, so "0.5" is not 0 and still leads to the fixed
    // question. Blanks inside a number are skipped: "1 1" reads as 11. The fixed answer is limited
    // to 0 to 1, and an empty one means 0.
    const SizeCase cases[] = {
        {"", "", 0, 0},        {"abc", "", 0, 0},    {"-3", "", 0, 0},      {"0", "", 0, 0},
        {"-1e99", "", 0, 0},   {"5", "1", 5, 1},     {"5", "", 5, 0},       {"5", "abc", 5, 0},
        {"5", "7", 5, 1},      {"5", "-3", 5, 0},    {"5", "0.5", 5, 0.5f}, {"0.5", "1", 0.5f, 1},
        {"12", "1", 11, 1},    {"11.5", "1", 11, 1}, {"1 1", "0", 11, 0},   {"1e99", "1e99", 11, 1},
        {"2.5", "1", 2.5f, 1}, {"1", "1", 1, 1},     {"11", "1", 11, 1},    {"4", " 1 ", 4, 1},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE("answers '" + c.sizeAnswer + "', '" + c.fixedAnswer + "'");
        CommandRun run;
        run.settings.gridType = 0.5f;
        // A size of 0 ends the command after one question. A second answer would stay in the queue
        // and fail the scriptEmpty check.
        if (c.size == 0) {
            run.answers({c.sizeAnswer});
        } else {
            run.answers({c.sizeAnswer, c.fixedAnswer});
        }
        gridSizeCommand(run.console, run.settings);
        EXPECT_EQ(run.settings.gridSize, c.size);
        EXPECT_EQ(run.settings.fixedFlag, c.fixed);
        EXPECT_EQ(run.settings.gridType, 0.5f);
        EXPECT_TRUE(run.console.scriptEmpty());
    }
}

// Automatic sizing clears the fixed flag and asks nothing more: a second
// question would wait for a key that the script does not have.
TEST(GridSizeCommand, AutomaticSizingAsksNoSecondQuestion) {
    CommandRun run;
    run.answers({""});
    gridSizeCommand(run.console, run.settings);
    // The flag starts at 1, so 0 here shows that the command itself cleared it.
    EXPECT_EQ(run.settings.fixedFlag, 0);
    const Screen& screen = run.screen();
    ASSERT_EQ(SIZE_QUESTION.size(), 62u);
    // The untrimmed row is compared: 62 characters of question and 18 blanks make all 80 columns,
    // so none of the old text is left and the empty answer has echoed nothing.
    EXPECT_EQ(text(screen, 21), SIZE_QUESTION + std::string(18, ' '));
    EXPECT_EQ(colours(screen, 21, 1, 62), std::string(62, '9'));
    for (int row = 22; row <= 24; ++row) EXPECT_EQ(trimmedText(screen, row), "") << row;
}

// An answer without digits means automatic sizing, so its echo stays in view.
TEST(GridSizeCommand, SizeAnswerIsEchoedInWhiteFromColumn63) {
    CommandRun run;
    run.answers({"abc"});
    gridSizeCommand(run.console, run.settings);
    const Screen& screen = run.screen();
    EXPECT_EQ(run.settings.gridSize, 0);
    EXPECT_EQ(trimmedText(screen, 21), SIZE_QUESTION + "abc");
    EXPECT_EQ(colours(screen, 21, 63, 65), "fff");
    EXPECT_EQ(screen.cursorRow(), 22);
    EXPECT_EQ(screen.cursorColumn(), 1);
}

struct FixedQuestionCase {
    std::string sizeAnswer;
    std::string question;
    int echoColumn;
};

TEST(GridSizeCommand, FixedQuestionAndItsEchoColumn) {
    // The question shows the size after limiting, so "12" appears as 11. Its length depends on the
    // digits shown: one digit gives 44 characters and an echo at column 45, "10" moves the echo to
    // 46 and "2.5" to 47.
    const FixedQuestionCase cases[] = {
        {"1", "SIZE = 1 VARIABLES. SET FIXED? (0=No 1=Yes) ", 45},
        {"5", "SIZE = 5 VARIABLES. SET FIXED? (0=No 1=Yes) ", 45},
        {"9", "SIZE = 9 VARIABLES. SET FIXED? (0=No 1=Yes) ", 45},
        {"10", "SIZE = 10 VARIABLES. SET FIXED? (0=No 1=Yes) ", 46},
        {"11", "SIZE = 11 VARIABLES. SET FIXED? (0=No 1=Yes) ", 46},
        {"12", "SIZE = 11 VARIABLES. SET FIXED? (0=No 1=Yes) ", 46},
        {"2.5", "SIZE = 2.5 VARIABLES. SET FIXED? (0=No 1=Yes) ", 47},
    };
    for (const FixedQuestionCase& c : cases) {
        SCOPED_TRACE(c.sizeAnswer);
        CommandRun run;
        run.answers({c.sizeAnswer, "1"});
        gridSizeCommand(run.console, run.settings);
        const Screen& screen = run.screen();
        const int width = static_cast<int>(c.question.size());
        // Checks the table itself before the screen: the echo starts right after the question's
        // final blank.
        ASSERT_EQ(width + 1, c.echoColumn);
        EXPECT_EQ(trimmedText(screen, 21), c.question + "1");
        EXPECT_EQ(colours(screen, 21, 1, width), std::string(width, '9'));
        EXPECT_EQ(colours(screen, 21, c.echoColumn, c.echoColumn), "f");
        // The size question's blanking emptied rows 22 to 24.
        for (int row = 22; row <= 24; ++row) EXPECT_EQ(trimmedText(screen, row), "") << row;
    }
}

// Only row 21 is blanked before the fixed question, so a size answer that
// wrapped past it stays visible below.
TEST(GridSizeCommand, LongSizeAnswerStaysVisibleBelowTheFixedQuestion) {
    // The leading zeros keep the value at 4 while making the answer 31 characters long, 18 of
    // which fit on row 21.
    const std::string answer = std::string(30, '0') + "4";  // columns 63 to 80, then 13 on row 22
    CommandRun run;
    run.answers({answer, "0"});
    gridSizeCommand(run.console, run.settings);
    const Screen& screen = run.screen();
    EXPECT_EQ(run.settings.gridSize, 4);
    EXPECT_EQ(run.settings.fixedFlag, 0);
    EXPECT_EQ(trimmedText(screen, 21), "SIZE = 4 VARIABLES. SET FIXED? (0=No 1=Yes) 0");
    // Skipping the 18 characters of row 21 leaves twelve zeros and the "4".
    EXPECT_EQ(trimmedText(screen, 22), answer.substr(18));
    EXPECT_EQ(colours(screen, 22, 1, 13), std::string(13, 'f'));
}

}  // namespace
}  // namespace kmap
