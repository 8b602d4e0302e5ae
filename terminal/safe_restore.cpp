#include "terminal/safe_restore.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <cstddef>

#include "terminal/sequences.h"

namespace kmap {

namespace {

// Plain arrays, so the crash handler can send them.
// Cancels an escape sequence cut short when unsent output was dropped.
constexpr char CANCEL[] = "\x18";
// Exit: colours back to normal, paste off, autowrap on, cursor shown.
constexpr char RESTORE_SEQUENCE[] = "\x1b[0m\x1b[?2004l\x1b[?7h\x1b[?25h";
// How long the restore may wait for a terminal that reads slowly or not at all.
constexpr long long RESTORE_BUDGET_MS = 50;
constexpr std::size_t FAREWELL_CAPACITY = 64;

// State shared with the signal handlers.
SavedTerminal g_saved;
volatile sig_atomic_t g_active = 0;     // raw mode is on
volatile sig_atomic_t g_pending = 0;    // a write is cut short: the terminal has part of it
volatile sig_atomic_t g_frameOpen = 0;  // a synchronized frame has begun and not ended
volatile sig_atomic_t g_keyboard = 0;   // the keyboard flag reached the terminal: pop it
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
        const ssize_t written = ::write(g_saved.outputFd, bytes, length);
        if (written > 0) {
            bytes += written;
            length -= static_cast<std::size_t>(written);
            continue;
        }
        if (written < 0 && errno == EINTR) continue;
        if (written < 0 && errno != EAGAIN) return;
        const long long left = deadline - monotonicMilliseconds();
        if (left <= 0) return;
        pollfd output{g_saved.outputFd, POLLOUT, 0};
        poll(&output, 1, static_cast<int>(left));
    }
}

template <std::size_t N>
void writeUntil(const char (&bytes)[N], long long deadline) {
    writeUntil(bytes, N - 1, deadline);
}

void restoreModes(const char* farewell, std::size_t length) {
    if (!g_active) return;
    g_active = 0;
    const int saved = errno;
    const long long deadline = monotonicMilliseconds() + RESTORE_BUDGET_MS;
    if (g_pending) {
        tcflush(g_saved.outputFd, TCOFLUSH);
        writeUntil(CANCEL, deadline);
        g_pending = 0;
    }
    if (g_frameOpen) writeUntil(SYNC_END, deadline);
    g_frameOpen = 0;
    writeUntil(farewell, length, deadline);
    if (g_keyboard) writeUntil(POP_KEYBOARD, deadline);
    g_keyboard = 0;
    writeUntil(RESTORE_SEQUENCE, deadline);
    tcsetattr(g_saved.inputFd, TCSANOW, &g_saved.input);
    if (g_saved.separateOutput) tcsetattr(g_saved.outputFd, TCSANOW, &g_saved.output);
    fcntl(g_saved.outputFd, F_SETFL, g_saved.outputFlags);
    fcntl(g_saved.inputFd, F_SETFL, g_saved.inputFlags);
    errno = saved;
}

}  // namespace

SavedTerminal& savedTerminal() { return g_saved; }

bool terminalHeld() { return g_saved.inputFd >= 0; }

void holdTerminal(int inputFd, int outputFd) {
    g_saved.inputFd = inputFd;
    g_saved.outputFd = outputFd;
    g_keyboard = 0;
    g_farewellLength[0] = 0;
    g_farewellLength[1] = 0;
}

void releaseTerminal() { g_saved.inputFd = g_saved.outputFd = -1; }

void noteRawMode() { g_active = 1; }
void noteOutputCut(bool cut) { g_pending = cut ? 1 : 0; }
void noteFrameOpen(bool open) { g_frameOpen = open ? 1 : 0; }
void noteKeyboardPushed(bool pushed) { g_keyboard = pushed ? 1 : 0; }

void setCrashFarewell(std::string_view farewell) {
    if (farewell.size() > FAREWELL_CAPACITY) return;
    const int next = 1 - g_farewellIndex;
    farewell.copy(g_farewell[next], farewell.size());
    g_farewellLength[next] = static_cast<sig_atomic_t>(farewell.size());
    g_farewellIndex = next;
}

void restoreTerminal(std::string_view farewell) { restoreModes(farewell.data(), farewell.size()); }

void emergencyRestore() {
    const int index = g_farewellIndex;
    restoreModes(g_farewell[index], static_cast<std::size_t>(g_farewellLength[index]));
}

}  // namespace kmap
