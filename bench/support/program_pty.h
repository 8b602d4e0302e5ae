// The program itself on a fresh pseudo-terminal, for benchmarks that time
// what a user would see: keys written in, output read back as bytes.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <string_view>

#include "tests/support/pseudo_terminal.h"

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
    // The program's voluntary context switches so far, while it runs; -1
    // where the system does not tell (no /proc).
    long wakeUpsSoFar() const;
    // Reads like a terminal that takes `bytesPerSecond`, until `text`
    // appears in what arrived since the last call that found something;
    // false on timeout or end of output.
    bool readSlowlyUntil(std::string_view text, int bytesPerSecond, std::chrono::milliseconds timeout);
    // Sends Escape and waits for the program to end; its exit status.
    int quit();
    // Sends Escape and waits for the program to end without reading its
    // output meanwhile (a terminal that has stopped reading); the time from
    // Escape to the end, in milliseconds, or a negative value when it had not
    // ended after `timeout`. Reads the rest of the output afterwards.
    double quitUnread(std::chrono::milliseconds timeout);
    // The same, reading the output meanwhile as a terminal would.
    double quitReading(std::chrono::milliseconds timeout);
    // Once it quit: CPU seconds (user plus system) the program used in all,
    // its voluntary context switches (its wake-ups from a wait), its peak
    // resident memory, and whether the terminal is back in line mode with echo.
    double cpuSeconds() const { return cpuSeconds_; }
    long wakeUps() const { return wakeUps_; }
    long peakResidentKib() const { return peakResidentKib_; }
    bool modesRestored() const { return modesRestored_; }

private:
    bool readSome(int timeoutMilliseconds, std::size_t limit = 65536);
    // Sends Escape and times the end; reads the output meanwhile with `reading`.
    double timedQuit(std::chrono::milliseconds timeout, bool reading);
    // Collects what the program cost once it ended.
    int reap();

    pid_t pid_ = -1;
    int master_ = -1;
    DeviceAttributesRequests requests_;  // answered as a terminal answers them
    std::string output_;
    double cpuSeconds_ = 0;
    long wakeUps_ = 0;
    long peakResidentKib_ = 0;
    bool modesRestored_ = false;
    std::size_t bytesRead_ = 0;
};

double milliseconds(Clock::duration duration);

}  // namespace kmap::bench
