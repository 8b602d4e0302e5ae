// The menu on a real terminal: runs the program in a pseudo-terminal of 80 x 60
// and measures (1) its CPU use while the menu sits idle with the spinner
// running, over 5 seconds (target under 1% of one core), and (2) the time from
// a key written into the terminal to its echo coming back (target under 5 ms
// median).
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "console/console.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int ROWS = 60;
constexpr int COLUMNS = 80;
constexpr double IDLE_SECONDS = 5.0;
constexpr int LATENCY_SAMPLES = 200;
// Letters that no escape sequence of the renderer ends with, so seeing one in
// the output means the echo has arrived.
constexpr char ECHO_KEYS[] = "ABCDEF";

struct Child {
    pid_t pid = -1;
    int master = -1;
    Clock::time_point started;
};

[[noreturn]] void fail(const char* what) {
    std::perror(what);
    std::exit(1);
}

// Starts the program on the slave side of a fresh pseudo-terminal.
Child spawn() {
    Child child;
    child.master = posix_openpt(O_RDWR | O_NOCTTY);
    if (child.master < 0 || grantpt(child.master) != 0 || unlockpt(child.master) != 0) fail("posix_openpt");
    const char* slaveName = ptsname(child.master);
    if (slaveName == nullptr) fail("ptsname");
    const std::string slavePath = slaveName;
    winsize size{};
    size.ws_row = ROWS;
    size.ws_col = COLUMNS;
    child.started = Clock::now();
    child.pid = fork();
    if (child.pid < 0) fail("fork");
    if (child.pid == 0) {
        setsid();
        const int slave = open(slavePath.c_str(), O_RDWR);
        if (slave < 0) _exit(126);
#ifdef TIOCSCTTY
        ioctl(slave, TIOCSCTTY, 0);
#endif
        ioctl(slave, TIOCSWINSZ, &size);
        dup2(slave, STDIN_FILENO);
        dup2(slave, STDOUT_FILENO);
        dup2(slave, STDERR_FILENO);
        if (slave > STDERR_FILENO) close(slave);
        close(child.master);
        setenv("TERM", "xterm-256color", 1);
        execl(KMAP_BINARY, KMAP_BINARY, static_cast<char*>(nullptr));
        _exit(127);
    }
    return child;
}

// Reads what is waiting for up to `timeoutMs`; appends it to `out` and returns
// false at end of output.
bool readSome(int fd, int timeoutMs, std::string& out) {
    pollfd pfd{fd, POLLIN, 0};
    if (poll(&pfd, 1, timeoutMs) <= 0) return true;
    char buffer[65536];
    const ssize_t count = read(fd, buffer, sizeof buffer);
    if (count <= 0) return false;
    out.append(buffer, static_cast<std::size_t>(count));
    return true;
}

// Reads and drops the output for `ms` milliseconds (the spinner never
// lets the output go quiet for long).
void drainFor(int fd, int ms) {
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(ms);
    std::string ignored;
    while (Clock::now() < end) {
        if (!readSome(fd, 5, ignored)) return;
        ignored.clear();
    }
}

void writeKey(int fd, char key) {
    if (write(fd, &key, 1) != 1) fail("write");
}

// Sends Escape, reads to the end of output and reaps the child with its usage.
int quitAndReap(Child& child, rusage& usage) {
    writeKey(child.master, kmap::KEY_ESCAPE);
    std::string ignored;
    while (readSome(child.master, 1000, ignored)) ignored.clear();
    int status = 0;
    if (wait4(child.pid, &status, 0, &usage) != child.pid) fail("wait4");
    close(child.master);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

double seconds(const timeval& time) { return static_cast<double>(time.tv_sec) + time.tv_usec / 1e6; }

// CPU over the whole life of a program that mostly sits on the menu.
void idleCpu() {
    Child child = spawn();
    drainFor(child.master, 500);
    const Clock::time_point idleStart = Clock::now();
    std::string output;
    while (Clock::now() - idleStart < std::chrono::duration<double>(IDLE_SECONDS)) {
        if (!readSome(child.master, 100, output)) break;
    }
    const std::size_t idleBytes = output.size();
    rusage usage{};
    const int status = quitAndReap(child, usage);
    const double wall = std::chrono::duration<double>(Clock::now() - child.started).count();
    const double cpu = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    std::printf("  idle menu: %.1f%% of one core (%.3f s CPU over %.2f s, start-up included; target < 1%%)\n",
                100.0 * cpu / wall, cpu, wall);
    std::printf("  %zu bytes sent in %.0f s of spinner; exit status %d\n", idleBytes, IDLE_SECONDS, status);
}

// Time from writing one letter into the terminal until it comes back.
double echoMilliseconds(int master, char key) {
    std::string output;
    const Clock::time_point start = Clock::now();
    writeKey(master, key);
    while (output.find(key) == std::string::npos) {
        if (!readSome(master, 1000, output)) fail("read");
        if (Clock::now() - start > std::chrono::seconds(2)) {
            std::fprintf(stderr, "menu_bench: no echo of %c\n", key);
            std::exit(1);
        }
    }
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void keyLatency() {
    Child child = spawn();
    drainFor(child.master, 500);
    std::vector<double> samples;
    samples.reserve(LATENCY_SAMPLES);
    for (int i = 0; i < LATENCY_SAMPLES; ++i) {
        samples.push_back(echoMilliseconds(child.master, ECHO_KEYS[i % (sizeof ECHO_KEYS - 1)]));
        writeKey(child.master, kmap::KEY_BACKSPACE);  // keeps the expression short
        drainFor(child.master, 10);
    }
    rusage usage{};
    const int status = quitAndReap(child, usage);
    std::sort(samples.begin(), samples.end());
    std::printf(
        "  key to echo: median %.3f ms, 90th percentile %.3f ms, worst %.3f ms over %d keys "
        "(target < 5 ms median); exit status %d\n",
        samples[samples.size() / 2], samples[samples.size() * 9 / 10], samples.back(), LATENCY_SAMPLES,
        status);
}

}  // namespace

int main() {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::printf("menu_bench: %s in a %d x %d pseudo-terminal\n", KMAP_BINARY, COLUMNS, ROWS);
    idleCpu();
    keyLatency();
    return 0;
}
