#include "session/tables.h"

#include "console/console.h"

namespace kmap {

namespace {

constexpr SpinnerFrame frame(int colour, char glyph) { return {colour, static_cast<unsigned char>(glyph)}; }

// Spinner frames 1 to 10: one pulse from an empty cell through the shades to
// a white full block and back.
constexpr SpinnerFrame SPINNER_LIST[SPINNER_FRAME_COUNT] = {
    frame(colour::BLACK, ' '),
    frame(colour::DARK_GREY, glyph::LIGHT_SHADE),
    frame(colour::DARK_GREY, glyph::MEDIUM_SHADE),
    frame(colour::LIGHT_GREY, glyph::MEDIUM_SHADE),
    frame(colour::LIGHT_GREY, glyph::DARK_SHADE),
    frame(colour::WHITE, glyph::FULL_BLOCK),
    frame(colour::LIGHT_GREY, glyph::DARK_SHADE),
    frame(colour::LIGHT_GREY, glyph::MEDIUM_SHADE),
    frame(colour::DARK_GREY, glyph::MEDIUM_SHADE),
    frame(colour::DARK_GREY, glyph::LIGHT_SHADE),
};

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
    for (int i = 1; i <= SPINNER_FRAME_COUNT; ++i) tables.spinnerFrames[i] = SPINNER_LIST[i - 1];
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
