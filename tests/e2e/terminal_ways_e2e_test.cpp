// The terminal backend where it meets the terminal and the signals: every
// scroll key of a small window, Ctrl-\ in the keyboard protocol, the keyboard
// flag pushed once whatever the terminal answers and counted only once all of
// it went out, the restore's cancel of a frame cut short, a second ending
// signal that ends the program at once, and a start on descriptors that are
// not the terminal.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "map_screen_check.h"
#include "process_info.h"
#include "program_fixture.h"
#include "pty_terminal.h"
#include "terminal_checks.h"

namespace kmap::e2e {
namespace {

constexpr std::string_view CTRL_L = "\x0c";
constexpr std::string_view KEYBOARD_ANSWER = "\x1b[?1u";
constexpr std::string_view KEYBOARD_PUSH = "\x1b[>1u";
constexpr std::string_view KEYBOARD_POP = "\x1b[<u";
constexpr std::string_view CANCEL = "\x18";
constexpr std::string_view FRAME_END = "\x1b[?2026l";

class TerminalWaysE2e : public AnsweredProgramE2e {
protected:
    void SetUp() override {
        const rlimit noCore{0, 0};  // SIGQUIT would dump core into the build tree
        setrlimit(RLIMIT_CORE, &noCore);
    }
    // Sends bytes to a program whose output is not read, and waits until it has read them.
    void sendUnseen(std::string_view bytes) {
        const long before = bytesRead(term->programPid());
        term->send(bytes);
        const auto ceiling = std::chrono::steady_clock::now() + STATE_CEILING;
        while (bytesRead(term->programPid()) < before + static_cast<long>(bytes.size()) &&
               std::chrono::steady_clock::now() < ceiling) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_GE(bytesRead(term->programPid()), before + static_cast<long>(bytes.size()))
            << "input left unread";
    }

    // Stops reading and has the program repaint (the map of one literal, a
    // large frame) until it can write nothing more: thirty repaints in a row
    // read, a while given to each, and not a byte written. A frame then
    // waits, cut short.
    void stall() {
        term->send("A\r");
        ASSERT_TRUE(term->waitForText(ANY_KEY_PROMPT));
        const pid_t pid = term->programPid();
        const auto ceiling = std::chrono::steady_clock::now() + STATE_CEILING;
        for (int quiet = 0; quiet < 30;) {
            ASSERT_LT(std::chrono::steady_clock::now(), ceiling) << "the terminal never filled";
            const long written = bytesWritten(pid);
            sendUnseen(CTRL_L);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            quiet = bytesWritten(pid) == written ? quiet + 1 : 0;
        }
    }
};

// The menu as it stands on a large terminal, cell by cell.
std::vector<std::string> menuCells() {
    PtyTerminal full(60, 80);
    EXPECT_TRUE(full.start(KMAP_BINARY));
    EXPECT_TRUE(full.waitForText("ENTER EXPRESSION"));
    std::vector<std::string> cells;
    for (int row = 1; row <= 25; ++row) {
        for (int column = 1; column <= 80; ++column) cells.push_back(full.cellText(row, column));
    }
    return cells;
}

TEST_F(TerminalWaysE2e, EveryScrollKeyMovesTheViewOfASmallWindow) {
    constexpr int ROWS = 20, COLUMNS = 60;  // 19 rows of the 25-row menu, 60 of its 80 columns
    const std::vector<std::string> menu = menuCells();
    start({}, ROWS, COLUMNS);
    // The view shows the menu from (top, left) on, but for the note on its last row.
    auto showsFrom = [&](int top, int left) {
        for (int row = 1; row < ROWS; ++row) {
            for (int column = 1; column <= COLUMNS; ++column) {
                const int menuRow = top + row, menuColumn = left + column;
                if (menuRow == 21 && menuColumn == 1) continue;  // the spinner
                if (term->cellText(row, column) !=
                    menu[static_cast<std::size_t>((menuRow - 1) * 80 + menuColumn - 1)])
                    return false;
            }
        }
        return term->rowText(ROWS).find("80x25") != std::string::npos;
    };
    ASSERT_TRUE(term->waitFor([&] { return showsFrom(0, 0); }));
    const struct {
        std::string_view key;
        const char* name;
        int top, left;  // the view after it
    } steps[] = {
        {keys::RIGHT, "Right", 0, 1},
        {keys::RIGHT, "Right", 0, 2},
        {keys::LEFT, "Left", 0, 1},
        {keys::DOWN, "Down", 1, 1},
        {keys::DOWN, "Down", 2, 1},
        {keys::UP, "Up", 1, 1},
        {keys::PAGE_DOWN, "PageDown", 6, 1},
        {keys::PAGE_UP, "PageUp", 0, 1},
        {keys::LEFT, "Left", 0, 0},
        {keys::LEFT, "Left at the edge", 0, 0},
        {keys::UP, "Up at the edge", 0, 0},
        {keys::PAGE_DOWN, "PageDown", 6, 0},
        {keys::DOWN, "Down at the edge", 6, 0},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(std::string(step.name) + " to " + std::to_string(step.top) + "," +
                     std::to_string(step.left));
        term->send(step.key);
        ASSERT_TRUE(term->waitFor([&] { return showsFrom(step.top, step.left); })) << term->rowText(1);
    }
    // Twenty steps right reach the right edge and stop there.
    for (int i = 0; i < 25; ++i) term->send(keys::RIGHT);
    EXPECT_TRUE(term->waitFor([&] { return showsFrom(6, 20); })) << term->rowText(1);
    EXPECT_EQ(term->bells(), 0);
}

// The note on the last row of a small window names the size needed first,
// then as much of the rest as fits.
TEST_F(TerminalWaysE2e, ASmallWindowNamesTheSizeItNeedsFirst) {
    const struct {
        int rows, columns;
        const char* note;
    } cases[] = {
        {5, 10, "80x25"},
        {5, 12, "80x25 needed"},
        {20, 40, "80x25 needed: enlarge the window"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.columns) + "x" + std::to_string(c.rows));
        term = std::make_unique<PtyTerminal>(c.rows, c.columns);
        ASSERT_TRUE(term->start(KMAP_BINARY));
        EXPECT_TRUE(term->waitFor([&] { return term->rowText(c.rows) == c.note; })) << term->rowText(c.rows);
    }
}

TEST_F(TerminalWaysE2e, CtrlBackslashInTheKeyboardProtocolQuits) {
    start({.keyboardFlags = 1, .synchronizedOutput = std::nullopt});
    ASSERT_TRUE(term->waitFor([&] { return term->keyboardFlagsPushed() == 1; }));
    type("Ab", "Ab");
    term->send("\x1b[92;5u");
    const auto status = term->waitForExit();
    ASSERT_TRUE(status);
    EXPECT_FALSE(status->exited) << status->code;
    EXPECT_EQ(status->signal, SIGQUIT);
    expectTerminalRestored(*term);
}

TEST_F(TerminalWaysE2e, ASecondKeyboardAnswerPushesNothingMore) {
    start({.keyboardFlags = 1, .synchronizedOutput = std::nullopt});
    ASSERT_TRUE(term->waitFor([&] { return term->keyboardFlagsPushed() == 1; }));
    term->send(KEYBOARD_ANSWER);  // as if the question had been answered twice
    type("Ab", "Ab");
    EXPECT_EQ(occurrences(term->output(), KEYBOARD_PUSH), 1);
    term->send("\x1b[27u");
    ASSERT_TRUE(term->waitForExit());
    EXPECT_EQ(occurrences(term->output(), KEYBOARD_POP), 1);
    expectTerminalRestored(*term);
}

TEST_F(TerminalWaysE2e, APushTheTerminalNeverTookIsNotPopped) {
    if (bytesRead(getpid()) < 0) GTEST_SKIP() << "needs /proc/PID/io";
    // No answer at start-up: the answer comes while the terminal reads
    // nothing, so the push waits behind a repaint and is dropped at the end.
    start({});
    stall();
    sendUnseen(KEYBOARD_ANSWER);
    term->signal(SIGTERM);
    const auto status = term->waitForExit(STATE_CEILING, false);
    ASSERT_TRUE(status);
    EXPECT_EQ(status->signal, SIGTERM);
    term->readAvailable();
    EXPECT_EQ(occurrences(term->output(), KEYBOARD_POP), 0) << "a pop for a push that never went out";
    expectTerminalRestored(*term);
}

TEST_F(TerminalWaysE2e, TheRestoreCancelsAFrameCutShortAndEndsItsSynchronizedUpdate) {
    if (bytesRead(getpid()) < 0) GTEST_SKIP() << "needs /proc/PID/io";
    start({.keyboardFlags = std::nullopt, .synchronizedOutput = 2});
    const std::size_t before = term->output().size();
    stall();
    const long written = bytesWritten(term->programPid());
    term->signal(SIGTERM);
    const auto status = term->waitForExit(STATE_CEILING, false);
    ASSERT_TRUE(status);
    term->readAvailable();
    // What the terminal held unread was thrown away, not shown after the end.
    EXPECT_LT(static_cast<long>(term->output().size()), written) << "the queued output was not dropped";
    // After what the terminal had, the rest of the frame is dropped: the
    // sequence it cut is cancelled, the open frame ended, then the restore.
    const std::string tail = term->output().substr(before);
    const std::size_t cancel = tail.rfind(CANCEL);
    ASSERT_NE(cancel, std::string::npos) << "no cancel of the cut sequence";
    const std::size_t end = tail.find(FRAME_END, cancel);
    ASSERT_NE(end, std::string::npos) << "the synchronized frame left open";
    EXPECT_NE(tail.find("\x1b[?25h", end), std::string::npos);
    expectTerminalRestored(*term);
}

#if defined(__linux__)
TEST_F(TerminalWaysE2e, ASecondEndingSignalBeforeTheFirstIsHandledEndsAtOnce) {
    // Stopped, the program gets two ending signals; resumed, it takes both
    // before its main loop runs again. Linux enters the handler of the lower
    // (SIGHUP) and, before its first instruction, that of SIGTERM: SIGTERM is
    // noted, and SIGHUP, finding an ending signal noted and not acted on,
    // ends the program at once by itself. Noted alone, SIGTERM would be the
    // way out.
    if (!procAvailable()) GTEST_SKIP() << "needs /proc";
    start({.keyboardFlags = 1, .synchronizedOutput = 2});
    ASSERT_TRUE(term->waitFor([&] { return term->keyboardFlagsPushed() == 1; }));
    type("Ab", "Ab");
    term->signal(SIGSTOP);
    ASSERT_TRUE(term->waitFor([&] { return processState(term->programPid()) == 'T'; }));
    term->signal(SIGTERM);
    term->signal(SIGHUP);
    term->signal(SIGCONT);
    const auto status = term->waitForExit();
    ASSERT_TRUE(status);
    EXPECT_FALSE(status->exited);
    EXPECT_EQ(status->signal, SIGHUP) << "the first signal's way out ran, not the second's at once";
    expectTerminalRestored(*term);
}
#endif

TEST_F(TerminalWaysE2e, NoTerminalOnOneSideTouchesNothing) {
    // The program's standard input or output elsewhere: one line on standard
    // error, exit status 1, and not a byte sent, not a mode changed.
    const struct {
        const char* side;
        const char* script;
        const char* message;
    } cases[] = {
        {"input", "exec \"$0\" </dev/null", "standard input is not a terminal"},
        {"output", "exec \"$0\" >/dev/null", "standard output is not a terminal"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.side);
        PtyTerminal shell(25, 80);
        ASSERT_TRUE(shell.start("/bin/sh", {"-c", c.script, KMAP_BINARY}));
        const auto status = shell.waitForExit();
        ASSERT_TRUE(status);
        EXPECT_TRUE(status->exited && status->code == 1) << status->code;
        EXPECT_TRUE(shell.screenContains(c.message)) << shell.rowText(1);
        EXPECT_EQ(shell.output().find('\x1b'), std::string::npos) << "an escape sequence went out";
        const termios now = shell.modes(), before = shell.modesBefore();
        EXPECT_EQ(now.c_lflag, before.c_lflag);
        EXPECT_EQ(now.c_iflag, before.c_iflag);
        EXPECT_EQ(now.c_oflag, before.c_oflag);
    }
}

}  // namespace
}  // namespace kmap::e2e
