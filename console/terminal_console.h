// The console on a POSIX terminal. (Owned by the terminal backend; this is its public face.)
#pragma once

#include <memory>
#include <string>

#include "console/console.h"

namespace kmap {

class TerminalConsole final : public Console {
public:
    // Opens on a pair of terminal descriptors: raw mode, signal handling and a
    // full first paint. Returns null with a one-line reason when either
    // descriptor is not a terminal; nothing is changed then.
    static std::unique_ptr<TerminalConsole> open(int inputFd, int outputFd, std::string& error);
    ~TerminalConsole() override;  // restores the terminal

    std::string pollKey() override;
    void waitForKey() override;
    void beep() override;
    [[noreturn]] void endProgram() override;

    // Sends what changed since the last flush.
    void flush();
};

}  // namespace kmap
