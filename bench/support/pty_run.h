// Runs a piece of code in a child process whose standard input and output are
// a fresh pseudo-terminal, drains what it writes, and reports what it cost.
#pragma once

#include <cstddef>
#include <functional>

namespace kmap::bench {

struct PtyRun {
    double cpuSeconds = 0;  // user plus system time of the child
    double wallSeconds = 0;
    std::size_t bytes = 0;  // bytes the child wrote to the terminal
    int status = -1;        // as waitpid gives it
};

// Forks; the child runs `body` on a `rows` x `columns` pseudo-terminal with a
// UTF-8 locale and exits 0 when it returns. The parent reads the terminal
// until the child ends. Exits the benchmark with a message when that fails.
PtyRun runInPty(int rows, int columns, const std::function<void()>& body);

}  // namespace kmap::bench
