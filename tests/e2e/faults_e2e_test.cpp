// The program when things go wrong around it: the window resized over and
// over during a map, the terminal closed under it, Ctrl-Z and resume, and a
// slow terminal whose writes are cut short by signals.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "map_screen_check.h"
#include "process_info.h"
#include "pty_terminal.h"

namespace kmap::e2e {
namespace {

constexpr std::string_view CTRL_Z = "\x1a";
constexpr std::string_view FRAME_BEGIN = "\x1b[?2026h";  // synchronized output: a frame starts
constexpr std::string_view FRAME_END = "\x1b[?2026l";    // and ends

// The expected screen after the map of longestExpression(): its one-letter
// terms in both forms cover every cell.
test::ExpectedScreen longestMapScreen() {
    test::ExpectedScreen screen = sampleScreenFor(longestExpression());
    for (int row = 12; row <= 43; ++row) {
        const std::vector<std::string> cells = splitCells(screen.text[row]);
        std::string text;
        for (int column = 1; column <= 80; ++column) {
            const bool cell = column >= 7 && column <= 70;
            text += cell ? "█" : cells[column - 1];
            if (cell) screen.colours[row][column - 1] = 'f';
        }
        screen.text[row] = text;
    }
    return screen;
}

// Everything the terminal shows: glyphs, and the colour of each non-blank cell.
struct Snapshot {
    std::vector<std::string> cells;
    friend bool operator==(const Snapshot&, const Snapshot&) = default;
};

Snapshot snapshot(const PtyTerminal& term, int skipRow = 0, int skipColumn = 0) {
    Snapshot shot;
    for (int row = 1; row <= term.rows(); ++row) {
        for (int column = 1; column <= term.columns(); ++column) {
            if (row == skipRow && column == skipColumn) continue;  // the spinner moves on
            std::string cell = term.cellText(row, column);
            if (cell != " ") cell.append("/").append(std::to_string(term.foreground(row, column).index));
            shot.cells.push_back(cell);
        }
    }
    return shot;
}

std::string screenText(const PtyTerminal& term) {
    std::string text;
    for (int row = 1; row <= term.rows(); ++row) text += term.rowText(row) + "\n";
    return text;
}

class FaultsE2e : public testing::Test {
protected:
    // The terminal answers that it knows the keyboard protocol and
    // synchronized output.
    void start(bool asJob = false) {
        term = std::make_unique<PtyTerminal>(60, 80);
        term->answerWith({.keyboardFlags = 0, .synchronizedOutput = 2});
        ASSERT_TRUE(asJob ? term->startAsJob(KMAP_BINARY) : term->start(KMAP_BINARY));
        ASSERT_TRUE(term->waitForText("ENTER EXPRESSION")) << term->rowText(1);
    }
    void type(const std::string& expression) {
        term->send(expression);
        ASSERT_TRUE(term->waitFor([&] { return editingAreaHolds(*term, expression); })) << term->rowText(21);
    }
    // After a map: a key closes it and the menu shows it as the last one.
    void expectMenuAfterMap(const std::string& expression) {
        term->send("z");
        const std::string last = "LAST EXPR: " + expression.substr(0, 60);
        EXPECT_TRUE(term->waitFor([&] {
            return term->rowText(15).rfind(last, 0) == 0 && editingAreaHolds(*term, "");
        })) << screenText(*term);
        type("aB");
    }
    void waitUntilStopped() {
        ASSERT_TRUE(term->waitFor([&] { return processState(term->programPid()) == 'T'; }))
            << "state " << processState(term->programPid());
    }
    // What a shell prints while the program is stopped.
    void shellWritesOverTheScreen() { term->inject("\x1b[0m\x1b[H\x1b[2J[1]+  Stopped    kmap\r\n$ fg\r\n"); }

    std::unique_ptr<PtyTerminal> term;
};

TEST_F(FaultsE2e, ResizeStormDuringAMapEndsWithTheWholeMap) {
    start();
    const std::string expression = longSampleExpression();
    type(expression);
    const int sizes[][2] = {{20, 60}, {70, 100}, {60, 80}, {25, 80}, {59, 79}, {61, 81}, {10, 40}, {70, 100}};
    for (int i = 0; i < 240; ++i) {
        if (i == 40) term->send(keys::ENTER);  // the map starts in the middle of the storm
        const auto& size = sizes[i % 8];
        term->resize(size[0], size[1]);
        term->readAtMost(1 << 20);
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    // It follows the size to the end: too small a window gets the top of the
    // map and a note of the size needed, then the map comes back whole.
    term->resize(20, 60);
    EXPECT_TRUE(term->waitFor([&] {
        return term->rowText(20).rfind("80x60 needed: enlarge the window", 0) == 0 &&
               term->cellText(1, 1) == "╔";
    })) << screenText(*term);
    term->resize(60, 80);
    const std::string differences = waitForScreen(*term, sampleScreenFor(expression));
    EXPECT_TRUE(differences.empty()) << differences;
    expectMenuAfterMap(expression);
}

TEST_F(FaultsE2e, ClosedTerminalEndsTheProgramAtOnce) {
    if (!procAvailable()) GTEST_SKIP() << "needs /proc";
    // As a session leader the program gets SIGHUP; as a job under a shell
    // that ignores the hang-up it has only the dead terminal to go by.
    for (const bool asJob : {false, true}) {
        for (const bool onMap : {false, true}) {
            SCOPED_TRACE(std::string(asJob ? "job" : "session leader") + (onMap ? ", map" : ", menu"));
            start(asJob);
            if (onMap) {
                type("Ab + cD");
                term->send(keys::ENTER);
                ASSERT_TRUE(term->waitForText(ANY_KEY_PROMPT));
            }
            const pid_t pid = term->programPid();
            term->closeTerminal();
            const auto status = term->waitForExit();
            if (!status) {
                const long before = cpuTicks(pid);
                std::this_thread::sleep_for(500ms);
                ADD_FAILURE() << "still running long after the terminal closed; CPU ticks in 0.5 s: "
                              << cpuTicks(pid) - before << ", state " << processState(pid);
                continue;
            }
            EXPECT_TRUE((status->exited && status->code != 0) || status->signal == SIGHUP)
                << "exited " << status->exited << " code " << status->code << " signal " << status->signal;
        }
    }
}

TEST_F(FaultsE2e, APasteThatNeverEndsLeavesTheWaitsAsleep) {
    if (!procAvailable()) GTEST_SKIP() << "needs /proc";
    // In the editor, and at a settings question, which waits for a key with
    // no time limit.
    for (const bool question : {false, true}) {
        SCOPED_TRACE(question ? "settings question" : "editor");
        start();
        if (question) {
            term->send("2");
            ASSERT_TRUE(term->waitForText("ENTER GRID TYPE"));
        }
        term->send("\x1b[200~Ab");
        term->pump(1500ms);  // past the pause that closes the paste
        const long before = cpuTicks(term->programPid());
        term->pump(1s);
        const long ticks = cpuTicks(term->programPid()) - before;
        EXPECT_LT(ticks, sysconf(_SC_CLK_TCK) / 10) << "the program spins";
    }
}

TEST_F(FaultsE2e, CtrlZInTheEditorRestoresTheTerminalAndResumeRepaints) {
    if (!procAvailable()) GTEST_SKIP() << "needs /proc";
    start(true);
    type("Ab");
    const Snapshot before = snapshot(*term, 21, 3);
    term->send(CTRL_Z);
    waitUntilStopped();
    ASSERT_TRUE(term->waitFor([&] { return restoreArrived(*term); })) << "what it wrote before it stopped";
    expectTerminalRestored(*term);
    EXPECT_EQ(outputFlags(term->programPid()) & O_NONBLOCK, 0) << "the shell gets a blocking terminal back";
    shellWritesOverTheScreen();

    term->signal(SIGCONT);
    EXPECT_TRUE(term->waitFor([&] {
        return snapshot(*term, 21, 3) == before && editingAreaHolds(*term, "Ab");
    })) << screenText(*term);
    EXPECT_EQ(term->modes().c_lflag & (ICANON | ECHO), 0u) << "raw mode again";
    EXPECT_FALSE(term->cursorVisible());
    const std::vector<int> own = moreOutputDescriptors(term->programPid());
    ASSERT_EQ(own.size(), 1u) << "the program writes through a descriptor of its own";
    EXPECT_NE(descriptorFlags(term->programPid(), own[0]) & O_NONBLOCK, 0) << "non-blocking again";
    EXPECT_EQ(outputFlags(term->programPid()) & O_NONBLOCK, 0) << "the shared one never is";
    EXPECT_EQ(term->keyboardFlagsPushed(), 1) << "the keyboard protocol's flag is pushed again";
    term->send("c");
    ASSERT_TRUE(term->waitFor([&] { return editingAreaHolds(*term, "Abc"); })) << term->rowText(21);
    term->send(keys::ENTER);
    ASSERT_TRUE(term->waitForText(ANY_KEY_PROMPT));
    EXPECT_EQ(term->rowText(46), "K-MAP FOR: Abc");
}

TEST_F(FaultsE2e, CtrlZMidMapThenResumeCompletesTheMap) {
    if (!procAvailable()) GTEST_SKIP() << "needs /proc";
    const std::string expression = longestExpression();
    // The map lasts a few milliseconds: Ctrl-Z goes out just after the
    // program has read Enter (a Ctrl-Z before that would flush the Enter
    // away). Should it miss the map, try again.
    if (bytesRead(getpid()) < 0) GTEST_SKIP() << "needs /proc/PID/io";
    bool stoppedMidMap = false;
    for (int attempt = 1; attempt <= 5 && !stoppedMidMap; ++attempt) {
        SCOPED_TRACE("attempt " + std::to_string(attempt));
        start(true);
        type(expression);
        const long before = bytesRead(term->programPid());
        term->send(keys::ENTER);
        const auto deadline = std::chrono::steady_clock::now() + STATE_CEILING;
        while (bytesRead(term->programPid()) <= before && std::chrono::steady_clock::now() < deadline) {
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));  // well into the map
        term->send(CTRL_Z);
        waitUntilStopped();
        ASSERT_TRUE(term->waitFor([&] { return restoreArrived(*term); }));
        term->pump(50ms);  // stopped for a while, as under a shell: the resume then repaints at once
        expectTerminalRestored(*term);
        shellWritesOverTheScreen();
        const std::size_t resumedAt = term->output().size();
        term->signal(SIGCONT);

        const std::string differences = waitForScreen(*term, longestMapScreen());
        EXPECT_TRUE(differences.empty()) << differences;
        // The first frame after the resume shows where the map had got to.
        const std::string after = term->output().substr(resumedAt);
        const std::size_t end = after.find(FRAME_END);
        ASSERT_NE(end, std::string::npos);
        PtyTerminal firstFrame(60, 80);
        firstFrame.inject("\x1b[?7l");
        firstFrame.inject(after.substr(0, end + FRAME_END.size()));
        stoppedMidMap = firstFrame.rowText(58).rfind("NOW ", 0) == 0;
        expectMenuAfterMap(expression);
    }
    EXPECT_TRUE(stoppedMidMap) << "Ctrl-Z never reached the program during the map";
}

TEST_F(FaultsE2e, WritesCutShortBySignalsLoseNoBytes) {
    start();
    const std::string expression = longSampleExpression();
    type(expression);
    const std::size_t mapStart = term->output().size();
    term->send(keys::ENTER);
    // A slow terminal: a little read now and then, and a signal between
    // reads, so the program's blocked writes keep being cut short. It goes
    // on for at least 1.5 s and until a dozen repaints of the finished map
    // have come, however slowly a busy machine runs the program.
    const auto start = std::chrono::steady_clock::now();
    const auto ceiling = start + STATE_CEILING;
    std::size_t scanned = mapStart;
    int finishedRepaints = 0;
    for (int i = 0; std::chrono::steady_clock::now() < ceiling; ++i) {
        term->signal(i % 7 == 6 ? SIGCONT : SIGWINCH);
        std::this_thread::sleep_for(std::chrono::microseconds(400));
        term->readAtMost(300);
        for (std::size_t end; (end = term->output().find(FRAME_END, scanned)) != std::string::npos;) {
            const std::string_view frame = std::string_view(term->output()).substr(scanned, end - scanned);
            if (frame.find("\x1b[2J") != std::string_view::npos &&
                frame.find("PRESS") != std::string_view::npos)
                ++finishedRepaints;
            scanned = end + FRAME_END.size();
        }
        if (finishedRepaints >= 12 && std::chrono::steady_clock::now() - start >= 1500ms) break;
    }
    const test::ExpectedScreen expected = sampleScreenFor(expression);
    const std::string differences = waitForScreen(*term, expected);
    EXPECT_TRUE(differences.empty()) << differences;

    // Every frame sent arrived whole: its end marker before the next frame,
    // and each full repaint of the finished map alone gives the whole map.
    const std::string out = term->output().substr(mapStart);
    int repaints = 0;
    for (std::size_t begin = out.find(FRAME_BEGIN); begin != std::string::npos;) {
        const std::size_t next = out.find(FRAME_BEGIN, begin + 1);
        const std::size_t end = out.find(FRAME_END, begin);
        ASSERT_TRUE(end != std::string::npos && end < next) << "a frame lost its end at byte " << begin;
        const std::string frame = out.substr(begin, end + FRAME_END.size() - begin);
        if (frame.find("\x1b[2J") != std::string::npos) {
            PtyTerminal alone(60, 80);
            alone.inject("\x1b[?7l");
            alone.inject(frame);
            if (alone.rowText(58).rfind("PRESS <", 0) == 0) {
                ++repaints;
                const std::string wrong = screenDifferences(alone, expected, 5);
                ASSERT_TRUE(wrong.empty()) << "repaint " << repaints << " at byte " << begin << ":\n"
                                           << wrong;
            }
        }
        begin = next;
    }
    EXPECT_GE(repaints, 10) << "the signals should have caused many repaints";
    expectMenuAfterMap(expression);
}

}  // namespace
}  // namespace kmap::e2e
