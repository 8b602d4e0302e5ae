// The key texts of pollKey: the characters of the keys that have one, and the
// scan codes that follow a 0 byte for the keys that have none.
#pragma once

#include <string>

namespace kmap {

// Key texts returned by pollKey that have a character.
inline constexpr char KEY_BACKSPACE = 8;
inline constexpr char KEY_ENTER = 13;
inline constexpr char KEY_ESCAPE = 27;
inline constexpr char ASCII_DEL = 127;  // a control code like those below 32

// Scan codes that follow a 0 byte for keys without a character.
namespace scan {
inline constexpr int UP = 72, DOWN = 80, LEFT = 75, RIGHT = 77;
inline constexpr int HOME = 71, END = 79, PAGE_UP = 73, PAGE_DOWN = 81;
inline constexpr int INSERT = 82, DELETE = 83;
inline constexpr int F1 = 59, F10 = 68, F11 = 133, F12 = 134;
// A key that has no character and no scan code of its own (Alt plus a key,
// a character outside code page 437).
inline constexpr int OTHER = 0;
}  // namespace scan

// The two-character key text of a key without a character.
inline std::string scanKey(int code) { return std::string{'\0', static_cast<char>(code)}; }

}  // namespace kmap
