#include "console/cp437.h"

#include <array>
#include <string>

namespace kmap {

namespace {

// Glyphs of codes 0-31 (0 is shown blank) and 127-255; 32-126 are ASCII.
constexpr std::array<char32_t, 32> LOW_GLYPHS = {
    U' ',      U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC',
};

constexpr std::array<char32_t, 129> HIGH_GLYPHS = {
    U'\u2302',                                                                               // 127
    U'\u00C7', U'\u00FC', U'\u00E9', U'\u00E2', U'\u00E4', U'\u00E0', U'\u00E5', U'\u00E7',  // 128
    U'\u00EA', U'\u00EB', U'\u00E8', U'\u00EF', U'\u00EE', U'\u00EC', U'\u00C4', U'\u00C5',
    U'\u00C9', U'\u00E6', U'\u00C6', U'\u00F4', U'\u00F6', U'\u00F2', U'\u00FB', U'\u00F9',  // 144
    U'\u00FF', U'\u00D6', U'\u00DC', U'\u00A2', U'\u00A3', U'\u00A5', U'\u20A7', U'\u0192',
    U'\u00E1', U'\u00ED', U'\u00F3', U'\u00FA', U'\u00F1', U'\u00D1', U'\u00AA', U'\u00BA',  // 160
    U'\u00BF', U'\u2310', U'\u00AC', U'\u00BD', U'\u00BC', U'\u00A1', U'\u00AB', U'\u00BB',
    U'\u2591', U'\u2592', U'\u2593', U'\u2502', U'\u2524', U'\u2561', U'\u2562', U'\u2556',  // 176
    U'\u2555', U'\u2563', U'\u2551', U'\u2557', U'\u255D', U'\u255C', U'\u255B', U'\u2510',
    U'\u2514', U'\u2534', U'\u252C', U'\u251C', U'\u2500', U'\u253C', U'\u255E', U'\u255F',  // 192
    U'\u255A', U'\u2554', U'\u2569', U'\u2566', U'\u2560', U'\u2550', U'\u256C', U'\u2567',
    U'\u2568', U'\u2564', U'\u2565', U'\u2559', U'\u2558', U'\u2552', U'\u2553', U'\u256B',  // 208
    U'\u256A', U'\u2518', U'\u250C', U'\u2588', U'\u2584', U'\u258C', U'\u2590', U'\u2580',
    U'\u03B1', U'\u00DF', U'\u0393', U'\u03C0', U'\u03A3', U'\u03C3', U'\u00B5', U'\u03C4',  // 224
    U'\u03A6', U'\u0398', U'\u03A9', U'\u03B4', U'\u221E', U'\u03C6', U'\u03B5', U'\u2229',
    U'\u2261', U'\u00B1', U'\u2265', U'\u2264', U'\u2320', U'\u2321', U'\u00F7', U'\u2248',  // 240
    U'\u00B0', U'\u2219', U'\u00B7', U'\u221A', U'\u207F', U'\u00B2', U'\u25A0', U'\u00A0',
};

// ASCII stand-ins for codes 127-255, in the order of HIGH_GLYPHS.
constexpr std::string_view HIGH_ASCII =
    "^"                                 // 127
    "CueaaaaceeeiiiAAEaAooouuyOUcLYPf"  // 128-159
    "aiounNao?++%%!<>"                  // 160-175
    ":%#|++++++|+++++"                  // 176-191
    "++++-++++++++-++"                  // 192-207
    "+++++++++++#####"                  // 208-223
    "aBGpSsutFTOdifen"                  // 224-239
    "=+><||/=o..vn2# ";                 // 240-255

// ASCII stand-ins for codes 1-31.
constexpr std::string_view LOW_ASCII = " oo*****#oo*****><|!PS_|^v><L-^v";

std::string encodeUtf8(char32_t cp) {
    std::string out;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

const std::array<std::string, 256>& utf8Table() {
    static const std::array<std::string, 256> table = [] {
        std::array<std::string, 256> built;
        for (int code = 0; code < 256; ++code) built[code] = encodeUtf8(cp437ToUnicode(code));
        return built;
    }();
    return table;
}

const std::array<char, 256>& asciiTable() {
    static const std::array<char, 256> table = [] {
        std::array<char, 256> built{};
        for (int code = 0; code < 256; ++code) built[code] = cp437ToAscii(static_cast<std::uint8_t>(code));
        return built;
    }();
    return table;
}

}  // namespace

char32_t cp437ToUnicode(std::uint8_t code) {
    if (code < 32) return LOW_GLYPHS[code];
    if (code < 127) return code;
    return HIGH_GLYPHS[code - 127];
}

std::string_view cp437ToUtf8(std::uint8_t code) { return utf8Table()[code]; }

char cp437ToAscii(std::uint8_t code) {
    if (code == 0) return ' ';
    if (code < 32) return LOW_ASCII[code];
    if (code < 127) return static_cast<char>(code);
    return HIGH_ASCII[code - 127];
}

std::string_view cp437Glyph(std::uint8_t code, GlyphSet glyphs) {
    if (glyphs == GlyphSet::Utf8) return cp437ToUtf8(code);
    return std::string_view(&asciiTable()[code], 1);
}

int cp437FromUnicode(char32_t codePoint) {
    if (codePoint >= 32 && codePoint < 127) return static_cast<int>(codePoint);
    for (int code = 1; code < 256; ++code) {
        if ((code < 32 || code >= 127) && cp437ToUnicode(code) == codePoint) return code;
    }
    return -1;
}

}  // namespace kmap
