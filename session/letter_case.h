// Case conversion of the letters: only "a" to "z" and "A" to "Z" change, so
// the six characters between the two alphabets stay as they are.
#pragma once

namespace kmap {

inline constexpr int CASE_OFFSET = 'a' - 'A';

inline constexpr char upperCase(char ch) {
    return (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - CASE_OFFSET) : ch;
}

inline constexpr char lowerCase(char ch) {
    return (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch + CASE_OFFSET) : ch;
}

}  // namespace kmap
