// The ways the program ends or stops besides Escape, against the real
// program: each group of signals whose default action ends a process, the
// stops by SIGTTIN and SIGTTOU, a SIGKILL that leaves the shell's terminal
// descriptor as it was, and the keys of a terminal that speaks the keyboard
// protocol (Escape, Ctrl-C, Ctrl-Z as CSI sequences).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <memory>
#include <string>

#include "map_screen_check.h"
#include "process_info.h"
#include "pty_terminal.h"
#include "terminal_checks.h"

namespace kmap::e2e {
namespace {

constexpr int TERMINAL_ROWS = 60;
constexpr int MENU_ROWS = 25;
// The keyboard protocol's forms of Escape, Ctrl-C and Ctrl-Z.
constexpr std::string_view PROTOCOL_ESCAPE = "\x1b[27u";
constexpr std::string_view PROTOCOL_CTRL_C = "\x1b[99;5u";
constexpr std::string_view PROTOCOL_CTRL_Z = "\x1b[122;5u";

class SignalsE2e : public testing::Test {
protected:
    void SetUp() override {
        // The signals that dump core would litter the build tree.
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
    }
    void start(const TerminalAnswers& answers = {}, bool asJob = false) {
        term = std::make_unique<PtyTerminal>(TERMINAL_ROWS, 80);
        term->answerWith(answers);
        ASSERT_TRUE(asJob ? term->startAsJob(KMAP_BINARY) : term->start(KMAP_BINARY));
        ASSERT_TRUE(term->waitForText("ENTER EXPRESSION")) << term->rowText(1);
    }
    // Types `keys`, after which the editing area holds `expression`.
    void type(const std::string& keys, const std::string& expression) {
        term->send(keys);
        ASSERT_TRUE(term->waitFor([&] { return editingAreaHolds(*term, expression); })) << term->rowText(21);
    }
    void type(const std::string& expression) { type(expression, expression); }
    void expectEndedBy(int signal) {
        const auto status = term->waitForExit();
        ASSERT_TRUE(status) << "still running";
        EXPECT_FALSE(status->exited) << "exit status " << status->code;
        EXPECT_EQ(status->signal, signal);
        expectTerminalRestored(*term);
    }
    void startWithKeyboardProtocol(bool asJob = false) {
        start({.keyboardFlags = 1, .synchronizedOutput = std::nullopt}, asJob);
        ASSERT_TRUE(term->waitFor([&] { return term->keyboardFlagsPushed() == 1; })) << "never pushed";
    }

    std::unique_ptr<PtyTerminal> term;
};

TEST_F(SignalsE2e, EachEndingSignalRestoresTheTerminalAndPutsTheCursorBelowTheScreen) {
    struct Case {
        const char* group;
        int signal;
        bool onMap;  // at the any-key prompt of a map that fills the terminal, else in the editor
    };
    std::vector<Case> cases = {
        {"termination", SIGTERM, false}, {"hang-up", SIGHUP, true},      {"interrupt", SIGINT, false},
        {"quit", SIGQUIT, false},        {"user signal", SIGUSR1, true}, {"CPU-time limit", SIGXCPU, false},
        {"crash", SIGSEGV, true},        {"timer", SIGALRM, false},
    };
#if defined(SIGRTMIN)
    cases.push_back({"real-time", SIGRTMIN + 1, false});
#endif
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        start({.keyboardFlags = 1, .synchronizedOutput = 2});
        type("Ab");
        if (c.onMap) {
            term->send(keys::ENTER);
            ASSERT_TRUE(term->waitForText(ANY_KEY_PROMPT));
        }
        term->signal(c.signal);
        expectEndedBy(c.signal);
        // Below the menu; below the map, whose last row is the terminal's:
        // the terminal scrolled up one row for it.
        EXPECT_EQ(term->cursorRow(), c.onMap ? TERMINAL_ROWS : MENU_ROWS + 1);
        EXPECT_EQ(term->cursorColumn(), 1);
        if (c.onMap) {
            EXPECT_EQ(term->rowText(TERMINAL_ROWS - 3), std::string(ANY_KEY_PROMPT));
        }
    }
}

TEST_F(SignalsE2e, ProtocolEscapeQuitsAndALoneEscapeByteNeverDoes) {
    startWithKeyboardProtocol();
    type("Ab");
    term->send(keys::ESCAPE);
    term->pump(std::chrono::milliseconds(300));  // far past the Escape deadline
    ASSERT_FALSE(term->waitForExit(std::chrono::milliseconds(0))) << "a lone ESC byte ended the program";
    type("c", "Abc");
    term->send(PROTOCOL_ESCAPE);
    const auto status = term->waitForExit();
    ASSERT_TRUE(status);
    EXPECT_TRUE(status->exited);
    EXPECT_EQ(status->code, 0);
    expectTerminalRestored(*term);
}

TEST_F(SignalsE2e, ProtocolCtrlCEndsTheProgramByTheInterrupt) {
    startWithKeyboardProtocol();
    type("Ab");
    term->send(PROTOCOL_CTRL_C);
    expectEndedBy(SIGINT);
}

TEST_F(SignalsE2e, ProtocolCtrlZStopsWithTheFlagPoppedAndResumePushesItAgain) {
    if (!procAvailable()) GTEST_SKIP() << "needs /proc";
    startWithKeyboardProtocol(true);
    type("Ab");
    term->send(PROTOCOL_CTRL_Z);
    ASSERT_TRUE(term->waitFor([&] { return processState(term->programPid()) == 'T'; })) << "not stopped";
    ASSERT_TRUE(term->waitFor([&] { return restoreArrived(*term); })) << "what it wrote before it stopped";
    expectTerminalRestored(*term);
    term->signal(SIGCONT);
    ASSERT_TRUE(term->waitFor([&] { return term->keyboardFlagsPushed() == 1; })) << "not pushed on resume";
    type("c", "Abc");
    term->send(PROTOCOL_ESCAPE);
    const auto status = term->waitForExit();
    ASSERT_TRUE(status);
    EXPECT_EQ(status->code, 0);
    expectTerminalRestored(*term);
}

TEST_F(SignalsE2e, TerminalStopSignalsRestoreFirstAndSetTheModesAgainOnContinue) {
    if (!procAvailable()) GTEST_SKIP() << "needs /proc";
    constexpr auto CEILING = std::chrono::seconds(60);
    for (const int stop : {SIGTTIN, SIGTTOU}) {
        SCOPED_TRACE(stop);
        startWithKeyboardProtocol(true);
        type("Ab");
        term->signal(stop);
        ASSERT_TRUE(term->waitFor([&] { return processState(term->programPid()) == 'T'; }, CEILING));
        term->pump(std::chrono::milliseconds(50));  // what it wrote before it stopped
        expectTerminalRestored(*term);
        term->signal(SIGCONT);
        ASSERT_TRUE(term->waitFor([&] { return term->keyboardFlagsPushed() == 1; }, CEILING));
        EXPECT_TRUE(term->waitFor([&] { return (term->modes().c_lflag & (ICANON | ECHO)) == 0; }, CEILING));
        term->send("c");
        ASSERT_TRUE(term->waitFor([&] { return editingAreaHolds(*term, "Abc"); }, CEILING))
            << term->rowText(21);
        EXPECT_FALSE(term->cursorVisible());
    }
}

// The program writes through a descriptor of its own: the one it shares with
// the shell is never made non-blocking, so a SIGKILL leaves it as it was.
TEST_F(SignalsE2e, AKilledProgramLeavesTheSharedDescriptorBlocking) {
    if (!procAvailable()) GTEST_SKIP() << "needs /proc";
    constexpr auto CEILING = std::chrono::seconds(60);
    term = std::make_unique<PtyTerminal>(TERMINAL_ROWS, 80);
    ASSERT_TRUE(term->start("/bin/sh", {"-c", std::string(KMAP_BINARY) + "; echo AFTER; exec cat"}));
    ASSERT_TRUE(term->waitForText("ENTER EXPRESSION", CEILING)) << term->rowText(1);
    const pid_t program = childOf(term->programPid());
    ASSERT_GT(program, 0);
    EXPECT_EQ(outputFlags(program) & O_NONBLOCK, 0) << "the shared descriptor";
    const std::vector<int> own = moreOutputDescriptors(program);
    ASSERT_EQ(own.size(), 1u);
    EXPECT_NE(descriptorFlags(program, own[0]) & O_NONBLOCK, 0) << "the program's own descriptor";
    kill(program, SIGKILL);
    // Autowrap stays off too, so the shell's lines are looked for in the bytes.
    const auto arrived = [&](std::string_view text) {
        return term->waitFor([&] { return term->output().find(text) != std::string::npos; }, CEILING);
    };
    ASSERT_TRUE(arrived("AFTER"));
    term->send("hello\n");  // raw mode stays behind: no echo, the line is cat's
    EXPECT_TRUE(arrived("hello")) << "cat read nothing";
    EXPECT_EQ(term->output().find("unavailable"), std::string::npos) << "cat found its input non-blocking";
}

TEST_F(SignalsE2e, ATerminalThatNeverAnswersKeepsTheEscapeByte) {
    start();
    type("Ab");
    term->send(keys::ESCAPE);
    const auto status = term->waitForExit();
    ASSERT_TRUE(status);
    EXPECT_EQ(status->code, 0);
    EXPECT_EQ(term->output().find("\x1b[>1u"), std::string::npos) << "pushed without an answer";
    expectTerminalRestored(*term);
}

}  // namespace
}  // namespace kmap::e2e
