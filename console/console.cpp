/*
 * Holds the console operations that need more than one call on the screen, and the line input
 * built on the backend's pollKey and waits.
 */
#include "console/console.h"

#include "console/numbers.h"

namespace kmap {

void Console::setScreenMode(ScreenMode mode) {
    // The screen changes first, so a backend that repaints in modeChanged finds the new mode.
    screen_.setMode(mode);
    modeChanged();
}

void Console::writeLine(std::string_view text) {
    screen_.writeText(text);
    screen_.newLine();
}

void Console::writeRepeated(char code, int count) {
    const std::string_view one(&code, 1);
    for (int i = 0; i < count; ++i) screen_.writeText(one);
}

void Console::writeNumber(float value) {
    screen_.writeText(numberToText(value));
    screen_.writeText(" ");
}

std::string Console::readLine() {
    showInputCursor(true);
    std::string line;
    for (;;) {
        const std::string key = pollKey();
        if (key.empty()) {
            waitForKeyIndefinitely();
            continue;
        }
        // Keys with a scan code are two bytes long, the first of them zero.
        if (key.size() != 1) continue;  // a key without a character
        // Without the cast, codes from 128 up would be negative where char is signed, and the
        // control-key test below would drop accented letters.
        const auto code = static_cast<unsigned char>(key[0]);
        if (code == KEY_ENTER) break;
        if (code == KEY_BACKSPACE) {
            if (!line.empty()) {
                line.pop_back();
                screen_.eraseBack();
            }
            continue;
        }
        if (code < ' ' || code == ASCII_DEL) continue;  // other control keys, Escape among them
        if (screen_.wouldScroll(1)) {
            beep();
            continue;
        }
        line += key;
        screen_.writeText(key);
    }
    screen_.newLine();
    showInputCursor(false);
    return line;
}

}  // namespace kmap
