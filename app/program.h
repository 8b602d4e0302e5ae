// The state that lives for the whole run, one instance of each record.
#pragma once

#include <string>

#include "app/tables.h"
#include "console/console.h"
#include "map/map.h"

namespace kmap {

struct Settings {
    float gridType = 1;              // 0: digit labels; otherwise letter labels
    float gridSize = MAX_VARIABLES;  // 0: automatic sizing
    float fixedFlag = 1;             // 1: the first grid-size letters; otherwise the letters used
};

struct KeyState {
    std::string text;  // the last result of pollKey
    int code = 0;      // its first character's code; 0 for no key or a key without a character
};

struct Program {
    // Start-up: fills the tables and sets the defaults.
    explicit Program(Console& console);

    Console& console;
    Tables tables;
    Settings settings;
    std::string expression;
    std::string lastExpression;
    KeyState key;
    float spinnerPhase = 0;  // never reset; only wraps
    MapGeometry geometry;
    TermState term;
    AxisMatchCounts counts;
};

}  // namespace kmap
