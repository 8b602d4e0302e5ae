// Readers that turn screen cells back into readable text and colour strings,
// shared by the in-process tests.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/screen.h"

namespace kmap::test {

// UTF-8 for the code page 437 codes the map draws; ASCII as it is.
inline std::string glyphText(std::uint8_t code) {
    switch (code) {
        case 179:
            return "│";
        case 186:
            return "║";
        case 187:
            return "╗";
        case 188:
            return "╝";
        case 191:
            return "┐";
        case 192:
            return "└";
        case 196:
            return "─";
        case 200:
            return "╚";
        case 201:
            return "╔";
        case 205:
            return "═";
        case 217:
            return "┘";
        case 218:
            return "┌";
        case 219:
            return "█";
        case 250:
            return "·";
        default:
            return code < 128 ? std::string(1, static_cast<char>(code)) : "?";
    }
}

// Columns first to last of a screen row, as UTF-8.
inline std::string text(const Screen& screen, int row, int first = 1, int last = SCREEN_COLUMNS) {
    std::string out;
    for (int column = first; column <= last; ++column) out += glyphText(screen.cell(row, column).code);
    return out;
}

// `row` without its trailing characters from `blanks`.
inline std::string trimmed(std::string row, std::string_view blanks = " ") {
    row.erase(row.find_last_not_of(blanks) + 1);
    return row;
}

// A whole row as text, trailing blanks dropped.
inline std::string trimmedText(const Screen& screen, int row) { return trimmed(text(screen, row)); }

// The foreground colours of columns first to last, one hex digit per cell.
inline std::string colours(const Screen& screen, int row, int first = 1, int last = SCREEN_COLUMNS) {
    std::string out;
    for (int column = first; column <= last; ++column)
        out += "0123456789abcdef"[screen.cell(row, column).foreground];
    return out;
}

// `text` repeated `times` times.
inline std::string repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

}  // namespace kmap::test
