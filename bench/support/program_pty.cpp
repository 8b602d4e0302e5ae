#include "bench/support/program_pty.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace kmap::bench {

namespace {

[[noreturn]] void fail(const char* what) {
    std::perror(what);
    std::exit(1);
}

[[noreturn]] void runProgram(const std::string& slavePath, int rows, int columns) {
    setsid();
    const int terminal = open(slavePath.c_str(), O_RDWR);
    if (terminal < 0) _exit(126);
    ioctl(terminal, TIOCSCTTY, 0);
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    ioctl(terminal, TIOCSWINSZ, &size);
    dup2(terminal, STDIN_FILENO);
    dup2(terminal, STDOUT_FILENO);
    dup2(terminal, STDERR_FILENO);
    if (terminal > STDERR_FILENO) close(terminal);
    setenv("TERM", "xterm-256color", 1);
    setenv("LANG", "C.UTF-8", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    execl(KMAP_BINARY, KMAP_BINARY, static_cast<char*>(nullptr));
    _exit(127);
}

double seconds(const timeval& time) { return static_cast<double>(time.tv_sec) + time.tv_usec / 1e6; }

}  // namespace

double milliseconds(Clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

ProgramPty::ProgramPty(int rows, int columns) {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) fail("posix_openpt");
    const char* slaveName = ptsname(master_);
    if (slaveName == nullptr) fail("ptsname");
    const std::string slavePath = slaveName;
    pid_ = fork();
    if (pid_ < 0) fail("fork");
    if (pid_ == 0) {
        close(master_);
        runProgram(slavePath, rows, columns);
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

bool ProgramPty::readSome(int timeoutMilliseconds) {
    pollfd output{master_, POLLIN, 0};
    if (poll(&output, 1, timeoutMilliseconds) <= 0) return true;
    char buffer[65536];
    const ssize_t count = read(master_, buffer, sizeof buffer);
    if (count <= 0) return false;
    output_.append(buffer, static_cast<std::size_t>(count));
    bytesRead_ += static_cast<std::size_t>(count);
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

int ProgramPty::quit() {
    send("\x1b");
    while (readSome(1000)) output_.clear();
    int status = 0;
    rusage usage{};
    if (wait4(pid_, &status, 0, &usage) != pid_) fail("wait4");
    cpuSeconds_ = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace kmap::bench
