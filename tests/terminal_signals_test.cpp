// What the signal handlers note, in this process: the stop signals by their
// number, and a SIGCONT that cancels a stop not yet taken.
#include "terminal/terminal_signals.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <initializer_list>
#include <string>

namespace kmap {
namespace {

struct Noted {
    int stop;
    bool continued;
};

// The events noted for `signals` raised in turn.
Noted noteOf(std::initializer_list<int> signals) {
    std::string error;
    EXPECT_TRUE(installSignalHandlers([] {}, -1, error)) << error;
    for (const int signal : signals) raise(signal);
    const SignalEvents events = takeSignalEvents();
    removeSignalHandlers();
    return {events.stop, events.continued};
}

TEST(TerminalSignals, StopsAreNotedByTheirSignalAndAContinueCancelsOne) {
    const struct {
        const char* name;
        std::initializer_list<int> signals;
        int stop;
        bool continued;
    } cases[] = {
        {"Ctrl-Z", {SIGTSTP}, SIGTSTP, false},
        {"terminal input", {SIGTTIN}, SIGTTIN, false},
        {"terminal output", {SIGTTOU}, SIGTTOU, false},
        {"a continue cancels the stop", {SIGTSTP, SIGCONT}, 0, true},
        {"a stop after the continue stands", {SIGCONT, SIGTTOU}, SIGTTOU, true},
        {"the last stop counts", {SIGTSTP, SIGCONT, SIGWINCH, SIGTTIN}, SIGTTIN, true},
    };
    for (const auto& c : cases) {
        const Noted noted = noteOf(c.signals);
        EXPECT_EQ(noted.stop, c.stop) << c.name;
        EXPECT_EQ(noted.continued, c.continued) << c.name;
    }
}

}  // namespace
}  // namespace kmap
