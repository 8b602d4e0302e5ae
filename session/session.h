// What the whole run shares below the menu and the map: the settings, the key
// state, the expression and the last expression and the console. The tables
// are read through builtInTables() alone.
#pragma once

#include <string>

#include "console/console.h"
#include "session/constants.h"
#include "session/settings.h"

namespace kmap {

struct KeyState {
    std::string text;    // the last result of pollKey
    int code = 0;        // its first character's code; 0 for no key or a key without a character
    unsigned paste = 0;  // the paste it came in (Console::lastKeyPaste), 0 for a key pressed
};

struct Session {
    // Start-up: fills the tables and sets the defaults.
    explicit Session(Console& console);

    Console& console;
    Settings settings;
    std::string expression;
    std::string lastExpression;
    KeyState key;
    float spinnerPhase = 0;    // never reset; only wraps
    unsigned beepedPaste = 0;  // the last paste whose refused keys beeped: one beep for each
};

}  // namespace kmap
