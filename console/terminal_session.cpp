/*
 * Switches a terminal to raw mode, moves bytes to and from it, and puts its settings back on exit,
 * suspension or a crash. open saves the settings, makes a pipe, installs the signal handlers and
 * only then changes modes; restore undoes this. Handlers for ordinary signals set flags and write
 * a byte to the pipe, which ends a wait; the caller then finds signalled true and collects the
 * flags with takeEvents. The handlers have no object to work on, so their state is global and one
 * session can be open at a time.
 */
#include "console/terminal_session.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>

namespace kmap {

namespace {

// Entry: autowrap off (writing the last cell never scrolls), bracketed paste
// on, cursor hidden.
constexpr std::string_view ENTER_SEQUENCE = "\x1b[?7l\x1b[?2004h\x1b[?25l";
// Exit: end any half-sent frame, colours back to normal, paste off,
// autowrap on, cursor shown. A plain array so the crash handler can send it.
constexpr char RESTORE_SEQUENCE[] = "\x1b[?2026l\x1b[0m\x1b[?2004l\x1b[?7h\x1b[?25h";

constexpr std::array<int, 4> TERMINATE_SIGNALS = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr std::array<int, 5> CRASH_SIGNALS = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr std::array<int, 3> NOTE_SIGNALS = {SIGWINCH, SIGTSTP, SIGCONT};
// The sum of the three groups above (4 + 5 + 3). install looks a signal up in this list to find
// its slot in g_previous, and silently skips one that is not listed.
constexpr int HANDLED_COUNT = 12;
constexpr std::array<int, HANDLED_COUNT> HANDLED_SIGNALS = {
    SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGWINCH, SIGTSTP, SIGCONT};

// State shared with the signal handlers; one session per process.
volatile sig_atomic_t g_signalled = 0;
volatile sig_atomic_t g_resized = 0;
volatile sig_atomic_t g_stop = 0;
volatile sig_atomic_t g_continued = 0;
volatile sig_atomic_t g_terminate = 0;
// Nonzero while the terminal is in the session's modes, so there is something to undo.
volatile sig_atomic_t g_active = 0;
int g_inputFd = -1;
int g_outputFd = -1;
int g_wakeRead = -1;
int g_wakeWrite = -1;
termios g_savedInput{};
termios g_savedOutput{};
bool g_separateOutput = false;
std::array<struct sigaction, HANDLED_COUNT> g_previous{};

// The async-signal-safe part of the restore: bytes and modes, nothing else.
void minimalRestore() {
    if (!g_active) return;
    // Cleared before the work starts, so a handler that interrupts this function does not begin
    // the restore again.
    g_active = 0;
    ssize_t ignored = ::write(g_outputFd, RESTORE_SEQUENCE, sizeof RESTORE_SEQUENCE - 1);
    (void)ignored;
    tcsetattr(g_inputFd, TCSANOW, &g_savedInput);
    if (g_separateOutput) tcsetattr(g_outputFd, TCSANOW, &g_savedOutput);
}

void wake() {
    // A handler can run between a failed call and the test of its errno, so the write must not
    // leave its own value behind. If the pipe is full the write fails without blocking, and the
    // bytes already there are enough to end a wait.
    const int saved = errno;
    const char byte = 0;
    ssize_t ignored = ::write(g_wakeWrite, &byte, 1);
    (void)ignored;
    errno = saved;
}

// Notes a signal for the console to act on at its next poll. A second
// termination signal before that means the program is stuck: end at once.
void noteSignal(int signal) {
    switch (signal) {
        case SIGWINCH:
            g_resized = 1;
            break;
        case SIGTSTP:
            g_stop = 1;
            break;
        case SIGCONT:
            g_continued = 1;
            break;
        default:
            if (g_terminate != 0) {
                minimalRestore();
                ::signal(signal, SIG_DFL);
                // The signal is blocked while its own handler runs, so the default action takes it
                // once this handler returns.
                raise(signal);
                return;
            }
            g_terminate = signal;
    }
    g_signalled = 1;
    wake();
}

// A crash: restore what can be restored safely, then die as the signal says
// (the handler was reset to the default when it ran).
void crashSignal(int signal) {
    minimalRestore();
    raise(signal);
}

void install(int signal, void (*handler)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_flags = flags;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < HANDLED_COUNT; ++i) {
        if (HANDLED_SIGNALS[i] == signal) sigaction(signal, &action, &g_previous[i]);
    }
}

void installHandlers() {
    // Without SA_RESTART a termination signal makes a blocked read or write return EINTR; the
    // signals in the next group let such calls resume.
    for (const int signal : TERMINATE_SIGNALS) install(signal, noteSignal, 0);
    for (const int signal : NOTE_SIGNALS) install(signal, noteSignal, SA_RESTART);
    for (const int signal : CRASH_SIGNALS) install(signal, crashSignal, SA_RESETHAND);
}

void removeHandlers() {
    for (int i = 0; i < HANDLED_COUNT; ++i) sigaction(HANDLED_SIGNALS[i], &g_previous[i], nullptr);
}

bool makePipe() {
    int fds[2];
    if (pipe(fds) != 0) return false;
    for (const int fd : fds) {
        // Both ends are non-blocking: a handler must not hang on a full pipe, and wait empties the
        // pipe by reading until nothing is left.
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
        fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    g_wakeRead = fds[0];
    g_wakeWrite = fds[1];
    return true;
}

bool sameDevice(int a, int b) {
    struct stat first {};
    struct stat second {};
    // Compares the device numbers, so two descriptors opened separately on one terminal count as
    // the same. If either fstat fails they count as different.
    return fstat(a, &first) == 0 && fstat(b, &second) == 0 && first.st_rdev == second.st_rdev;
}

}  // namespace

bool TerminalSession::open(int inputFd, int outputFd, std::string& error) {
    if (open_ || g_inputFd >= 0) {
        error = "the terminal is already in use";
        return false;
    }
    if (!isatty(inputFd)) {
        error = "standard input is not a terminal";
        return false;
    }
    if (!isatty(outputFd)) {
        error = "standard output is not a terminal";
        return false;
    }
    separateOutput_ = !sameDevice(inputFd, outputFd);
    // The pipe is made last in this condition, so a failure to read the settings leaves no
    // descriptors to close.
    if (tcgetattr(inputFd, &g_savedInput) != 0 ||
        (separateOutput_ && tcgetattr(outputFd, &g_savedOutput) != 0) || !makePipe()) {
        error = "cannot read the terminal's settings";
        return false;
    }
    inputFd_ = g_inputFd = inputFd;
    outputFd_ = g_outputFd = outputFd;
    g_separateOutput = separateOutput_;
    g_signalled = 0;
    g_resized = 0;
    g_stop = 0;
    g_continued = 0;
    g_terminate = 0;
    installHandlers();
    // Set before enterRaw, because restore returns at once when the session is not open and would
    // leave the handlers and the pipe in place after a failure.
    open_ = true;
    if (!enterRaw()) {
        restore();
        error = "cannot set the terminal's modes";
        return false;
    }
    return true;
}

// Raw input without discarding typed-ahead keys, signals kept (Ctrl-C,
// Ctrl-Z), and no output processing so a line feed only moves down.
bool TerminalSession::enterRaw() {
    // Starts from the saved settings rather than the current ones, so repeated calls give the same
    // modes.
    termios raw = g_savedInput;
    raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
    raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    raw.c_cflag |= CS8;
    // With these two values a read returns as soon as one byte is there, with no timer.
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    if (!separateOutput_) raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    if (tcsetattr(inputFd_, TCSANOW, &raw) != 0) return false;
    if (separateOutput_) {
        termios output = g_savedOutput;
        output.c_oflag &= ~static_cast<tcflag_t>(OPOST);
        if (tcsetattr(outputFd_, TCSANOW, &output) != 0) return false;
    }
    // Set before the entry sequence is written, so a failed write or a crash during it still leads
    // to a restore.
    g_active = 1;
    return write(ENTER_SEQUENCE);
}

void TerminalSession::restore(std::string_view farewell) {
    if (!open_) return;
    if (g_active) {
        // Sent while output processing is still off, so a line feed in it moves straight down.
        if (!farewell.empty()) write(farewell);
        minimalRestore();
    }
    // The handlers go before the pipe is closed; otherwise a late signal would write to a closed
    // or reused descriptor.
    removeHandlers();
    ::close(g_wakeRead);
    ::close(g_wakeWrite);
    g_wakeRead = g_wakeWrite = g_inputFd = g_outputFd = -1;
    open_ = false;
}

bool TerminalSession::signalled() { return g_signalled != 0; }

SignalEvents TerminalSession::takeEvents() {
    // Cleared before the notes are read: a signal that arrives from here on sets it again, so the
    // next check looks once more.
    g_signalled = 0;
    SignalEvents events;
    events.resized = g_resized != 0;
    events.stop = g_stop != 0;
    events.continued = g_continued != 0;
    // Copied but not cleared, so a further termination signal takes the immediate exit in
    // noteSignal.
    events.terminate = g_terminate;
    g_resized = 0;
    g_stop = 0;
    g_continued = 0;
    return events;
}

void TerminalSession::suspend(std::string_view farewell) {
    if (!open_) return;
    if (g_active) {
        write(farewell);
        minimalRestore();
    }
    ::signal(SIGTSTP, SIG_DFL);
    raise(SIGTSTP);  // stops here until continued
    install(SIGTSTP, noteSignal, SA_RESTART);
    // Being continued also runs the SIGCONT handler, so the console may call reenter again at its
    // next poll; that only sets the same modes once more.
    reenter();
}

void TerminalSession::reenter() {
    if (open_) enterRaw();
}

void TerminalSession::endBySignal(int signal) {
    ::signal(signal, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    // Raising a blocked signal would only leave it pending. Ending by the signal itself lets the
    // parent process see the real cause; the exit code below follows the shell convention, for
    // example 143 for SIGTERM (15).
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(signal);
    _exit(128 + signal);  // only when the signal did not end the process
}

bool TerminalSession::write(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(outputFd_, bytes.data(), bytes.size());
        if (written > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(written));
        } else if (written < 0 && errno == EAGAIN) {
            // The descriptor can be non-blocking; this waits up to 100 ms for room instead of
            // spinning, then tries again.
            pollfd output{outputFd_, POLLOUT, 0};
            poll(&output, 1, 100);
        } else if (written < 0 && errno != EINTR) {
            return false;
        }
    }
    return true;
}

InputState TerminalSession::read(std::string& into) {
    InputState state = InputState::Nothing;
    // At most 16 * 4096 = 65536 bytes are taken per call; the rest stays queued for the next one.
    for (int chunk = 0; chunk < 16; ++chunk) {  // a bounded drain: a paste may keep coming
        pollfd input{inputFd_, POLLIN, 0};
        if (poll(&input, 1, 0) <= 0) return state;
        if ((input.revents & POLLIN) == 0) return InputState::Closed;  // hang-up or error
        char buffer[4096];
        const ssize_t count = ::read(inputFd_, buffer, sizeof buffer);
        if (count == 0) return InputState::Closed;
        // An interrupted read is no failure: the result is still Data if an earlier round added
        // bytes.
        if (count < 0) return errno == EINTR || errno == EAGAIN ? state : InputState::Closed;
        into.append(buffer, static_cast<std::size_t>(count));
        state = InputState::Data;
        if (static_cast<std::size_t>(count) < sizeof buffer) return state;
    }
    return state;
}

bool TerminalSession::wait(int milliseconds) {
    std::array<pollfd, 2> fds{{{inputFd_, POLLIN, 0}, {g_wakeRead, POLLIN, 0}}};
    // Zero means time ran out, a negative result usually that a signal interrupted the call. A
    // signal that came just before poll has left its byte in the pipe, so poll returns at once
    // instead of sleeping through it.
    if (poll(fds.data(), fds.size(), milliseconds) <= 0) return false;
    if (fds[1].revents & POLLIN) {
        char drain[64];
        while (::read(g_wakeRead, drain, sizeof drain) > 0) {
        }
    }
    // Also true on a hang-up, so the caller goes on to read and learns there that the input is
    // closed.
    return fds[0].revents != 0;
}

void TerminalSession::size(int& rows, int& columns) const {
    winsize size{};
    // If neither descriptor answers, both results are 0, which the console replaces with the full
    // screen size.
    if (ioctl(outputFd_, TIOCGWINSZ, &size) != 0 && ioctl(inputFd_, TIOCGWINSZ, &size) != 0) size = {};
    rows = size.ws_row;
    columns = size.ws_col;
}

}  // namespace kmap
