#include "terminal/terminal_signals.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cstring>

namespace kmap {

namespace {

// Signals whose default action ends the process and that arrive from
// outside: noted, and acted on at the next poll.
constexpr int ENDING_SIGNALS[] = {
    SIGINT,    SIGTERM,   SIGHUP,  SIGQUIT, SIGUSR1, SIGUSR2,
    SIGALRM,   SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGPIPE,
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGPOLL  // SIGIO where it ends a process; where SIGIO is only ignored there is no SIGPOLL
    SIGPOLL,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};
// Signals of a fault in the program itself: the restore cannot wait.
constexpr int CRASH_SIGNALS[] = {
    SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS,
#ifdef SIGEMT
    SIGEMT,
#endif
};
// Signals that only need noting.
constexpr int NOTE_SIGNALS[] = {SIGWINCH, SIGTSTP, SIGTTIN, SIGTTOU, SIGCONT};
// Room for every signal above and the real-time signals.
constexpr std::size_t HANDLED_CAPACITY = 128;

struct Handled {
    int signal = 0;
    struct sigaction previous {};
};

// State shared with the handlers; one console per process.
volatile sig_atomic_t g_signalled = 0;
volatile sig_atomic_t g_resized = 0;
volatile sig_atomic_t g_stop = 0;
volatile sig_atomic_t g_continued = 0;
volatile sig_atomic_t g_terminate = 0;
int g_wakeRead = -1;
int g_wakeWrite = -1;
int g_terminalFd = -1;
void (*g_emergencyRestore)() = nullptr;
std::array<Handled, HANDLED_CAPACITY> g_handled{};
std::size_t g_handledCount = 0;

void wake() {
    const int saved = errno;
    const char byte = 0;
    ssize_t ignored = ::write(g_wakeWrite, &byte, 1);
    (void)ignored;
    errno = saved;
}

// Restores the terminal and dies by `signal` now, from inside a handler.
void dieNow(int signal) {
    if (g_emergencyRestore != nullptr) g_emergencyRestore();
    ::signal(signal, SIG_DFL);
    raise(signal);
}

// Stops the process by `signal` with its default action, from inside its
// handler, and puts the handler back once continued.
void stopNow(int signal) {
    struct sigaction stop {};
    struct sigaction previous {};
    stop.sa_handler = SIG_DFL;
    sigemptyset(&stop.sa_mask);
    sigaction(signal, &stop, &previous);
    sigset_t set;
    sigset_t blocked;
    sigemptyset(&set);
    sigaddset(&set, signal);
    raise(signal);                             // pending while the handler blocks it
    sigprocmask(SIG_UNBLOCK, &set, &blocked);  // stops here until continued
    sigprocmask(SIG_SETMASK, &blocked, nullptr);
    sigaction(signal, &previous, nullptr);
}

// True when the process group is in the background of the terminal: a
// SIGTTIN or SIGTTOU then comes from the kernel's job control.
bool inBackground() {
    const pid_t foreground = tcgetpgrp(g_terminalFd);
    return foreground > 0 && foreground != getpgrp();
}

// Notes a signal for the console to act on at its next poll. A second
// ending signal before that means the program is stuck: end at once.
void noteSignal(int signal) {
    const int saved = errno;
    switch (signal) {
        case SIGWINCH:
            g_resized = 1;
            break;
        case SIGTTIN:
        case SIGTTOU:
            if (inBackground()) {  // touching the terminal from the background: wait for the foreground
                stopNow(signal);
                errno = saved;
                return;
            }
            g_stop = signal;
            break;
        case SIGTSTP:
            g_stop = signal;
            break;
        case SIGCONT:
            g_continued = 1;
            g_stop = 0;  // a stop noted and not yet acted on is off
            break;
        default:
            if (g_terminate != 0) {
                dieNow(signal);
                return;
            }
            g_terminate = signal;
    }
    g_signalled = 1;
    wake();
    errno = saved;
}

// A crash: restore what can be restored safely, then die as the signal says
// (the handler was reset to the default when it ran).
void crashSignal(int signal) {
    if (g_emergencyRestore != nullptr) g_emergencyRestore();
    raise(signal);
}

// Installs `handler` for `signal`, remembering what was there. With
// `keepIgnored`, a signal that was ignored stays so.
void install(int signal, void (*handler)(int), int flags, bool keepIgnored) {
    if (g_handledCount == HANDLED_CAPACITY) return;
    struct sigaction previous {};
    if (sigaction(signal, nullptr, &previous) != 0) return;
    if (keepIgnored && previous.sa_handler == SIG_IGN) return;
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_flags = flags;
    sigemptyset(&action.sa_mask);
    if (sigaction(signal, &action, nullptr) != 0) return;
    g_handled[g_handledCount++] = Handled{signal, previous};
}

bool makePipe(std::string& error) {
    int fds[2];
    if (pipe(fds) != 0) {
        error = std::string("cannot make the signal pipe: ") + std::strerror(errno);
        return false;
    }
    for (const int fd : fds) {
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
        fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    g_wakeRead = fds[0];
    g_wakeWrite = fds[1];
    return true;
}

}  // namespace

bool installSignalHandlers(void (*emergencyRestore)(), int terminalFd, std::string& error) {
    if (!makePipe(error)) return false;
    g_terminalFd = terminalFd;
    g_signalled = 0;
    g_resized = 0;
    g_stop = 0;
    g_continued = 0;
    g_terminate = 0;
    g_emergencyRestore = emergencyRestore;
    g_handledCount = 0;
    for (const int signal : ENDING_SIGNALS) install(signal, noteSignal, 0, true);
#if defined(SIGRTMIN) && defined(SIGRTMAX)
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) install(signal, noteSignal, 0, true);
#endif
    for (const int signal : NOTE_SIGNALS) install(signal, noteSignal, SA_RESTART, false);
    for (const int signal : CRASH_SIGNALS) install(signal, crashSignal, SA_RESETHAND, false);
    return true;
}

void removeSignalHandlers() {
    for (std::size_t i = 0; i < g_handledCount; ++i)
        sigaction(g_handled[i].signal, &g_handled[i].previous, nullptr);
    g_handledCount = 0;
    g_emergencyRestore = nullptr;
    ::close(g_wakeRead);
    ::close(g_wakeWrite);
    g_wakeRead = g_wakeWrite = -1;
}

bool signalPending() { return g_signalled != 0; }

SignalEvents takeSignalEvents() {
    g_signalled = 0;
    SignalEvents events;
    events.resized = g_resized != 0;
    events.stop = g_stop;
    events.continued = g_continued != 0;
    events.terminate = g_terminate;
    g_resized = 0;
    g_stop = 0;
    g_continued = 0;
    return events;
}

int signalWakeDescriptor() { return g_wakeRead; }

void clearSignalWake() {
    char drain[64];
    while (::read(g_wakeRead, drain, sizeof drain) > 0) {
    }
}

void stopBySignal(int signal) {
    if (g_continued == 0) {  // else continued already: the stop is off
        ::signal(signal, SIG_DFL);
        raise(signal);  // stops here until continued
        struct sigaction action {};
        action.sa_handler = noteSignal;
        action.sa_flags = SA_RESTART;
        sigemptyset(&action.sa_mask);
        sigaction(signal, &action, nullptr);
    }
    g_continued = 0;  // the continue that ended (or cancelled) this stop: the caller sees it return
}

void endBySignal(int signal) {
    ::signal(signal, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(signal);
    _exit(128 + signal);  // only when the signal did not end the process
}

}  // namespace kmap
