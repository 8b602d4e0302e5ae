// A reference renderer for the benchmarks: draws a kmap::Screen with a stock
// ncursesw screen on a private pseudo-terminal and counts the bytes curses's
// optimiser sends for each refresh. The program itself uses no curses; this is
// only the yardstick our own terminal backend is measured against.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "console/screen.h"

namespace kmap::bench {

// The Unicode character shown for a code page 437 code (0 reads as a blank).
char32_t cp437ToUnicode(std::uint8_t code);

class CursesReference {
public:
    // Opens an xterm-256color curses screen of `rows` x 80 on a fresh
    // pseudo-terminal (raw, UTF-8 locale), sets up a colour pair for each
    // foreground 0-15 on background 0-7, and refreshes the blank screen once so
    // that the terminal starts cleared to light grey on black. Everything sent
    // up to then is counted in initBytes(), never in a paint. Sets LC_ALL to
    // C.UTF-8 for the process. Throws std::runtime_error when any step fails.
    explicit CursesReference(int rows = MAP_ROWS);
    ~CursesReference();
    CursesReference(const CursesReference&) = delete;
    CursesReference& operator=(const CursesReference&) = delete;

    int rows() const { return rows_; }
    // Bytes of the one-time start: alternate screen, modes, colours, the clear.
    std::size_t initBytes() const { return initOutput_.size(); }
    const std::string& initOutput() const { return initOutput_; }

    // Draws every cell of `screen` into curses's window, puts the cursor where
    // the screen has it, refreshes, and returns the bytes curses sent for that
    // refresh alone: the whole screen on the first call, the difference from the
    // previous paint after that. A screen of another height first resizes the
    // curses screen to it, which makes curses clear and redraw in that refresh.
    std::size_t paint(const Screen& screen);
    // As paint(), but curses is told that the terminal's contents are unknown,
    // so it clears and redraws everything (what it does after a mode change).
    std::size_t repaint(const Screen& screen);

    // The exact bytes sent by the last paint() or repaint().
    const std::string& lastOutput() const { return lastOutput_; }

private:
    struct State;  // the curses screen, the pseudo-terminal and its reader
    void resize(int rows);
    void draw(const Screen& screen);
    std::string refresh();  // refreshes, then collects exactly what that sent

    int rows_;
    std::string initOutput_;
    std::string lastOutput_;
    std::unique_ptr<State> state_;
};

}  // namespace kmap::bench
