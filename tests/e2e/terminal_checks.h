// Checks shared by the end-to-end tests: the palette the program's colours
// should arrive as, and the state the terminal must be left in.
#pragma once

#include <gtest/gtest.h>
#include <termios.h>

#include <string>

#include "pty_terminal.h"

namespace kmap::e2e {

// ANSI palette index of each PC colour.
inline constexpr int PC_TO_ANSI[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

// True once the output holds the whole restore after the last entry into raw
// mode: a state to wait for before expectTerminalRestored looks at it.
inline bool restoreArrived(const PtyTerminal& term) {
    const std::string& out = term.output();
    const std::size_t tail = out.rfind("\x1b[?2004h");
    if (tail == std::string::npos) return false;
    for (const char* sequence : {"\x1b[0m", "\x1b[?2004l", "\x1b[?7h", "\x1b[?25h"}) {
        if (out.find(sequence, tail) == std::string::npos) return false;
    }
    return true;
}

// The terminal as the program found it: line mode and echo back, the modes
// the program set turned off again after its last entry into raw mode
// (colours, bracketed paste, autowrap, cursor), the keyboard protocol's flag
// popped.
inline void expectTerminalRestored(const PtyTerminal& term) {
    const termios before = term.modesBefore();
    const termios now = term.modes();
    EXPECT_NE(now.c_lflag & ICANON, 0u);
    EXPECT_NE(now.c_lflag & ECHO, 0u);
    EXPECT_EQ(now.c_lflag & (ECHO | ICANON | ISIG | IEXTEN),
              before.c_lflag & (ECHO | ICANON | ISIG | IEXTEN));
    EXPECT_EQ(now.c_iflag & (ICRNL | IXON), before.c_iflag & (ICRNL | IXON));
    EXPECT_EQ(now.c_oflag & OPOST, before.c_oflag & OPOST);
    const std::string& out = term.output();
    const std::size_t tail = out.rfind("\x1b[?2004h");
    ASSERT_NE(tail, std::string::npos) << "the program never entered raw mode";
    for (const char* sequence : {"\x1b[0m", "\x1b[?2004l", "\x1b[?7h", "\x1b[?25h"}) {
        EXPECT_NE(out.find(sequence, tail), std::string::npos) << "missing restore of " << sequence + 1;
    }
    EXPECT_TRUE(term.cursorVisible());
    EXPECT_EQ(term.keyboardFlagsPushed(), 0) << "the keyboard protocol's flag stays pushed";
}

}  // namespace kmap::e2e
