#include "console/cp437.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "console/console.h"

namespace kmap {
namespace {

TEST(Cp437, GlyphsTheProgramDrawsHaveTheirUnicodeForms) {
    struct Case {
        char code;
        const char* utf8;
    };
    const Case cases[] = {
        {glyph::LIGHT_SHADE, "░"},
        {glyph::MEDIUM_SHADE, "▒"},
        {glyph::DARK_SHADE, "▓"},
        {glyph::VERTICAL, "│"},
        {glyph::DOUBLE_VERTICAL, "║"},
        {glyph::DOUBLE_TOP_RIGHT, "╗"},
        {glyph::DOUBLE_BOTTOM_RIGHT, "╝"},
        {glyph::TOP_RIGHT, "┐"},
        {glyph::BOTTOM_LEFT, "└"},
        {glyph::HORIZONTAL, "─"},
        {glyph::DOUBLE_BOTTOM_LEFT, "╚"},
        {glyph::DOUBLE_TOP_LEFT, "╔"},
        {glyph::DOUBLE_HORIZONTAL, "═"},
        {glyph::BOTTOM_RIGHT, "┘"},
        {glyph::TOP_LEFT, "┌"},
        {glyph::FULL_BLOCK, "█"},
        {glyph::MIDDLE_DOT, "·"},
        {'A', "A"},
        {'~', "~"},
        {1, "☺"},
        {127, "⌂"},
        {static_cast<char>(128), "Ç"},
        {static_cast<char>(224), "α"},
        {static_cast<char>(255), "\u00a0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cp437ToUtf8(static_cast<std::uint8_t>(c.code)), c.utf8)
            << "code " << int(static_cast<std::uint8_t>(c.code));
    }
    EXPECT_EQ(cp437ToUtf8(0), " ") << "code 0 shows as a blank";
}

TEST(Cp437, EveryCodeHasItsOwnGlyphAndMapsBack) {
    std::set<char32_t> seen;
    for (int code = 1; code < 256; ++code) {
        const char32_t glyph = cp437ToUnicode(static_cast<std::uint8_t>(code));
        EXPECT_TRUE(seen.insert(glyph).second) << "code " << code << " repeats a glyph";
        EXPECT_EQ(cp437FromUnicode(glyph), code);
        EXPECT_GE(glyph, U' ') << "code " << code << " would reach the terminal as a control character";
    }
    EXPECT_EQ(cp437FromUnicode(U'\u20AC'), -1);
}

TEST(Cp437, AsciiFallbackKeepsTheLayout) {
    for (int code = 0; code < 256; ++code) {
        const char ascii = cp437ToAscii(static_cast<std::uint8_t>(code));
        EXPECT_TRUE(ascii >= ' ' && ascii <= '~') << "code " << code;
        if (code >= ' ' && code <= '~') {
            EXPECT_EQ(ascii, code);
        }
    }
    for (const char corner : {glyph::DOUBLE_TOP_LEFT, glyph::DOUBLE_TOP_RIGHT, glyph::DOUBLE_BOTTOM_LEFT,
                              glyph::DOUBLE_BOTTOM_RIGHT, glyph::TOP_LEFT, glyph::TOP_RIGHT,
                              glyph::BOTTOM_LEFT, glyph::BOTTOM_RIGHT}) {
        EXPECT_EQ(cp437ToAscii(static_cast<std::uint8_t>(corner)), '+');
    }
    EXPECT_EQ(cp437ToAscii(static_cast<std::uint8_t>(glyph::HORIZONTAL)), '-');
    EXPECT_EQ(cp437ToAscii(static_cast<std::uint8_t>(glyph::DOUBLE_HORIZONTAL)), '-');
    EXPECT_EQ(cp437ToAscii(static_cast<std::uint8_t>(glyph::VERTICAL)), '|');
    EXPECT_EQ(cp437ToAscii(static_cast<std::uint8_t>(glyph::DOUBLE_VERTICAL)), '|');
    EXPECT_EQ(cp437ToAscii(static_cast<std::uint8_t>(glyph::MIDDLE_DOT)), '.');
    EXPECT_EQ(cp437ToAscii(0), ' ');
    const std::set<char> shades = {cp437ToAscii(static_cast<std::uint8_t>(glyph::LIGHT_SHADE)),
                                   cp437ToAscii(static_cast<std::uint8_t>(glyph::MEDIUM_SHADE)),
                                   cp437ToAscii(static_cast<std::uint8_t>(glyph::DARK_SHADE))};
    EXPECT_EQ(shades.size(), 3u) << "the three shades stay apart";
    EXPECT_NE(cp437ToAscii(static_cast<std::uint8_t>(glyph::FULL_BLOCK)), ' ');
}

}  // namespace
}  // namespace kmap
