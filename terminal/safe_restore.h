// The restore that every way out of the terminal's modes runs: the normal
// exit, a suspend, and a crash signal's handler. It is async-signal-safe, so
// it reads only what was noted here beforehand: the modes to put back, what
// the terminal was last sent, and the farewell (the cursor's place) computed
// before any crash. One terminal per process.
#pragma once

#include <termios.h>

#include <string_view>

namespace kmap {

// What the restore puts back.
struct SavedTerminal {
    int inputFd = -1;
    int outputFd = -1;
    int inputFlags = 0;  // the descriptors' file status flags
    int outputFlags = 0;
    termios input{};
    termios output{};             // read only with separateOutput
    bool separateOutput = false;  // output on another terminal than input
};

// Filled while the terminal is taken; the restore reads it.
SavedTerminal& savedTerminal();
// True from holdTerminal until releaseTerminal: the process has its terminal.
bool terminalHeld();
// Notes the descriptors taken (after savedTerminal is filled); the crash
// farewell and the keyboard note start empty.
void holdTerminal(int inputFd, int outputFd);
void releaseTerminal();

// Raw mode is on: from here on the restore puts the modes back.
void noteRawMode();
// A write was cut short: the terminal has part of a sequence.
void noteOutputCut(bool cut);
// A synchronized frame has begun and not ended.
void noteFrameOpen(bool open);
// The keyboard protocol's flag reached the terminal: the restore pops it.
void noteKeyboardPushed(bool pushed);
// The bytes that place the cursor when a crash ends the program; one longer
// than the room kept for it leaves the last one in place.
void setCrashFarewell(std::string_view farewell);

// A frame cut short is dropped and cancelled, an open synchronized frame
// ended, the cursor placed by `farewell`, the keyboard flag popped, the
// modes and the file flags put back; bounded in time whatever the terminal
// does. Does nothing unless raw mode is on.
void restoreTerminal(std::string_view farewell);
// The same with the crash farewell, for the crash handlers.
void emergencyRestore();

}  // namespace kmap
