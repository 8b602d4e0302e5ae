#include "bench/support/pty_run.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace kmap::bench {

namespace {

[[noreturn]] void fail(const char* what) {
    std::perror(what);
    std::exit(1);
}

double seconds(const timeval& time) { return static_cast<double>(time.tv_sec) + time.tv_usec / 1e6; }

[[noreturn]] void runChild(const std::string& slavePath, const std::function<void()>& body) {
    setsid();
    const int terminal = open(slavePath.c_str(), O_RDWR);
    if (terminal < 0) _exit(127);
    ioctl(terminal, TIOCSCTTY, 0);
    dup2(terminal, STDIN_FILENO);
    dup2(terminal, STDOUT_FILENO);
    if (terminal > STDERR_FILENO) close(terminal);
    setenv("LANG", "C.UTF-8", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    body();
    std::exit(0);
}

}  // namespace

PtyRun runInPty(int rows, int columns, const std::function<void()>& body) {
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) fail("posix_openpt");
    const std::string slavePath = ptsname(master);
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    ioctl(master, TIOCSWINSZ, &size);
    const auto started = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid < 0) fail("fork");
    if (pid == 0) {
        close(master);
        runChild(slavePath, body);
    }
    PtyRun run;
    char buffer[8192];
    for (;;) {
        pollfd output{master, POLLIN, 0};
        if (poll(&output, 1, 50) > 0) {
            const ssize_t count = read(master, buffer, sizeof buffer);
            if (count > 0) run.bytes += static_cast<std::size_t>(count);
        }
        rusage usage{};
        if (wait4(pid, &run.status, WNOHANG, &usage) == pid) {
            run.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
            break;
        }
    }
    run.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    close(master);
    return run;
}

}  // namespace kmap::bench
