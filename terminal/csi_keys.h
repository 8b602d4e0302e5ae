// What a complete control sequence from the terminal names: the key of a
// cursor, editing or function key, or of a key in the keyboard protocol's
// "CSI code ; modifiers u" form. Pure functions over the sequence's text.
#pragma once

#include <array>
#include <cstddef>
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

// The introducer of a control sequence at the start of `bytes`: ESC [ and
// ESC O, or the C1 controls CSI (0x9B) and SS3 (0x8F) as bytes or in UTF-8.
// `length` is how many bytes it takes; None when `bytes` starts otherwise
// (or with a lone ESC or 0xC2, which the caller decides on).
enum class IntroducerKind { None, Csi, Ss3 };
struct Introducer {
    IntroducerKind kind = IntroducerKind::None;
    std::size_t length = 0;
    bool eightBit = false;  // the C1 form, which is never a key by itself
};
Introducer introducerAt(std::string_view bytes);

// What the bytes after a CSI introducer inside a paste are: its end marker
// "201~", the keyboard protocol's Escape "27[;modifiers]u" (only with the
// protocol on), a prefix that may still become one of them, or neither.
enum class PasteExit { None, Prefix, EndMarker, Escape };
PasteExit pasteExit(std::string_view body, bool protocol);
// The length of the end marker's body.
inline constexpr std::size_t PASTE_END_BODY_LENGTH = 4;

}  // namespace kmap
