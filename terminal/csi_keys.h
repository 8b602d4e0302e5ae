// What a complete control sequence from the terminal names: the key of a
// cursor, editing or function key, or of a key in the keyboard protocol's
// "CSI code ; modifiers u" form. Pure functions over the sequence's text.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace kmap {

// The numbers of a parameter string "a:b;c:d;...": the main number and the
// first sub-number of each of the first four fields, -1 where one is missing.
struct CsiFields {
    static constexpr int MAX_FIELDS = 4;
    int count = 0;
    std::array<int, MAX_FIELDS> main{-1, -1, -1, -1};
    std::array<int, MAX_FIELDS> sub{-1, -1, -1, -1};
};
CsiFields parseFields(std::string_view parameters);

// The scan code of "CSI n ~" by n, -1 for none.
int tildeKey(int number);
// The scan code named by the final byte of "CSI ... x" or "SS3 x", -1 for none.
int letterKey(char final);

// What a keyboard-protocol key does.
enum class KeyAction { None, Key, Repaint, Interrupt, Suspend, Quit };
struct ProtocolKey {
    KeyAction action = KeyAction::None;
    std::string key;  // the key text when `action` is Key
};
// The meaning of "CSI code[:shifted] ; modifiers[:event] u".
ProtocolKey protocolKey(const CsiFields& fields);

}  // namespace kmap
