#include "bench/support/pty_run.h"

#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/support/pseudo_terminal.h"

namespace kmap::bench {

namespace {

[[noreturn]] void fail(const char* what) {
    std::perror(what);
    std::exit(1);
}

double seconds(const timeval& time) { return static_cast<double>(time.tv_sec) + time.tv_usec / 1e6; }

[[noreturn]] void runChild(const std::string& slavePath, const std::function<void()>& body) {
    const int terminal = takeControllingTerminal(slavePath.c_str());
    if (terminal < 0) _exit(127);
    useAsStandardStreams(terminal, false);
    setenv("LANG", "C.UTF-8", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    body();
    std::exit(0);
}

}  // namespace

PtyRun runInPty(int rows, int columns, const std::function<void()>& body) {
    PseudoTerminal pty;
    if (!openPseudoTerminal(rows, columns, pty)) fail("posix_openpt");
    const int master = pty.master;
    const std::string& slavePath = pty.slavePath;
    const auto started = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid < 0) fail("fork");
    if (pid == 0) {
        close(master);
        runChild(slavePath, body);
    }
    PtyRun run;
    DeviceAttributesRequests requests;
    char buffer[8192];
    for (;;) {
        pollfd output{master, POLLIN, 0};
        if (poll(&output, 1, 50) > 0) {
            const ssize_t count = read(master, buffer, sizeof buffer);
            if (count > 0) run.bytes += static_cast<std::size_t>(count);
            // Answered as a terminal answers it, or the child's exit waits for the answer.
            for (int i = count > 0 ? requests.count({buffer, static_cast<std::size_t>(count)}) : 0; i > 0;
                 --i) {
                ssize_t ignored = write(master, DeviceAttributesRequests::ANSWER.data(),
                                        DeviceAttributesRequests::ANSWER.size());
                (void)ignored;
            }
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
