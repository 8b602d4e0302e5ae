/*
 * Turns the bytes of terminal key sequences into key actions and scan codes. introducerAt
 * recognises how a sequence starts, parseFields splits its parameters into numbers, and
 * protocolKey, tildeKey or letterKey gives the key they stand for. protocolKey settles releases,
 * Escape and modifiers before it hands the code to controlKey or plainKey. pasteExit judges the
 * bytes after an introducer inside a paste, and can answer that more are needed. The functions
 * keep no state between calls, so the caller holds the bytes of an unfinished sequence.
 */
#include "terminal/csi_keys.h"

#include <algorithm>
#include <utility>

#include "console/cp437.h"
#include "console/key_names.h"

namespace kmap {

namespace {

// Numbers past this are clamped: no code or parameter the program reads is near it.
constexpr int NUMBER_LIMIT = 9'999'999;

// Modifier bits of the keyboard protocol (its field holds 1 + the bits).
constexpr int SHIFT = 1, CTRL = 4;   // Alt and the others only mean "no character"
// Masked out before the modifiers are compared, or Num Lock alone would make a plain letter a key
// without a character.
constexpr int LOCK_BITS = 64 | 128;  // Caps Lock and Num Lock change no key here
constexpr int EVENT_RELEASE = 3;

// Key codes of the protocol that are not the key's character.
constexpr int CODE_BACKSPACE = 127, CODE_CTRL_H = 8, CODE_TAB = 9, CODE_ENTER = 13, CODE_ESCAPE = 27;
constexpr int FIRST_PRINTABLE = 0x20;
constexpr int CASE_OFFSET = 'a' - 'A';

constexpr char ESC = 0x1b;
// The one-byte forms of ESC [ and ESC O, and the byte that precedes them when the terminal sends
// them as UTF-8.
constexpr unsigned char C1_CSI = 0x9B, C1_SS3 = 0x8F, UTF8_C1_LEAD = 0xC2;
constexpr std::string_view PASTE_END_BODY = "201~";
constexpr std::string_view ESCAPE_CODE = "27";

// The keypad keys, which the protocol reports by codes of their own.
struct KeypadKey {
    int code;
    char character;  // 0 for a key without a character
    int scanCode;
};
// plainKey searches this before anything else, since these codes would otherwise be looked up as
// Unicode characters.
constexpr KeypadKey KEYPAD[] = {
    {57399, '0', 0},         {57400, '1', 0},        {57401, '2', 0},           {57402, '3', 0},
    {57403, '4', 0},         {57404, '5', 0},        {57405, '6', 0},           {57406, '7', 0},
    {57407, '8', 0},         {57408, '9', 0},        {57409, '.', 0},           {57410, '/', 0},
    {57411, '*', 0},         {57412, '-', 0},        {57413, '+', 0},           {57414, KEY_ENTER, 0},
    {57415, '=', 0},         {57416, ',', 0},        {57417, 0, scan::LEFT},    {57418, 0, scan::RIGHT},
    {57419, 0, scan::UP},    {57420, 0, scan::DOWN}, {57421, 0, scan::PAGE_UP}, {57422, 0, scan::PAGE_DOWN},
    {57423, 0, scan::HOME},  {57424, 0, scan::END},  {57425, 0, scan::INSERT},  {57426, 0, scan::DELETE},
    {57427, 0, scan::OTHER},
};

ProtocolKey character(char ch) { return {KeyAction::Key, std::string(1, ch)}; }
ProtocolKey scanned(int code) { return {KeyAction::Key, scanKey(code)}; }

// Ctrl plus c, z, \ and l keep the meaning their control bytes have.
ProtocolKey controlKey(int code) {
    // Makes Ctrl+Shift+C, if reported as a capital, act as Ctrl+C does.
    if (code >= 'A' && code <= 'Z') code += CASE_OFFSET;
    switch (code) {
        case 'c':
            return {KeyAction::Interrupt, {}};
        case 'z':
            return {KeyAction::Suspend, {}};
        case '\\':
            return {KeyAction::Quit, {}};
        case 'l':
            return {KeyAction::Repaint, {}};
        default:
            return scanned(scan::OTHER);
    }
}

// A key with no modifier or with Shift alone.
ProtocolKey plainKey(int code, int shiftedCode, bool shift) {
    for (const KeypadKey& keypad : KEYPAD) {
        if (keypad.code == code)
            return keypad.character != 0 ? character(keypad.character) : scanned(keypad.scanCode);
    }
    if (code == CODE_ENTER) return character(KEY_ENTER);
    if (code == CODE_BACKSPACE || code == CODE_CTRL_H) return character(KEY_BACKSPACE);
    if (code == CODE_TAB) return character('\t');
    if (code < FIRST_PRINTABLE) return scanned(scan::OTHER);
    // The shifted code the terminal reports comes first, as it knows the keyboard layout: "1" may
    // give "!". Without one, only the letters a to z can be shifted here.
    if (shift && shiftedCode >= FIRST_PRINTABLE) {
        code = shiftedCode;
    } else if (shift && code >= 'a' && code <= 'z') {
        code -= CASE_OFFSET;
    }
    if (code < 0x80) return character(static_cast<char>(code));
    const int cp437 = cp437FromUnicode(static_cast<char32_t>(code));
    // Past ASCII the key text is one code page 437 byte; a result below 0x80 counts as a key
    // without a character.
    return cp437 >= 0x80 ? character(static_cast<char>(cp437)) : scanned(scan::OTHER);
}

}  // namespace

// "97:65;2:3" gives main 97 and 2, sub 65 and 3, count 2. Fields past MAX_FIELDS and later
// sub-numbers are skipped, and an empty field keeps its default but is counted.
CsiFields parseFields(std::string_view parameters) {
    CsiFields fields;
    if (parameters.empty()) return fields;
    fields.count = 1;
    int field = 0;
    int part = 0;  // 0 the main number, 1 the first sub-number, 2 any later one
    for (const char ch : parameters) {
        if (ch == ';') {
            ++field;
            part = 0;
            fields.count = std::min(field + 1, CsiFields::MAX_FIELDS);
        } else if (ch == ':') {
            part = std::min(part + 1, 2);
        } else if (ch >= '0' && ch <= '9' && field < CsiFields::MAX_FIELDS && part < 2) {
            int& value = part == 0 ? fields.main[field] : fields.sub[field];
            // Clamping at every digit keeps the product within an int; the inner max lets a
            // negative default start from 0.
            value = std::min(std::max(value, 0) * 10 + (ch - '0'), NUMBER_LIMIT);
        }
    }
    return fields;
}

// The number before the final "~". Numbers not in the table, such as 16 and 22, give -1.
int tildeKey(int number) {
    static constexpr std::pair<int, int> TABLE[] = {
        {1, scan::HOME},      {2, scan::INSERT},  {3, scan::DELETE},  {4, scan::END},     {5, scan::PAGE_UP},
        {6, scan::PAGE_DOWN}, {7, scan::HOME},    {8, scan::END},     {11, scan::F1},     {12, scan::F1 + 1},
        {13, scan::F1 + 2},   {14, scan::F1 + 3}, {15, scan::F1 + 4}, {17, scan::F1 + 5}, {18, scan::F1 + 6},
        {19, scan::F1 + 7},   {20, scan::F1 + 8}, {21, scan::F10},    {23, scan::F11},    {24, scan::F12},
    };
    for (const auto& [code, key] : TABLE) {
        if (code == number) return key;
    }
    return -1;
}

// The final letter of a sequence without a number for its key. F2 to F4 are reached by adding to
// F1, so those scan codes must be consecutive.
int letterKey(char final) {
    switch (final) {
        case 'A':
            return scan::UP;
        case 'B':
            return scan::DOWN;
        case 'C':
            return scan::RIGHT;
        case 'D':
            return scan::LEFT;
        case 'H':
            return scan::HOME;
        case 'F':
            return scan::END;
        case 'P':
            return scan::F1;
        case 'Q':
            return scan::F1 + 1;
        case 'R':
            return scan::F1 + 2;
        case 'S':
            return scan::F1 + 3;
        default:
            return -1;
    }
}

ProtocolKey protocolKey(const CsiFields& fields) {
    const int code = fields.main[0];
    // Releases are dropped first, so that a key pressed and let go counts once.
    if (code < 0 || fields.sub[1] == EVENT_RELEASE) return {};
    // A field of 69 is 1 + 64 + 4: without the Num Lock bit, Ctrl alone is left. A missing field
    // means no modifiers.
    const int modifiers = (fields.main[1] > 0 ? fields.main[1] - 1 : 0) & ~LOCK_BITS;
    // Stands before the modifier tests, so Escape stays Escape with Ctrl or Alt held.
    if (code == CODE_ESCAPE) return character(KEY_ESCAPE);
    if ((modifiers & CTRL) != 0 && (modifiers & ~(CTRL | SHIFT)) == 0) return controlKey(code);
    if ((modifiers & ~SHIFT) != 0) return scanned(scan::OTHER);  // Alt, Ctrl or more: no character
    return plainKey(code, fields.sub[0], modifiers == SHIFT);
}

Introducer introducerAt(std::string_view bytes) {
    // A lone ESC cannot be told yet from the start of a sequence, so it gives no introducer; the
    // one-byte forms need no second byte.
    if (bytes.size() < 2 && (bytes.empty() || bytes[0] == ESC)) return {};
    const auto first = static_cast<unsigned char>(bytes[0]);
    auto kindOf = [](unsigned char byte, bool eightBit) {
        if (byte == (eightBit ? C1_CSI : '[')) return IntroducerKind::Csi;
        if (byte == (eightBit ? C1_SS3 : 'O')) return IntroducerKind::Ss3;
        return IntroducerKind::None;
    };
    if (first == ESC) return {kindOf(static_cast<unsigned char>(bytes[1]), false), 2, false};
    if (first == C1_CSI || first == C1_SS3) return {kindOf(first, true), 1, true};
    if (first == UTF8_C1_LEAD && bytes.size() >= 2) {
        const IntroducerKind kind = kindOf(static_cast<unsigned char>(bytes[1]), true);
        // The same lead byte also begins ordinary characters, so only a known second byte makes an
        // introducer.
        if (kind != IntroducerKind::None) return {kind, 2, true};
    }
    return {};
}

// `body` is what follows the introducer. An empty one is a Prefix, since it may still become the
// end marker.
PasteExit pasteExit(std::string_view body, bool protocol) {
    static_assert(PASTE_END_BODY.size() == PASTE_END_BODY_LENGTH);
    if (body.starts_with(PASTE_END_BODY)) return PasteExit::EndMarker;
    if (PASTE_END_BODY.starts_with(body)) return PasteExit::Prefix;
    if (!protocol) return PasteExit::None;
    if (ESCAPE_CODE.starts_with(body)) return PasteExit::Prefix;
    if (!body.starts_with(ESCAPE_CODE)) return PasteExit::None;
    std::size_t end = ESCAPE_CODE.size();
    // With the protocol on, "27u" and "27;1:1u" are Escape, "27;1:" is a Prefix and "27A" is None.
    // A second ";" ends the scan and gives None.
    if (end < body.size() && body[end] == ';') {  // modifiers and an event type
        ++end;
        while (end < body.size() && ((body[end] >= '0' && body[end] <= '9') || body[end] == ':')) ++end;
    }
    if (end == body.size()) return PasteExit::Prefix;
    return body[end] == 'u' ? PasteExit::Escape : PasteExit::None;
}

}  // namespace kmap
