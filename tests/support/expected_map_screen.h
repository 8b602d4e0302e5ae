// The whole 80 x 60 screen expected at the any-key prompt after the map of
// "Ab + cD" on the default settings (A to K, letter labels, 32 x 64 grid),
// built from the layout rules and the Gray code directly, independently of
// the map code. Shared by the in-process and the end-to-end tests.
#pragma once

#include <array>
#include <string>

namespace kmap::test {

struct ExpectedScreen {
    std::array<std::string, 61> text;     // rows 1 to 60, UTF-8, 80 cells each
    std::array<std::string, 61> colours;  // one hex digit per cell
};

// Bit k of the reflected Gray code of line j: variable k's value there.
inline bool grayBit(int line, int k) { return (((line ^ (line >> 1)) >> k) & 1) != 0; }

// Appends one cell of text and colour.
inline void put(ExpectedScreen& s, int row, const std::string& glyph, char colourDigit) {
    s.text[row] += glyph;
    s.colours[row] += colourDigit;
}

inline void putRepeated(ExpectedScreen& s, int row, const std::string& glyph, char colourDigit, int count) {
    for (int i = 0; i < count; ++i) put(s, row, glyph, colourDigit);
}

// Pads a row to 80 cells with blanks in light grey.
inline void padRow(ExpectedScreen& s, int row) {
    putRepeated(s, row, " ", '7', 80 - static_cast<int>(s.colours[row].size()));
}

inline void putText(ExpectedScreen& s, int row, const std::string& ascii, char colourDigit) {
    for (const char ch : ascii) put(s, row, std::string(1, ch), colourDigit);
}

// A label letter: upper case in light green where the variable is 1, else
// lower case in light red.
inline void putLabel(ExpectedScreen& s, int row, char upper, bool value) {
    put(s, row, std::string(1, value ? upper : static_cast<char>(upper + 32)), value ? 'a' : 'c');
}

inline ExpectedScreen sampleMapScreen() {
    ExpectedScreen s;
    put(s, 1, "╔", '9');
    putRepeated(s, 1, "═", '9', 75);
    put(s, 1, "╗", '9');
    put(s, 2, "║", '9');
    putText(s, 2, " VORTELLIQUANDRAGRAPHON - VERSION 1.11 ", 'e');
    putText(s, 2, "  KARNAUGH MAP PLOTTER   - MAR 1993 ", 'f');
    put(s, 2, "║", '9');
    put(s, 3, "╚", '9');
    putRepeated(s, 3, "═", '9', 75);
    put(s, 3, "╝", '9');
    for (int k = 0; k < 6; ++k) {  // column variables A, C, E, G, I, K on rows 5 to 10
        putRepeated(s, 5 + k, " ", '7', 6);
        for (int c = 0; c < 64; ++c) putLabel(s, 5 + k, static_cast<char>('A' + 2 * k), grayBit(c, k));
    }
    putRepeated(s, 11, " ", '7', 5);
    put(s, 11, "┌", '8');
    putRepeated(s, 11, "─", '8', 64);
    put(s, 11, "┐", '8');
    for (int r = 0; r < 32; ++r) {  // row variables B, D, F, H, J in columns 1 to 5
        const int row = 12 + r;
        for (int k = 0; k < 5; ++k) putLabel(s, row, static_cast<char>('B' + 2 * k), grayBit(r, k));
        put(s, row, "│", '8');
        for (int c = 0; c < 64; ++c) {
            const bool a = grayBit(c, 0), b = grayBit(r, 0), cValue = grayBit(c, 1), d = grayBit(r, 1);
            const bool covered = (a && !b) || (!cValue && d);
            put(s, row, covered ? "█" : "·", covered ? 'f' : '8');
        }
        put(s, row, "│", '8');
    }
    putRepeated(s, 44, " ", '7', 5);
    put(s, 44, "└", '8');
    putRepeated(s, 44, "─", '8', 64);
    put(s, 44, "┘", '8');
    putText(s, 46, "K-MAP FOR: ", '9');
    putText(s, 46, "Ab + cD", 'f');
    putText(s, 52, "K A R N A U G H   M A P   C O M P L E T E D", 'e');
    putText(s, 58, "PRESS <", '8');
    putText(s, 58, "ANY KEY", 'f');
    putText(s, 58, "> TO CONTINUE...", '8');
    for (int row = 1; row <= 60; ++row) padRow(s, row);
    return s;
}

}  // namespace kmap::test
