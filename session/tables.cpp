#include "session/tables.h"

namespace kmap {

namespace {

// Colour, then character code, for spinner frames 1 to 10: one pulse from an
// empty cell through the shades to a white full block and back.
constexpr int SPINNER_LIST[2 * SPINNER_FRAME_COUNT] = {0,  32,  8, 176, 8, 177, 7, 177, 7, 178,
                                                       15, 219, 7, 178, 7, 177, 8, 177, 8, 176};

constexpr int GRAY_DIGITS = 9;

// Nine binary digits, most significant first, of the reflected Gray code of i.
std::string grayLabel(int i) {
    const int gray = i ^ (i / 2);
    std::string label(GRAY_DIGITS, '0');
    for (int bit = 0; bit < GRAY_DIGITS; ++bit) {
        if ((gray >> bit) & 1) label[GRAY_DIGITS - 1 - bit] = '1';
    }
    return label;
}

}  // namespace

void fillTables(Tables& tables) {
    for (int frame = 1; frame <= SPINNER_FRAME_COUNT; ++frame) {
        tables.spinnerFrames[frame] = {SPINNER_LIST[2 * (frame - 1)], SPINNER_LIST[2 * (frame - 1) + 1]};
    }
    for (int i = 0; i <= MAX_VARIABLES; ++i) tables.powerTable[i] = 1 << i;
    for (int i = 0; i < tables.powerTable[MAX_AXIS_VARIABLES]; ++i) tables.grayTable[i] = grayLabel(i);
    tables.grayLabelLength = static_cast<int>(tables.grayTable[1].size());
}

const Tables& builtInTables() {
    static const Tables tables = [] {
        Tables filled;
        fillTables(filled);
        return filled;
    }();
    return tables;
}

}  // namespace kmap
