// The program itself on a fresh pseudo-terminal, for benchmarks that time
// what a user would see: keys written in, output read back as bytes.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <string_view>

namespace kmap::bench {

using Clock = std::chrono::steady_clock;

class ProgramPty {
public:
    // Starts the program on a rows x columns terminal with a UTF-8 locale.
    ProgramPty(int rows, int columns);
    ~ProgramPty();  // kills the program if it still runs
    ProgramPty(const ProgramPty&) = delete;
    ProgramPty& operator=(const ProgramPty&) = delete;

    void send(std::string_view bytes);
    // Reads until `text` appears in what arrived since the last call that
    // found something (or since start); false on timeout or end of output.
    bool readUntil(std::string_view text, std::chrono::milliseconds timeout = std::chrono::seconds(5));
    // Reads and drops output for `duration`.
    void drain(std::chrono::milliseconds duration);
    // Bytes read since the last readUntil that found its text.
    const std::string& pending() const { return output_; }
    // Bytes read in all since the start.
    std::size_t bytesRead() const { return bytesRead_; }
    // Sends Escape and waits for the program to end; its exit status.
    int quit();
    // CPU seconds (user plus system) the program used in all, once it quit.
    double cpuSeconds() const { return cpuSeconds_; }

private:
    bool readSome(int timeoutMilliseconds);

    pid_t pid_ = -1;
    int master_ = -1;
    std::string output_;
    double cpuSeconds_ = 0;
    std::size_t bytesRead_ = 0;
};

double milliseconds(Clock::duration duration);

}  // namespace kmap::bench
