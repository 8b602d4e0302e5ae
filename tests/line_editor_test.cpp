// The expression line editor, run in-process: the dispatch rules, the
// previous-key rule, the limit, the redraws and the spinner.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "console/numbers.h"
#include "menu/menu.h"
#include "session/session.h"
#include "tests/support/map_test_support.h"
#include "tests/support/screen_text.h"
#include "tests/support/scripted_console.h"
#include "tests/support/spinner_cells.h"

namespace kmap {
namespace {

using test::colours;
using test::repeat;
using test::text;

const std::string ESCAPE(1, KEY_ESCAPE);
const std::string ENTER(1, KEY_ENTER);
const std::string BACKSPACE(1, KEY_BACKSPACE);

// The spinner cell for a phase.
Cell spinnerCell(float phase) { return test::SPINNER_CELLS[toWhole(std::floor(phase))]; }

struct EditorRun {
    ScriptedConsole console;
    Session session{console};

    void keys(const std::vector<std::string>& script) {
        for (const std::string& key : script) console.addKeys({key});
    }
    // Runs the editor on the script so far, ended by Escape.
    void runToEscape() {
        console.addKeys({ESCAPE});
        EXPECT_THROW(runLineEditor(session), ProgramEnded);
        EXPECT_TRUE(console.ended());
    }
    const Screen& screen() const { return console.screen(); }
};

// The 320 cells of rows 21 to 24 as one text.
std::string editingArea(const Screen& screen) {
    std::string area;
    for (int row = 21; row <= 24; ++row) area += screen.rowText(row);
    return area;
}

struct TypingCase {
    const char* name;
    std::vector<std::string> keys;
    std::string expression;
    int beeps;
};

TEST(LineEditor, TypingRules) {
    const TypingCase cases[] = {
        {"a repeat is swallowed", {"A", "A"}, "A", 0},
        {"another key lets it in again", {"A", "B", "A"}, "ABA", 0},
        {"Backspace redraws, so A follows A", {"A", "B", BACKSPACE, "A"}, "AA", 0},
        {"held Backspace keeps erasing", {"A", "B", "C", BACKSPACE, BACKSPACE, BACKSPACE}, "", 0},
        {"Backspace on empty", {BACKSPACE, BACKSPACE, "a"}, "a", 0},
        {"a refused key keeps the previous key", {"A", "X", "A"}, "A", 1},
        {"a refused key beeps each time", {"A", "0", "0"}, "A", 2},
        {"an empty poll changes nothing", {"A", "", "", "A", "b"}, "Ab", 0},
        {"= is taken as +", {"A", "="}, "A+", 0},
        {"= after an appended +", {"+", "="}, "+", 0},
        {"+ after an appended =", {"=", "+"}, "+", 0},
        {"blank and all letters", {"A", " ", "k", "K", "a"}, "A kKa", 0},
        {"Enter on empty redraws", {ENTER, "A"}, "A", 0},
        {"digits and letters past K beep",
         {"0", "4", "5", "6", "7", "8", "9", "L", "Z", "l", "z", "*", "-", "\t"},
         "",
         14},
        {"a high character beeps", {std::string(1, static_cast<char>(200))}, "", 1},
    };
    for (const TypingCase& c : cases) {
        SCOPED_TRACE(c.name);
        EditorRun run;
        run.keys(c.keys);
        run.runToEscape();
        EXPECT_EQ(run.session.expression, c.expression);
        EXPECT_EQ(run.console.beeps(), c.beeps);
    }
}

TEST(LineEditor, ShowsTheExpressionInYellowWithTheSpinnerAfterIt) {
    EditorRun run;
    run.console.type("AbC");
    run.runToEscape();
    const Screen& screen = run.screen();
    EXPECT_EQ(text(screen, 21, 1, 3), "AbC");
    EXPECT_EQ(colours(screen, 21, 1, 3), "eee");
    // Five polls: the spinner is still on frame 0 (colour 0, code 0).
    EXPECT_EQ(screen.cell(21, 4), (Cell{0, 0, 0}));
    EXPECT_EQ(editingArea(screen).substr(4), std::string(316, ' '));
    // quit's empty line moved the cursor to the next row.
    EXPECT_EQ(screen.cursorRow(), 22);
    EXPECT_EQ(screen.cursorColumn(), 1);
}

TEST(LineEditor, FunctionAndCursorKeysDoNothing) {
    const std::vector<std::string> silent = {
        scanKey(scan::UP),   scanKey(scan::DOWN),  scanKey(scan::LEFT),   scanKey(scan::RIGHT),
        scanKey(scan::HOME), scanKey(scan::END),   scanKey(scan::DELETE), scanKey(scan::F1),
        scanKey(scan::F12),  scanKey(scan::OTHER), scanKey(scan::INSERT), scanKey(scan::PAGE_UP)};
    EditorRun run;
    run.keys({"A"});
    run.keys(silent);
    run.keys({"A", "B"});  // still a repeat of A: nothing caused a redraw
    run.runToEscape();
    EXPECT_EQ(run.session.expression, "AB");
    EXPECT_EQ(run.console.beeps(), 0);
    EXPECT_EQ(run.console.waits(), 0u);  // polls that found a key never wait
}

// A paste is text: it types the expression's characters by the typing rules
// and drops everything else, commands among it, with one beep a paste.
TEST(LineEditor, PastesTypeOnlyExpressionCharacters) {
    const struct {
        const char* name;
        std::vector<std::pair<bool, std::string>> input;  // pasted?, its keys
        std::string expression;
        int beeps;
    } cases[] = {
        {"digits are dropped, not commands", {{true, "C2D3a1"}}, "CDa", 1},
        {"one beep for a whole paste", {{true, "A0B9c*d"}}, "ABcd", 1},
        {"a beep for each paste", {{true, "A0"}, {true, "B9"}}, "AB", 2},
        {"typed keys still beep each", {{true, "A0"}, {false, "00"}}, "A", 3},
        {"= is taken as +", {{true, "A=b"}}, "A+b", 0},
        {"the repeat rule holds", {{true, "AAb"}}, "Ab", 0},
        {"after a paste, a typed 1 recalls", {{true, "Ab2"}, {false, "1"}}, "kK", 1},
        {"past the limit, one beep", {{true, repeat("Ab", 170)}}, repeat("Ab", 159) + "A", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EditorRun run;
        run.session.lastExpression = "kK";
        for (const auto& [pasted, keys] : c.input) {
            if (pasted) {
                run.console.paste(keys);
            } else {
                run.console.type(keys);
            }
        }
        run.runToEscape();
        EXPECT_EQ(run.session.expression, c.expression);
        EXPECT_EQ(run.console.beeps(), c.beeps);
        EXPECT_EQ(run.session.settings.gridType, 1.0f) << "a pasted 2 asked for the grid type";
    }
}

// A settings question takes a pasted answer as typed.
TEST(LineEditor, SettingsQuestionTakesAPastedAnswer) {
    EditorRun run;
    run.console.type("3");
    run.console.paste("4");
    run.console.addKeys({ENTER});
    run.console.paste("1");
    run.console.addKeys({ENTER});
    EXPECT_EQ(runLineEditor(run.session), EditorResult::SettingsChanged);
    EXPECT_EQ(run.session.settings.gridSize, 4.0f);
    EXPECT_EQ(run.session.settings.fixedFlag, 1.0f);
    EXPECT_EQ(run.console.beeps(), 0);
}

// Only a poll that found nothing is followed by the console's short wait.
TEST(LineEditor, WaitsOnlyAfterAnEmptyPoll) {
    EditorRun run;
    run.keys({"", "", "A", "X", "A", "", scanKey(scan::UP), ""});
    run.runToEscape();
    EXPECT_EQ(run.console.polls(), 9u);
    EXPECT_EQ(run.console.waits(), 4u);
}

TEST(LineEditor, FullExpressionRefusesNewKeysButNotRepeats) {
    EditorRun run;
    run.session.expression = repeat("AbC+ ", 63) + "abc";  // 318 characters
    run.keys({"K", "K", "d", "=", BACKSPACE, "d", "d", "e"});
    run.runToEscape();
    const std::string full = repeat("AbC+ ", 63) + "abcd";
    ASSERT_EQ(full.size(), 319u);
    EXPECT_EQ(run.session.expression, full);
    // K fills it; K again is silent; d and = beep; Backspace and d refill it;
    // d again is silent; e beeps.
    EXPECT_EQ(run.console.beeps(), 3);
    const Screen& screen = run.screen();
    EXPECT_EQ(editingArea(screen).substr(0, 319), full);
    EXPECT_EQ(screen.scrolls(), 0);
    EXPECT_EQ(screen.clampedMoves(), 0);
    EXPECT_EQ(text(screen, 25), std::string(80, ' '));
    // The spinner stands in the last cell of the area, in its frame's colour.
    EXPECT_EQ(screen.cell(24, 80), spinnerCell(run.session.spinnerPhase));
}

struct RecallCase {
    const char* name;
    std::string last;
    std::vector<std::string> keys;
    std::string expression;
};

TEST(LineEditor, OneRecallsTheLastExpression) {
    const RecallCase cases[] = {
        {"replaces typed text", "AbC + d", {"E", "f", "1"}, "AbC + d"},
        {"an empty last expression empties it", "", {"A", "B", "1"}, ""},
        {"twice in a row", "Ab", {"1", "1"}, "Ab"},
        {"then editing goes on", "Ab", {"1", "b", BACKSPACE, BACKSPACE, "c"}, "Ac"},
    };
    for (const RecallCase& c : cases) {
        SCOPED_TRACE(c.name);
        EditorRun run;
        run.session.lastExpression = c.last;
        run.keys(c.keys);
        run.runToEscape();
        EXPECT_EQ(run.session.expression, c.expression);
        EXPECT_EQ(run.console.beeps(), 0);
    }
}

struct CommandCase {
    std::vector<std::string> keys;
    EditorResult result;
};

// "2" and "3" end the editor through their command; Enter with an expression
// submits it. None of them touches the expression.
TEST(LineEditor, CommandsLeaveTheExpression) {
    const CommandCase cases[] = {
        {{"2", ENTER}, EditorResult::SettingsChanged},
        {{"2", "0", ENTER}, EditorResult::SettingsChanged},
        {{"3", ENTER}, EditorResult::SettingsChanged},
        {{"3", "4", ENTER, "1", ENTER}, EditorResult::SettingsChanged},
        {{ENTER}, EditorResult::SubmitMap},
    };
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(c.keys.front());
        EditorRun run;
        run.session.expression = "AB + c";
        run.keys(c.keys);
        EXPECT_EQ(runLineEditor(run.session), c.result);
        EXPECT_EQ(run.session.expression, "AB + c");
        EXPECT_TRUE(run.console.scriptEmpty());
        EXPECT_EQ(run.console.beeps(), 0);
    }
}

// Backspace blanks the whole area before the shorter expression is drawn.
TEST(LineEditor, NothingStaleAfterBackspace) {
    EditorRun run;
    run.session.lastExpression = repeat("AbCdEfGhIjK+", 20);  // 240 characters, three rows
    run.keys({"1", BACKSPACE});
    run.console.addEmptyPolls(200);  // the spinner moves on to a visible frame
    run.keys({BACKSPACE});
    run.runToEscape();
    const std::string area = editingArea(run.screen());
    EXPECT_EQ(area.substr(0, 238), run.session.lastExpression.substr(0, 238));
    EXPECT_EQ(area.substr(239), std::string(81, ' '));
    for (int index = 239; index < 320; ++index) {
        ASSERT_EQ(run.screen().cell(21 + index / 80, 1 + index % 80).foreground, colour::LIGHT_GREY) << index;
    }
}

// A console that answers every poll with no key, a scripted key at chosen
// polls, and records the spinner cell (21, 1) and the phase at each poll.
class SpinnerWatch final : public Console {
public:
    const Session* session = nullptr;
    std::deque<std::pair<std::size_t, std::string>> keysAt;  // poll number, key
    std::size_t lastPoll = 0;
    std::vector<Cell> cells;
    std::vector<float> phases;

    std::string pollKey() override {
        const std::size_t poll = cells.size() + 1;
        cells.push_back(screen().cell(21, 1));
        phases.push_back(session->spinnerPhase);
        if (poll >= lastPoll) return std::string(1, KEY_ESCAPE);
        if (!keysAt.empty() && keysAt.front().first == poll) {
            std::string key = keysAt.front().second;
            keysAt.pop_front();
            return key;
        }
        return {};
    }
    void waitForKey() override {}
    void beep() override {}
    [[noreturn]] void endProgram() override { throw ProgramEnded{}; }
};

// Runs of equal frames as (frame, polls).
std::vector<std::pair<int, int>> frameRuns(const std::vector<float>& phases) {
    std::vector<std::pair<int, int>> runs;
    for (const float phase : phases) {
        const int frame = toWhole(std::floor(phase));
        if (runs.empty() || runs.back().first != frame) runs.emplace_back(frame, 0);
        ++runs.back().second;
    }
    return runs;
}

TEST(LineEditor, SpinnerFrameSequence) {
    SpinnerWatch watch;
    Session session(watch);
    watch.session = &session;
    watch.lastPoll = 4000;
    EXPECT_THROW(runLineEditor(session), ProgramEnded);
    const auto runs = frameRuns(watch.phases);
    ASSERT_GT(runs.size(), 45u);
    // Frame 0 until the phase first reaches 1, then 1 to 10 over and over;
    // the single-precision steps make the first frame 1 short and frame 4 long.
    EXPECT_EQ(runs[0], std::make_pair(0, 80));
    EXPECT_EQ(runs[1], std::make_pair(1, 79));
    const int cycleLengths[] = {80, 80, 80, 81, 80, 80, 80, 80, 80, 80};
    for (std::size_t i = 2; i + 1 < runs.size(); ++i) {
        SCOPED_TRACE(i);
        const int frame = static_cast<int>((i - 1) % 10) + 1;
        EXPECT_EQ(runs[i].first, frame);
        EXPECT_EQ(runs[i].second, cycleLengths[frame - 1]);
    }
    // Each poll shows the frame of the phase it computed: the cell seen at a
    // poll was drawn with the phase recorded there.
    for (std::size_t poll = 0; poll < watch.cells.size(); ++poll) {
        ASSERT_EQ(watch.cells[poll], spinnerCell(watch.phases[poll])) << poll;
    }
}

// The phase goes on where it stopped when the editor starts again.
TEST(LineEditor, SpinnerPhaseSurvivesASettingsCommand) {
    SpinnerWatch watch;
    Session session(watch);
    watch.session = &session;
    watch.keysAt = {{500, "2"}, {501, ENTER}};  // poll 501 is the answer's
    watch.lastPoll = 1000;
    EXPECT_EQ(runLineEditor(session), EditorResult::SettingsChanged);
    const float stopped = session.spinnerPhase;
    EXPECT_EQ(stopped, watch.phases[499]);
    EXPECT_THROW(runLineEditor(session), ProgramEnded);
    EXPECT_EQ(watch.phases[501], stopped + 0.0125f);

    // Without the answer's poll the two runs show the frames of one unbroken run.
    std::vector<float> editorPhases = watch.phases;
    editorPhases.erase(editorPhases.begin() + 500);
    SpinnerWatch unbroken;
    Session other(unbroken);
    unbroken.session = &other;
    unbroken.lastPoll = 999;
    EXPECT_THROW(runLineEditor(other), ProgramEnded);
    EXPECT_EQ(editorPhases, unbroken.phases);
}

}  // namespace
}  // namespace kmap
