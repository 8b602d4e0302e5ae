// The shape of UTF-8 byte sequences, for the readers of keys and of
// expressions.
#pragma once

#include <cstddef>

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

}  // namespace kmap
