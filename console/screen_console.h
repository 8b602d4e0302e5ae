// A console that only draws: the screen operations fill the in-memory screen,
// which the caller reads back; there is no keyboard and nothing is sent
// anywhere. The batch mode draws its maps on it.
#pragma once

#include <cstdlib>

#include "console/console.h"

namespace kmap {

class ScreenConsole final : public Console {
public:
    std::string pollKey() override { return {}; }
    void waitForKey() override {}
    void beep() override {}
    // Drawing a map reads no key and never ends the program.
    [[noreturn]] void endProgram() override { std::abort(); }
};

}  // namespace kmap
