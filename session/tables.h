// The read-only tables filled once at start-up: spinner frames, powers of two
// and the Gray-code axis labels.
#pragma once

#include <array>
#include <string>

#include "session/constants.h"

namespace kmap {

struct SpinnerFrame {
    int colour = 0;
    int code = 0;
};

struct Tables {
    // Entry 0 is never filled: colour 0, code 0 (a blank cell).
    std::array<SpinnerFrame, SPINNER_FRAME_COUNT + 1> spinnerFrames{};
    std::array<int, MAX_VARIABLES + 1> powerTable{};
    // Slots 0 to 63 hold nine-digit Gray-code labels; the rest stay empty.
    std::array<std::string, GRAY_TABLE_SLOTS> grayTable{};
    // Length of entry 1; digit k of a label, counted from the right from 0,
    // is the character at position grayLabelLength - k counted from 1.
    int grayLabelLength = 0;
};

// Fills the tables as start-up does.
void fillTables(Tables& tables);
// The one set of tables of the run, filled on first use.
const Tables& builtInTables();

// The digit ('0' or '1') of axis position k on map line j.
inline char grayDigit(const Tables& tables, int line, int axisPosition) {
    return tables.grayTable[line][tables.grayLabelLength - axisPosition - 1];
}

}  // namespace kmap
