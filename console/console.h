// The console operations that the whole program uses for the screen and the
// keyboard. Screen operations write into the in-memory Screen; a concrete
// console (the terminal backend, or the scripted console of the tests)
// supplies the keyboard, the bell, the wait and the end of the program.
#pragma once

#include <string>
#include <string_view>

#include "console/colour_names.h"
#include "console/glyph_names.h"
#include "console/key_names.h"
#include "console/screen.h"

namespace kmap {

class Console {
public:
    Console() = default;
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;
    virtual ~Console() = default;

    void setScreenMode(ScreenMode mode);
    void setColour(int foreground) { screen_.setColour(foreground); }
    void setColour(int foreground, int background) { screen_.setColour(foreground, background); }
    void clearScreen() { screen_.clear(); }
    void moveCursor(int row, int column) { screen_.moveCursor(row, column); }
    void writeText(std::string_view text) { screen_.writeText(text); }
    void writeLine(std::string_view text);
    // Writes the character `code` into `count` cells from the cursor.
    void writeRepeated(char code, int count);
    void writeNumber(float value);

    // Reads one line with echo; Backspace erases, Enter ends it. A character
    // that would scroll the screen is refused with a beep. Between keys it
    // waits with no time limit.
    std::string readLine();

    // One poll of the keyboard; never waits. "" when no key is waiting, one
    // character for a key that has one, else "\0" and the scan code.
    virtual std::string pollKey() = 0;
    // The paste that the key last returned by pollKey came in: 0 for a key
    // that was pressed, else a number that differs from one paste to the
    // next. A paste holds only characters; what to take of it is the caller's.
    virtual unsigned lastKeyPaste() const { return 0; }
    // Lets about 1 ms of the program's time pass, or less when a key arrives.
    // The console may sleep for many such waits at once, but never past a key.
    virtual void waitForKey() = 0;
    // Waits for a key with no time limit, for a screen that nothing changes
    // until a key arrives.
    virtual void waitForKeyIndefinitely() { waitForKey(); }
    virtual void beep() = 0;
    // Ends the program with status 0, leaving the screen as it is.
    [[noreturn]] virtual void endProgram() = 0;

    const Screen& screen() const { return screen_; }

protected:
    // Tells the backend whether the terminal's own cursor should show.
    virtual void showInputCursor(bool visible) { (void)visible; }
    // Called after every mode switch so a backend can repaint in full.
    virtual void modeChanged() {}

    Screen screen_;
};

}  // namespace kmap
