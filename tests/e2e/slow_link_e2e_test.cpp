// The start-up questions and the keyboard protocol on a terminal behind a
// slow link: the scripted terminal takes what the program writes a lag after
// it was written (0, 20, 100 and 400 ms), answers then, and sends Escape as
// CSI 27 u only once it has taken the program's push, as such terminals do.
// Esc pressed at every moment of that switch quits, at start-up and on
// resume after a stop; every way out waits for the answers due, so that none
// is left for the shell; and a terminal that answers nothing costs a bounded
// wait. The waits are for states; only the lag is the test's clock.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "map_screen_check.h"
#include "process_info.h"
#include "pty_terminal.h"
#include "terminal_checks.h"

namespace kmap::e2e {
namespace {

constexpr std::chrono::milliseconds LAGS[] = {0ms, 20ms, 100ms, 400ms};
constexpr std::string_view KEYBOARD_QUESTION = "\x1b[?u";
constexpr std::string_view PUSH = "\x1b[>1u";
constexpr std::string_view PROTOCOL_ESCAPE = "\x1b[27u";
constexpr std::string_view PROTOCOL_CTRL_Z = "\x1b[122;5u";
// How long a way out waits at most for answers that do not come.
constexpr auto ANSWER_WAIT = 1s;
// Far above that wait, however busy the machine.
constexpr auto EXIT_CEILING = 20s;

std::string lagName(std::chrono::milliseconds lag) { return "lag " + std::to_string(lag.count()) + " ms"; }

// A moment to press Esc at: once `reached` holds (the terminal reading on
// the way), then `pause` more of reading. `escape` is the key the terminal
// sends then, where that is sure: "" where it depends on the lag.
struct Moment {
    const char* name;
    std::function<bool(const PtyTerminal&)> reached;
    std::chrono::milliseconds pause{0};
    std::string_view escape;
};

class SlowLinkE2e : public testing::Test {
protected:
    void SetUp() override {
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
    }
    void start(std::chrono::milliseconds lag, bool asJob = false) {
        term = std::make_unique<PtyTerminal>(60, 80);
        term->answerWith({.keyboardFlags = 0, .synchronizedOutput = 2, .lag = lag});
        ASSERT_TRUE(asJob ? term->startAsJob(KMAP_BINARY) : term->start(KMAP_BINARY));
        typed.clear();
    }
    // Up, the keyboard protocol taken on both sides: the terminal has taken
    // `pushes` pushes, and the program has read what came after them.
    void settle(int pushes = 1) {
        ASSERT_TRUE(term->waitFor([&] { return occurrences(term->output(), PUSH) == pushes; }));
        typed += "A";
        term->send("A");
        ASSERT_TRUE(term->waitFor([&] { return editingAreaHolds(*term, typed); })) << term->rowText(21);
    }
    void pressEscapeAt(const Moment& moment) {
        ASSERT_TRUE(term->waitFor([&] { return moment.reached(*term); })) << "never reached";
        if (moment.pause.count() > 0) term->pump(moment.pause);
        const std::string sent = term->pressEscape();
        if (!moment.escape.empty()) {
            EXPECT_EQ(sent, moment.escape) << "the terminal's Escape then";
        }
    }
    // The way out ran to the end: ended as `signal` says (0: exit status 0),
    // the terminal restored, and nothing the terminal sent left unread.
    void expectEndedCleanly(int signal = 0) {
        const auto status = term->waitForExit();
        ASSERT_TRUE(status) << "still running: " << term->rowText(21);
        if (signal == 0) {
            EXPECT_TRUE(status->exited && status->code == 0) << status->code << " " << status->signal;
        } else {
            EXPECT_EQ(status->signal, signal);
        }
        expectTerminalRestored(*term);
        EXPECT_EQ(term->takeLeftInput(), "") << "left for the shell";
    }
    void stopped() {
        ASSERT_TRUE(term->waitFor([&] { return processState(term->programPid()) == 'T'; })) << "not stopped";
        ASSERT_TRUE(term->waitFor([&] { return restoreArrived(*term) && term->keyboardFlagsPushed() == 0; }));
    }

    std::unique_ptr<PtyTerminal> term;
    std::string typed;
};

bool receivedPushes(const PtyTerminal& term, int count) {
    return occurrences(term.received(), PUSH) >= count;
}
bool takenPushes(const PtyTerminal& term, int count) { return occurrences(term.output(), PUSH) >= count; }

// The moments of a switch to the protocol, the `push`-th push of the run:
// before it left the program, while it is on its way, once the terminal took it.
std::vector<Moment> switchMoments(int push, std::chrono::milliseconds lag) {
    const std::string_view beforeTaken = lag.count() > 0 ? keys::ESCAPE : PROTOCOL_ESCAPE;
    const auto received = [=](const PtyTerminal& t) { return receivedPushes(t, push); };
    return {
        {"as the push leaves the program", received, 0ms, beforeTaken},
        {"half the lag after the push left", received, lag / 2, ""},
        {"as the terminal takes the push", [=](const PtyTerminal& t) { return takenPushes(t, push); }, 0ms,
         PROTOCOL_ESCAPE},
    };
}

TEST_F(SlowLinkE2e, EscapeAtEveryMomentOfTheStartUpQuitsAndLeavesNoAnswer) {
    for (const auto lag : LAGS) {
        // Without a lag the terminal may take the push in the same read as
        // the questions, so the key it sends then depends on the timing.
        const std::string_view beforePush = lag.count() > 0 ? keys::ESCAPE : "";
        std::vector<Moment> moments = {
            {"as the questions leave the program",
             [](const PtyTerminal& t) { return t.received().find(KEYBOARD_QUESTION) != std::string::npos; },
             0ms, beforePush},
            {"as the terminal answers them",
             [](const PtyTerminal& t) { return t.output().find(KEYBOARD_QUESTION) != std::string::npos; },
             0ms, beforePush},
        };
        for (const Moment& moment : switchMoments(1, lag)) moments.push_back(moment);
        for (const Moment& moment : moments) {
            SCOPED_TRACE(lagName(lag) + ", " + moment.name);
            start(lag);
            pressEscapeAt(moment);
            expectEndedCleanly();
        }
        SCOPED_TRACE(lagName(lag) + ", once the program has the answer to the push");
        start(lag);
        settle();
        EXPECT_EQ(term->pressEscape(), PROTOCOL_ESCAPE);
        expectEndedCleanly();
    }
}

// Esc typed together with fg, or while the push of the resume is on its way:
// the flag was popped for the stop, so until the terminal has taken the push
// again its Escape is the ESC byte.
TEST_F(SlowLinkE2e, EscapeAtEveryMomentOfTheResumeAfterCtrlZQuits) {
    if (!procAvailable()) GTEST_SKIP() << "needs /proc";
    for (const auto lag : LAGS) {
        std::vector<Moment> moments = {
            {"typed together with fg", [](const PtyTerminal&) { return true; }, 0ms, keys::ESCAPE}};
        for (const Moment& moment : switchMoments(2, lag)) moments.push_back(moment);
        for (const Moment& moment : moments) {
            SCOPED_TRACE(lagName(lag) + ", " + moment.name);
            start(lag, true);
            settle();
            term->send(PROTOCOL_CTRL_Z);
            stopped();
            EXPECT_EQ(term->takeLeftInput(), "") << "left for the shell while stopped";
            term->signal(SIGCONT);
            pressEscapeAt(moment);
            expectEndedCleanly();
        }
    }
}

// A stop the program does not see (SIGSTOP), during which the terminal was
// reset: the keyboard flag it pushed is gone, and Escape comes as the ESC
// byte until the program has pushed it again.
TEST_F(SlowLinkE2e, EscapeAtEveryMomentAfterAStopByStopSignalQuits) {
    if (!procAvailable()) GTEST_SKIP() << "needs /proc";
    for (const auto lag : LAGS) {
        std::vector<Moment> moments = {
            {"typed as it continues", [](const PtyTerminal&) { return true; }, 0ms, keys::ESCAPE}};
        for (const Moment& moment : switchMoments(2, lag)) moments.push_back(moment);
        for (const Moment& moment : moments) {
            SCOPED_TRACE(lagName(lag) + ", " + moment.name);
            start(lag);
            settle();
            term->signal(SIGSTOP);
            ASSERT_TRUE(term->waitFor([&] { return processState(term->programPid()) == 'T'; }));
            term->forgetKeyboardFlags();
            term->signal(SIGCONT);
            pressEscapeAt(moment);
            expectEndedCleanly();
        }
    }
}

// Every way out back to the shell, taken before the terminal has answered the
// start-up questions: the answers are waited for and dropped.
TEST_F(SlowLinkE2e, EveryWayOutWaitsForTheAnswersDue) {
    const struct {
        const char* way;
        std::function<void(PtyTerminal&)> take;
        int signal;  // the program ends by it; 0 for exit status 0
    } ways[] = {
        {"Escape", [](PtyTerminal& t) { t.pressEscape(); }, 0},
        {"Ctrl-C", [](PtyTerminal& t) { t.send("\x03"); }, SIGINT},
        {"SIGTERM", [](PtyTerminal& t) { t.signal(SIGTERM); }, SIGTERM},
        {"SIGHUP", [](PtyTerminal& t) { t.signal(SIGHUP); }, SIGHUP},
    };
    for (const auto lag : {100ms, 400ms}) {
        for (const auto& way : ways) {
            SCOPED_TRACE(lagName(lag) + ", " + way.way);
            start(lag);
            ASSERT_TRUE(term->waitFor([&] { return !term->received().empty(); }));
            way.take(*term);
            expectEndedCleanly(way.signal);
        }
    }
}

// Ctrl-Z before the terminal has answered: the answers are waited for before
// the stop, so the shell gets none; the protocol the answer offered is taken
// on resume.
TEST_F(SlowLinkE2e, CtrlZBeforeTheAnswersLeavesNoneForTheShell) {
    if (!procAvailable()) GTEST_SKIP() << "needs /proc";
    for (const auto lag : {100ms, 400ms}) {
        SCOPED_TRACE(lagName(lag));
        start(lag, true);
        ASSERT_TRUE(term->waitFor([&] { return !term->received().empty(); }));
        term->send("\x1a");
        stopped();
        EXPECT_EQ(term->takeLeftInput(), "") << "left for the shell while stopped";
        term->signal(SIGCONT);
        ASSERT_TRUE(term->waitFor([&] { return takenPushes(*term, 1); })) << "not pushed on resume";
        settle();
        EXPECT_EQ(term->pressEscape(), PROTOCOL_ESCAPE);
        expectEndedCleanly();
    }
}

// A terminal that answers nothing, not even device attributes: Escape quits
// after the bounded wait for the answers. The lower bound shows the wait was
// taken; the ceiling is far above it.
TEST_F(SlowLinkE2e, ATerminalThatAnswersNothingCostsABoundedWait) {
    term = std::make_unique<PtyTerminal>(60, 80);
    term->answerWith({.mute = true});
    ASSERT_TRUE(term->start(KMAP_BINARY));
    ASSERT_TRUE(term->waitForText("ENTER EXPRESSION"));
    const auto pressed = std::chrono::steady_clock::now();
    term->pressEscape();
    const auto status = term->waitForExit(EXIT_CEILING);
    const auto waited = std::chrono::steady_clock::now() - pressed;
    ASSERT_TRUE(status) << "no exit within " << EXIT_CEILING.count() << " s";
    EXPECT_TRUE(status->exited && status->code == 0);
    EXPECT_GE(waited, ANSWER_WAIT);
    expectTerminalRestored(*term);
}

}  // namespace
}  // namespace kmap::e2e
