// The console operations that the whole program uses for the screen and the
// keyboard. Screen operations write into the in-memory Screen; a concrete
// console (the terminal backend, or the scripted console of the tests)
// supplies the keyboard, the bell, the wait and the end of the program.
#pragma once

#include <string>
#include <string_view>

#include "console/screen.h"

namespace kmap {

// Key texts returned by pollKey that have a character.
inline constexpr char KEY_BACKSPACE = 8;
inline constexpr char KEY_ENTER = 13;
inline constexpr char KEY_ESCAPE = 27;

// Scan codes that follow a 0 byte for keys without a character.
namespace scan {
inline constexpr int UP = 72, DOWN = 80, LEFT = 75, RIGHT = 77;
inline constexpr int HOME = 71, END = 79, PAGE_UP = 73, PAGE_DOWN = 81;
inline constexpr int INSERT = 82, DELETE = 83;
inline constexpr int F1 = 59, F10 = 68, F11 = 133, F12 = 134;
// A key that has no character and no scan code of its own (Alt plus a key,
// a character outside code page 437).
inline constexpr int OTHER = 0;
}  // namespace scan

// The two-character key text of a key without a character.
inline std::string scanKey(int code) { return std::string{'\0', static_cast<char>(code)}; }

// Code page 437 codes of the glyphs the program draws.
namespace glyph {
inline constexpr char LIGHT_SHADE = static_cast<char>(176);
inline constexpr char MEDIUM_SHADE = static_cast<char>(177);
inline constexpr char DARK_SHADE = static_cast<char>(178);
inline constexpr char VERTICAL = static_cast<char>(179);
inline constexpr char DOUBLE_VERTICAL = static_cast<char>(186);
inline constexpr char DOUBLE_TOP_RIGHT = static_cast<char>(187);
inline constexpr char DOUBLE_BOTTOM_RIGHT = static_cast<char>(188);
inline constexpr char TOP_RIGHT = static_cast<char>(191);
inline constexpr char BOTTOM_LEFT = static_cast<char>(192);
inline constexpr char HORIZONTAL = static_cast<char>(196);
inline constexpr char DOUBLE_BOTTOM_LEFT = static_cast<char>(200);
inline constexpr char DOUBLE_TOP_LEFT = static_cast<char>(201);
inline constexpr char DOUBLE_HORIZONTAL = static_cast<char>(205);
inline constexpr char BOTTOM_RIGHT = static_cast<char>(217);
inline constexpr char TOP_LEFT = static_cast<char>(218);
inline constexpr char FULL_BLOCK = static_cast<char>(219);
inline constexpr char MIDDLE_DOT = static_cast<char>(250);
}  // namespace glyph

// The sixteen console colours.
namespace colour {
inline constexpr int BLACK = 0, BLUE = 1, GREEN = 2, CYAN = 3, RED = 4, MAGENTA = 5, BROWN = 6,
                     LIGHT_GREY = 7, DARK_GREY = 8, LIGHT_BLUE = 9, LIGHT_GREEN = 10, LIGHT_CYAN = 11,
                     LIGHT_RED = 12, LIGHT_MAGENTA = 13, YELLOW = 14, WHITE = 15;
}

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
    // that would scroll the screen is refused with a beep.
    std::string readLine();

    // One poll of the keyboard; never waits. "" when no key is waiting, one
    // character for a key that has one, else "\0" and the scan code.
    virtual std::string pollKey() = 0;
    // Sleeps until a key arrives or about 1 ms has passed.
    virtual void waitForKey() = 0;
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
