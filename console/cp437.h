// Code page 437: the glyph of each of the 256 codes, as UTF-8 for the
// terminal and as a plain ASCII stand-in for terminals without UTF-8.
#pragma once

#include <cstdint>
#include <string_view>

namespace kmap {

// Which glyphs the output can show: UTF-8, or the ASCII stand-ins.
enum class GlyphSet { Utf8, Ascii };

// The Unicode code point of a code (code 0 gives a blank).
char32_t cp437ToUnicode(std::uint8_t code);
// The UTF-8 bytes of a code's glyph.
std::string_view cp437ToUtf8(std::uint8_t code);
// One ASCII character that keeps the layout: "+" for corners, "-" and "|"
// for lines, marks for shades and blocks, base letters for accented ones.
char cp437ToAscii(std::uint8_t code);
// A code's glyph in `glyphs`: its UTF-8 bytes or its ASCII stand-in.
std::string_view cp437Glyph(std::uint8_t code, GlyphSet glyphs);
// The code whose glyph is `codePoint`, or -1 when code page 437 lacks it.
int cp437FromUnicode(char32_t codePoint);

}  // namespace kmap
