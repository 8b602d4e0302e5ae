// What the program sends, against the real program: a terminal that stops
// reading, synchronized output only where the terminal said it knows it, one
// bell however many keys were refused, and --help and --version into an
// output that fails.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include "map_screen_check.h"
#include "program_fixture.h"
#include "pty_terminal.h"
#include "terminal_checks.h"

namespace kmap::e2e {
namespace {

constexpr std::string_view CTRL_L = "\x0c";
constexpr std::string_view FRAME_BEGIN = "\x1b[?2026h";
constexpr std::string_view FRAME_END = "\x1b[?2026l";
// Menu repaints that, unread, overfill any terminal's buffer many times over.
constexpr int REPAINTS = 60;

class OutputE2e : public AnsweredProgramE2e {
protected:
    // Stops reading and has the program repaint over and over.
    void stallWithRepaints() {
        for (int i = 0; i < REPAINTS; ++i) {
            term->send(CTRL_L);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_GT(term->unreadOutput(), 0) << "the terminal should hold unread output";
    }
};

TEST_F(OutputE2e, EveryWayOutActsWhileTheTerminalReadsNothing) {
    const struct {
        const char* way;
        std::string_view keys;  // typed, or empty for the signal
        int signal;             // the signal that ends it, 0 for Escape's exit status 0
    } cases[] = {
        {"Escape in the keyboard protocol", "\x1b[27u", 0},
        {"Ctrl-C in the keyboard protocol", "\x1b[99;5u", SIGINT},
        {"Ctrl-C", "\x03", SIGINT},
        {"SIGTERM", "", SIGTERM},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        start({.keyboardFlags = 1, .synchronizedOutput = 2});
        ASSERT_TRUE(term->waitFor([&] { return term->keyboardFlagsPushed() == 1; }));
        type("Ab", "Ab");
        stallWithRepaints();
        if (c.keys.empty()) {
            term->signal(c.signal);
        } else {
            term->send(c.keys);
        }
        const auto status = term->waitForExit(STATE_CEILING, false);
        ASSERT_TRUE(status) << "still running long after";
        if (c.signal == 0) {
            EXPECT_TRUE(status->exited && status->code == 0) << status->code;
        } else {
            EXPECT_EQ(status->signal, c.signal);
        }
        term->pump(std::chrono::milliseconds(100));
        expectTerminalRestored(*term);
    }
}

TEST_F(OutputE2e, AStalledTerminalGetsTheLatestScreenOnceItReadsAgain) {
    start();
    type("Ab", "Ab");
    const std::size_t before = term->output().size();
    stallWithRepaints();
    term->send("cD");
    // The program goes on reading keys while nothing goes out. (The bytes
    // reach the terminal's input queue a moment after they are written.)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const auto until = std::chrono::steady_clock::now() + STATE_CEILING;
    while (term->unreadInput() != 0 && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(term->unreadInput(), 0) << "keys left unread while the output is stalled";
    type("", "AbcD");
    EXPECT_TRUE(term->screenContains(MENU_PROMPT));
    // Repaints that found the terminal full were dropped, not queued.
    const std::size_t sent = term->output().size() - before;
    EXPECT_LT(sent, static_cast<std::size_t>(REPAINTS) * 1000) << sent << " bytes";
}

TEST_F(OutputE2e, SynchronizedOutputOnlyForLargeFramesOnATerminalThatKnowsIt) {
    const struct {
        const char* terminal;
        std::optional<int> answer;  // the state reported for mode 2026
        bool synchronized;
    } cases[] = {
        {"never asked back", std::nullopt, false},
        {"mode unknown", 0, false},
        {"permanently off", 4, false},
        {"mode reset", 2, true},
        {"mode set", 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.terminal);
        start({.keyboardFlags = std::nullopt, .synchronizedOutput = c.answer});
        type("Ab", "Ab");
        term->send(keys::ENTER);
        ASSERT_TRUE(term->waitForText(ANY_KEY_PROMPT));
        term->send("z");
        ASSERT_TRUE(term->waitFor([&] { return editingAreaHolds(*term, ""); }));
        // The menu's frame read to its end before the echo is looked at.
        ASSERT_TRUE(term->waitFor([&] {
            return occurrences(term->output(), FRAME_END) == occurrences(term->output(), FRAME_BEGIN);
        }));
        const std::size_t echoStart = term->output().size();
        type("c", "c");
        EXPECT_EQ(term->output().find(FRAME_BEGIN, echoStart), std::string::npos)
            << "a small frame was wrapped";
        term->send(keys::ESCAPE);
        ASSERT_TRUE(term->waitForExit());
        const std::string& out = term->output();
        EXPECT_EQ(occurrences(out, FRAME_BEGIN) > 0, c.synchronized);
        EXPECT_EQ(occurrences(out, FRAME_END), occurrences(out, FRAME_BEGIN))
            << "every end has its beginning";
    }
}

TEST_F(OutputE2e, ManyRefusedKeysRingOneBell) {
    start();
    std::string refused;
    for (int i = 0; i < 20; ++i) refused += "LM";  // letters past K, none a repeat of the one before
    term->send(refused);
    EXPECT_TRUE(term->waitFor([&] { return term->bells() >= 1; }));
    // A key taken after them: every refused key has been read by then.
    term->send("A");
    ASSERT_TRUE(term->waitFor([&] { return editingAreaHolds(*term, "A"); })) << term->rowText(21);
    EXPECT_LE(term->bells(), 2) << "keys read together ring one bell";
}

TEST(CommandLine, HelpAndVersionIntoAFailingOutputExitWithAnError) {
    const struct {
        const char* option;
        const char* output;  // the shell's redirection of standard output
    } cases[] = {
        {"--help", ">/dev/full"}, {"--version", ">/dev/full"}, {"--help", ">&-"}, {"--version", ">&-"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.option) + " " + c.output);
        const std::string command = std::string(KMAP_BINARY) + " " + c.option + " 2>&1 " + c.output;
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string errors;
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) errors += buffer;
        const int status = pclose(pipe);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "status " << status;
        EXPECT_EQ(errors.rfind("kmap: ", 0), 0u) << errors;
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    }
}

}  // namespace
}  // namespace kmap::e2e
