#include "bench/support/program_pty.h"

#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/pseudo_terminal.h"

extern char** environ;

namespace kmap::bench {

namespace {

[[noreturn]] void fail(const char* what) {
    std::perror(what);
    std::exit(1);
}

// The program's environment: ours with a UTF-8 locale and a common terminal type.
std::vector<std::string> programEnvironment() {
    std::vector<std::string> environment = {"TERM=xterm-256color", "LANG=C.UTF-8", "LC_ALL=C.UTF-8"};
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view text = *entry;
        const bool replaced =
            text.starts_with("TERM=") || text.starts_with("LANG=") || text.starts_with("LC_ALL=");
        if (!replaced) environment.emplace_back(text);
    }
    return environment;
}

// In the child: only async-signal-safe calls, as the benchmark may have
// other threads.
[[noreturn]] void runProgram(const char* slavePath, char* const* environment) {
    const int terminal = takeControllingTerminal(slavePath);
    if (terminal < 0) _exit(126);
    useAsStandardStreams(terminal, true);
    char* const argv[] = {const_cast<char*>(KMAP_BINARY), nullptr};
    execve(KMAP_BINARY, argv, environment);
    _exit(127);
}

double seconds(const timeval& time) { return static_cast<double>(time.tv_sec) + time.tv_usec / 1e6; }

}  // namespace

double milliseconds(Clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

ProgramPty::ProgramPty(int rows, int columns) {
    PseudoTerminal pty;
    if (!openPseudoTerminal(rows, columns, pty)) fail("posix_openpt");
    master_ = pty.master;
    const std::string& slavePath = pty.slavePath;
    std::vector<std::string> environment = programEnvironment();
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    pid_ = fork();
    if (pid_ < 0) fail("fork");
    if (pid_ == 0) {
        close(master_);
        runProgram(slavePath.c_str(), envp.data());
    }
}

ProgramPty::~ProgramPty() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
}

void ProgramPty::send(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t count = write(master_, bytes.data(), bytes.size());
        if (count < 0) fail("write");
        bytes.remove_prefix(static_cast<std::size_t>(count));
    }
}

bool ProgramPty::readSome(int timeoutMilliseconds, std::size_t limit) {
    pollfd output{master_, POLLIN, 0};
    if (poll(&output, 1, timeoutMilliseconds) <= 0) return true;
    char buffer[65536];
    const ssize_t count = read(master_, buffer, std::min(sizeof buffer, limit));
    if (count <= 0) return false;
    output_.append(buffer, static_cast<std::size_t>(count));
    bytesRead_ += static_cast<std::size_t>(count);
    for (int i = requests_.count({buffer, static_cast<std::size_t>(count)}); i > 0; --i)
        send(DeviceAttributesRequests::ANSWER);
    return true;
}

bool ProgramPty::readUntil(std::string_view text, std::chrono::milliseconds timeout) {
    const Clock::time_point end = Clock::now() + timeout;
    while (output_.find(text) == std::string::npos) {
        if (Clock::now() > end || !readSome(5)) return false;
    }
    output_.erase(0, output_.find(text) + text.size());
    return true;
}

void ProgramPty::drain(std::chrono::milliseconds duration) {
    const Clock::time_point end = Clock::now() + duration;
    while (Clock::now() < end) {
        if (!readSome(5)) return;
        output_.clear();
    }
}

bool ProgramPty::readSlowlyUntil(std::string_view text, int bytesPerSecond,
                                 std::chrono::milliseconds timeout) {
    constexpr auto TICK = std::chrono::milliseconds(50);
    const auto perTick = static_cast<std::size_t>(bytesPerSecond * TICK.count() / 1000);
    const Clock::time_point end = Clock::now() + timeout;
    Clock::time_point next = Clock::now();
    while (output_.find(text) == std::string::npos) {
        if (Clock::now() > end) return false;
        std::this_thread::sleep_until(next);
        next += TICK;
        for (std::size_t taken = 0; taken < perTick;) {
            const std::size_t before = bytesRead_;
            if (!readSome(0, perTick - taken)) return false;
            if (bytesRead_ == before) break;
            taken += bytesRead_ - before;
        }
    }
    output_.erase(0, output_.find(text) + text.size());
    return true;
}

long ProgramPty::wakeUpsSoFar() const {
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    const std::string field = "voluntary_ctxt_switches:";
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(field, 0) == 0) return std::stol(line.substr(field.size()));
    }
    return -1;
}

int ProgramPty::quit() {
    send("\x1b");
    while (readSome(1000)) output_.clear();
    return reap();
}

double ProgramPty::quitUnread(std::chrono::milliseconds timeout) { return timedQuit(timeout, false); }

double ProgramPty::quitReading(std::chrono::milliseconds timeout) { return timedQuit(timeout, true); }

double ProgramPty::timedQuit(std::chrono::milliseconds timeout, bool reading) {
    const Clock::time_point start = Clock::now();
    send("\x1b");
    double elapsed = -1;
    while (Clock::now() - start < timeout) {
        siginfo_t info{};
        if (waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
            info.si_pid == pid_) {
            elapsed = milliseconds(Clock::now() - start);
            break;
        }
        if (reading) {
            readSome(1);
            output_.clear();
        } else {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
    if (elapsed < 0) return elapsed;
    while (readSome(100)) output_.clear();
    reap();
    return elapsed;
}

int ProgramPty::reap() {
    int status = 0;
    rusage usage{};
    if (wait4(pid_, &status, 0, &usage) != pid_) fail("wait4");
    cpuSeconds_ = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    wakeUps_ = usage.ru_nvcsw;
    peakResidentKib_ = usage.ru_maxrss;  // kibibytes on Linux
    termios modes{};
    modesRestored_ = tcgetattr(master_, &modes) == 0 && (modes.c_lflag & (ICANON | ECHO)) == (ICANON | ECHO);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace kmap::bench
