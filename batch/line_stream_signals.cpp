#include "batch/line_stream_signals.h"

#include <atomic>
#include <csignal>

namespace kmap {

namespace {

enum WriteState : int { IDLE, WRITING, STOP_ASKED };

// Lock-free, so the handler may use them.
std::atomic<int> writeState{IDLE};
std::atomic<int> stopSignal{0};
static_assert(std::atomic<int>::is_always_lock_free);

constexpr int STOPPING_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction previous[3];
bool installed[3];

[[noreturn]] void endBySignal(int signal) {
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    std::_Exit(128 + signal);  // not reached: the signal ends the program
}

// Nothing being written: the program ends now. Otherwise the writer ends
// it after the answer it is writing. The handler is reset on entry, so a
// second signal ends the program at once.
void onStoppingSignal(int signal) {
    stopSignal.store(signal);
    int expected = WRITING;
    if (writeState.compare_exchange_strong(expected, STOP_ASKED) || expected == STOP_ASKED) return;
    std::signal(signal, SIG_DFL);
    std::raise(signal);  // delivered when the handler returns
}

}  // namespace

WholeWritesOnSignals::WholeWritesOnSignals() {
    struct sigaction action {};
    action.sa_handler = onStoppingSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (int i = 0; i < 3; ++i) {
        installed[i] = sigaction(STOPPING_SIGNALS[i], nullptr, &previous[i]) == 0 &&
                       previous[i].sa_handler == SIG_DFL &&
                       sigaction(STOPPING_SIGNALS[i], &action, nullptr) == 0;
    }
}

WholeWritesOnSignals::~WholeWritesOnSignals() {
    for (int i = 0; i < 3; ++i) {
        if (installed[i]) sigaction(STOPPING_SIGNALS[i], &previous[i], nullptr);
    }
}

void beginWholeWrite() { writeState.store(WRITING); }

bool stopAsked() { return writeState.load() == STOP_ASKED; }

void endWholeWrite() {
    if (writeState.exchange(IDLE) == STOP_ASKED) endBySignal(stopSignal.load());
}

}  // namespace kmap
