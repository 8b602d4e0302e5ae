#include "terminal/terminal_modes.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "terminal/sequences.h"

namespace kmap {

namespace {

// Entry: autowrap off (writing the last cell never scrolls), bracketed paste
// on, cursor hidden.
constexpr std::string_view ENTER_SEQUENCE = "\x1b[?7l\x1b[?2004h\x1b[?25l";
// Asked once at start-up, never waited for: does the terminal speak the
// keyboard protocol, and does it know synchronized output (mode 2026)?
constexpr std::string_view QUERIES = "\x1b[?u\x1b[?2026$p";
// The keyboard protocol's "disambiguate escape codes" flag, pushed and popped.
constexpr char PUSH_KEYBOARD[] = "\x1b[>1u";
constexpr char POP_KEYBOARD[] = "\x1b[<u";
// Cancels an escape sequence cut short when unsent output was dropped.
constexpr char CANCEL[] = "\x18";
// Exit: colours back to normal, paste off, autowrap on, cursor shown. Plain
// arrays so the crash handler can send them.
constexpr char RESTORE_SEQUENCE[] = "\x1b[0m\x1b[?2004l\x1b[?7h\x1b[?25h";
// How long the restore may wait for a terminal that reads slowly or not at all.
constexpr long long RESTORE_BUDGET_MS = 50;
constexpr std::size_t FAREWELL_CAPACITY = 64;
// A terminal that takes nothing for this long is taken as one that has stopped reading.
constexpr std::chrono::milliseconds STALL_LIMIT{20};

// State shared with the signal handlers; one terminal per process.
volatile sig_atomic_t g_active = 0;     // raw mode is on
volatile sig_atomic_t g_pending = 0;    // a write is cut short: the terminal has part of it
volatile sig_atomic_t g_frameOpen = 0;  // a synchronized frame has begun and not ended
volatile sig_atomic_t g_keyboard = 0;   // the keyboard flag reached the terminal: pop it
int g_inputFd = -1;
int g_outputFd = -1;
int g_inputFlags = 0;
int g_outputFlags = 0;
termios g_savedInput{};
termios g_savedOutput{};
bool g_separateOutput = false;
// The crash farewell, double-buffered so a crash never sees one half-written.
char g_farewell[2][FAREWELL_CAPACITY];
volatile sig_atomic_t g_farewellLength[2] = {0, 0};
volatile sig_atomic_t g_farewellIndex = 0;

long long monotonicMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// Writes until all is written, the terminal fails, or `deadline` passes
// (async-signal-safe).
void writeUntil(const char* bytes, std::size_t length, long long deadline) {
    while (length > 0) {
        const ssize_t written = ::write(g_outputFd, bytes, length);
        if (written > 0) {
            bytes += written;
            length -= static_cast<std::size_t>(written);
            continue;
        }
        if (written < 0 && errno == EINTR) continue;
        if (written < 0 && errno != EAGAIN) return;
        const long long left = deadline - monotonicMilliseconds();
        if (left <= 0) return;
        pollfd output{g_outputFd, POLLOUT, 0};
        poll(&output, 1, static_cast<int>(left));
    }
}

template <std::size_t N>
void writeUntil(const char (&bytes)[N], long long deadline) {
    writeUntil(bytes, N - 1, deadline);
}

// The restore that every way out runs, async-signal-safe: a frame cut short
// is dropped and cancelled, an open synchronized frame ended, the cursor
// placed by `farewell`, the keyboard flag popped, the modes and the file
// flags put back.
void restoreModes(const char* farewell, std::size_t length) {
    if (!g_active) return;
    g_active = 0;
    const int saved = errno;
    const long long deadline = monotonicMilliseconds() + RESTORE_BUDGET_MS;
    if (g_pending) {
        tcflush(g_outputFd, TCOFLUSH);
        writeUntil(CANCEL, deadline);
        g_pending = 0;
    }
    if (g_frameOpen) writeUntil(SYNC_END, deadline);
    g_frameOpen = 0;
    writeUntil(farewell, length, deadline);
    if (g_keyboard) writeUntil(POP_KEYBOARD, deadline);
    g_keyboard = 0;
    writeUntil(RESTORE_SEQUENCE, deadline);
    tcsetattr(g_inputFd, TCSANOW, &g_savedInput);
    if (g_separateOutput) tcsetattr(g_outputFd, TCSANOW, &g_savedOutput);
    fcntl(g_outputFd, F_SETFL, g_outputFlags);
    fcntl(g_inputFd, F_SETFL, g_inputFlags);
    errno = saved;
}

void emergencyRestore() {
    const int index = g_farewellIndex;
    restoreModes(g_farewell[index], static_cast<std::size_t>(g_farewellLength[index]));
}

bool sameDevice(int a, int b) {
    struct stat first {};
    struct stat second {};
    return fstat(a, &first) == 0 && fstat(b, &second) == 0 && first.st_rdev == second.st_rdev;
}

}  // namespace

bool TerminalModes::open(int inputFd, int outputFd, std::string& error) {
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
    g_inputFlags = fcntl(inputFd, F_GETFL);
    g_outputFlags = fcntl(outputFd, F_GETFL);
    if (tcgetattr(inputFd, &g_savedInput) != 0 ||
        (separateOutput_ && tcgetattr(outputFd, &g_savedOutput) != 0) || g_inputFlags < 0 ||
        g_outputFlags < 0) {
        error = "cannot read the terminal's settings";
        return false;
    }
    if (!installSignalHandlers(emergencyRestore, error)) return false;
    inputFd_ = g_inputFd = inputFd;
    outputFd_ = g_outputFd = outputFd;
    g_separateOutput = separateOutput_;
    g_keyboard = 0;
    keyboardWanted_ = false;
    g_farewellLength[0] = 0;
    g_farewellLength[1] = 0;
    open_ = true;
    if (!enterRaw(false) || !send(QUERIES)) {
        restore();
        error = "cannot set the terminal's modes";
        return false;
    }
    return true;
}

// Raw input without discarding typed-ahead keys, signals kept (Ctrl-C,
// Ctrl-Z), no output processing so a line feed only moves down, and output
// that never blocks.
bool TerminalModes::enterRaw(bool pushKeyboard) {
    termios raw = g_savedInput;
    raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
    raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    raw.c_cflag |= CS8;
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    if (!separateOutput_) raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    if (tcsetattr(inputFd_, TCSANOW, &raw) != 0) return false;
    g_active = 1;  // from here on a failure is put back by the restore
    if (separateOutput_) {
        termios output = g_savedOutput;
        output.c_oflag &= ~static_cast<tcflag_t>(OPOST);
        if (tcsetattr(outputFd_, TCSANOW, &output) != 0) return false;
    }
    if (fcntl(outputFd_, F_SETFL, g_outputFlags | O_NONBLOCK) != 0) return false;
    if (!send(ENTER_SEQUENCE)) return false;
    return !pushKeyboard || !keyboardWanted_ || sendPush();
}

void TerminalModes::restore(std::string_view farewell) {
    if (!open_) return;
    restoreModes(farewell.data(), farewell.size());
    dropPending();
    removeSignalHandlers();
    g_inputFd = g_outputFd = -1;
    open_ = false;
}

void TerminalModes::suspend(std::string_view farewell) {
    if (!open_) return;
    restoreModes(farewell.data(), farewell.size());
    dropPending();
    stopBySignal();
    enterRaw(true);
}

// A stop the program did not see (SIGSTOP) leaves the terminal to whoever
// ran meanwhile: the modes are set again; the keyboard flag, never popped,
// stays pushed.
void TerminalModes::reenter() {
    if (open_) enterRaw(false);
}

bool TerminalModes::send(std::string_view bytes, bool synchronized) {
    if (!hasPending()) startAfresh();
    pending_.append(bytes);
    pendingSynchronized_ = pendingSynchronized_ || synchronized;
    return sendPending();
}

bool TerminalModes::sendPending() {
    while (hasPending()) {
        const ssize_t written =
            ::write(outputFd_, pending_.data() + pendingStart_, pending_.size() - pendingStart_);
        if (written > 0) {
            pendingStart_ += static_cast<std::size_t>(written);
            if (pendingSynchronized_) g_frameOpen = 1;
        } else if (written < 0 && errno == EINTR) {
            continue;
        } else if (written < 0 && errno != EAGAIN) {
            return false;
        } else {
            break;  // the terminal takes no more for now
        }
    }
    if (pushEnd_ > 0 && pendingStart_ >= pushEnd_) {
        g_keyboard = 1;
        pushEnd_ = 0;
    }
    g_pending = hasPending();
    if (!hasPending()) {
        g_frameOpen = 0;
        dropPending();
    }
    return true;
}

bool TerminalModes::drain(Clock::time_point deadline) {
    Clock::time_point progress = Clock::now();
    std::size_t taken = pendingStart_;
    for (;;) {
        if (!sendPending()) return false;
        if (!hasPending()) return true;
        const Clock::time_point now = Clock::now();
        if (pendingStart_ != taken) {
            taken = pendingStart_;
            progress = now;
        }
        const Clock::time_point until = std::min(deadline, progress + STALL_LIMIT);
        if (now >= until) return false;
        pollfd output{outputFd_, POLLOUT, 0};
        poll(&output, 1, static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(until - now).count()));
    }
}

void TerminalModes::dropPending() {
    startAfresh();
    pushEnd_ = 0;
}

// With nothing waiting, the buffer starts again from its beginning.
void TerminalModes::startAfresh() {
    pending_.clear();
    pendingStart_ = 0;
    pendingSynchronized_ = false;
}

bool TerminalModes::pushKeyboardProtocol() {
    keyboardWanted_ = true;
    return sendPush();
}

// The flag counts as pushed once all of its bytes are written: a push cut
// short and dropped is never popped.
bool TerminalModes::sendPush() {
    if (!hasPending()) startAfresh();
    pushEnd_ = pending_.size() + std::strlen(PUSH_KEYBOARD);
    return send(PUSH_KEYBOARD);
}

void TerminalModes::setCrashFarewell(std::string_view farewell) {
    if (farewell.size() > FAREWELL_CAPACITY) return;
    const int next = 1 - g_farewellIndex;
    farewell.copy(g_farewell[next], farewell.size());
    g_farewellLength[next] = static_cast<sig_atomic_t>(farewell.size());
    g_farewellIndex = next;
}

InputState TerminalModes::read(std::string& into) {
    InputState state = InputState::Nothing;
    for (int chunk = 0; chunk < 16; ++chunk) {  // a bounded drain: a paste may keep coming
        pollfd input{inputFd_, POLLIN, 0};
        if (poll(&input, 1, 0) <= 0) return state;
        if ((input.revents & POLLIN) == 0) return InputState::Closed;  // hang-up or error
        char buffer[4096];
        const ssize_t count = ::read(inputFd_, buffer, sizeof buffer);
        if (count == 0) return InputState::Closed;
        if (count < 0) return errno == EINTR || errno == EAGAIN ? state : InputState::Closed;
        into.append(buffer, static_cast<std::size_t>(count));
        state = InputState::Data;
        if (static_cast<std::size_t>(count) < sizeof buffer) return state;
    }
    return state;
}

Readiness TerminalModes::wait(std::optional<std::chrono::microseconds> timeout) {
    const bool output = hasPending();
    std::array<pollfd, 3> fds{
        {{inputFd_, POLLIN, 0}, {signalWakeDescriptor(), POLLIN, 0}, {outputFd_, POLLOUT, 0}}};
    int milliseconds = -1;
    if (timeout)
        milliseconds =
            static_cast<int>((std::max<std::chrono::microseconds::rep>(timeout->count(), 0) + 999) / 1000);
    Readiness ready;
    if (poll(fds.data(), output ? 3 : 2, milliseconds) <= 0) return ready;
    if (fds[1].revents & POLLIN) clearSignalWake();
    ready.input = fds[0].revents != 0;
    ready.output = output && fds[2].revents != 0;
    return ready;
}

void TerminalModes::size(int& rows, int& columns) const {
    winsize size{};
    if (ioctl(outputFd_, TIOCGWINSZ, &size) != 0 && ioctl(inputFd_, TIOCGWINSZ, &size) != 0) size = {};
    rows = size.ws_row;
    columns = size.ws_col;
}

}  // namespace kmap
