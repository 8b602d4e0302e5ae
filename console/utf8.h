// The shape of UTF-8 byte sequences, for the readers of keys and of
// expressions.
#pragma once

#include <cstddef>
#include <string_view>

namespace kmap {

// The length of the multi-byte UTF-8 sequence a lead byte starts, 0 for a
// byte that cannot lead one (an ASCII byte among them).
constexpr std::size_t utf8Length(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// True for a byte that continues a sequence.
constexpr bool isUtf8Continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of the well-formed multi-byte sequence at text[at], 0 when
// none starts there: an ASCII byte, a stray byte, a sequence cut short, and
// the forms UTF-8 does not allow (overlong ones such as E0 80 80, the
// surrogates ED A0 80 to ED BF BF, code points past U+10FFFF).
constexpr std::size_t wellFormedUtf8Length(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = utf8Length(lead);
    if (length == 0 || at + length > text.size()) return 0;
    // The second byte's range narrows after E0, ED, F0 and F4.
    const auto second = static_cast<unsigned char>(text[at + 1]);
    const unsigned char low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
    const unsigned char high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
    if (second < low || second > high) return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (!isUtf8Continuation(static_cast<unsigned char>(text[at + i]))) return 0;
    }
    return length;
}

// The characters a text shows: UTF-8 sequences, combining marks (U+0300
// to U+036F, as an overbar) left out.
constexpr std::size_t shownCharacters(std::string_view text) {
    std::size_t count = 0;
    for (const char ch : text) {
        const auto byte = static_cast<unsigned char>(ch);
        count += !isUtf8Continuation(byte) && byte != 0xCC && byte != 0xCD ? 1 : 0;
    }
    return count;
}

}  // namespace kmap
