#include "console/key_decoder.h"

#include <array>
#include <utility>

#include "console/cp437.h"
#include "console/key_names.h"

namespace kmap {

namespace {

constexpr char CTRL_L = 0x0C;
constexpr char DEL = 0x7F;
constexpr std::string_view PASTE_END = "\x1b[201~";
constexpr int PASTE_START_CODE = 200;
// A control sequence longer than this is garbage; it is dropped.
constexpr std::size_t MAX_SEQUENCE = 32;

bool isControl(unsigned char byte) { return byte < 0x20 || byte == 0x7F; }

// Keys of "CSI n ~" by n.
int tildeKey(int number) {
    static constexpr std::array<std::pair<int, int>, 20> TABLE = {{
        {1, scan::HOME},      {2, scan::INSERT},  {3, scan::DELETE},  {4, scan::END},     {5, scan::PAGE_UP},
        {6, scan::PAGE_DOWN}, {7, scan::HOME},    {8, scan::END},     {11, scan::F1},     {12, scan::F1 + 1},
        {13, scan::F1 + 2},   {14, scan::F1 + 3}, {15, scan::F1 + 4}, {17, scan::F1 + 5}, {18, scan::F1 + 6},
        {19, scan::F1 + 7},   {20, scan::F1 + 8}, {21, scan::F10},    {23, scan::F11},    {24, scan::F12},
    }};
    for (const auto& [code, key] : TABLE) {
        if (code == number) return key;
    }
    return -1;
}

// Keys named by the final byte of "CSI ... x" or "SS3 x"; -1 for others.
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

// The first number of a parameter string, -1 when there is none.
int firstNumber(std::string_view parameters) {
    int value = -1;
    for (const char ch : parameters) {
        if (ch < '0' || ch > '9') break;
        value = (value < 0 ? 0 : value * 10) + (ch - '0');
        if (value > 10000) return -1;
    }
    return value;
}

// The length of the UTF-8 sequence a lead byte starts, 0 for a byte that cannot lead.
std::size_t utf8Length(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

}  // namespace

void KeyDecoder::feed(std::string_view bytes, Time now) {
    if (bytes.empty()) return;
    buffer_ += bytes;
    lastByte_ = now;
    decode(false);
}

std::string KeyDecoder::next(Time now) {
    if (keys_.empty() && !buffer_.empty() && now - lastByte_ >= ESCAPE_DELAY) decode(true);
    if (keys_.empty()) return {};
    std::string key = std::move(keys_.front());
    keys_.pop_front();
    return key;
}

bool KeyDecoder::takeRepaint() { return std::exchange(repaint_, false); }

std::optional<int> KeyDecoder::takeKeyboardFlags() { return std::exchange(keyboardFlags_, std::nullopt); }

std::optional<int> KeyDecoder::takeModeReport(int mode) {
    (void)mode;
    return std::nullopt;
}

KeyDecoder::SignalKey KeyDecoder::takeSignalKey() { return std::exchange(signalKey_, SignalKey::None); }

void KeyDecoder::setKeyboardProtocol(bool active) { protocol_ = active; }

std::optional<KeyDecoder::Time> KeyDecoder::deadline() const {
    if (buffer_.empty()) return std::nullopt;
    return lastByte_ + ESCAPE_DELAY;
}

void KeyDecoder::decode(bool timedOut) {
    std::size_t start = 0;
    while (start < buffer_.size()) {
        const std::size_t used = decodeOne(std::string_view(buffer_).substr(start), timedOut);
        if (used == 0) break;
        start += used;
    }
    buffer_.erase(0, start);
}

std::size_t KeyDecoder::decodeOne(std::string_view bytes, bool timedOut) {
    if (inPaste_) return decodeInPaste(bytes, timedOut);
    const auto byte = static_cast<unsigned char>(bytes[0]);
    if (discard_ != Discard::None && discardsRest(byte)) return 1;
    if (byte == KEY_ESCAPE) return decodeEscape(bytes, timedOut);
    if (byte >= 0x80) return decodeUtf8(bytes, timedOut);
    if (byte == '\r' || byte == '\n') {
        keys_.emplace_back(1, KEY_ENTER);
    } else if (byte == DEL || byte == '\b') {
        keys_.emplace_back(1, KEY_BACKSPACE);
    } else if (byte == CTRL_L) {
        repaint_ = true;
    } else if (byte == 0) {
        keys_.push_back(scanKey(scan::OTHER));
    } else {
        keys_.emplace_back(1, static_cast<char>(byte));
    }
    return 1;
}

// The rest of an overlong sequence whose start was dropped goes the same way,
// so that it is swallowed whole however the bytes were split between reads.
// True when `byte` belonged to it.
bool KeyDecoder::discardsRest(unsigned char byte) {
    const Discard kind = std::exchange(discard_, Discard::None);
    const bool parameter = byte >= 0x30 && byte <= 0x3F;
    const bool intermediate = byte >= 0x20 && byte <= 0x2F;
    if (kind == Discard::Ss3) {
        if (byte >= '0' && byte <= '9') discard_ = kind;  // more modifier digits
        return true;  // or the byte after them, which ends it as in a whole sequence
    }
    if ((kind == Discard::CsiParameters && parameter) || intermediate) {
        discard_ = intermediate ? Discard::CsiIntermediates : kind;
        return true;
    }
    return byte >= 0x40 && byte <= 0x7E;  // its final byte; anything else starts afresh
}

// Inside a paste only characters count; the end marker closes it.
std::size_t KeyDecoder::decodeInPaste(std::string_view bytes, bool timedOut) {
    const auto byte = static_cast<unsigned char>(bytes[0]);
    if (byte == KEY_ESCAPE) {
        if (bytes.starts_with(PASTE_END)) {
            inPaste_ = false;
            return PASTE_END.size();
        }
        const bool partOfEnd = bytes.size() < PASTE_END.size() && PASTE_END.starts_with(bytes);
        return partOfEnd && !timedOut ? 0 : 1;  // a pasted ESC is dropped
    }
    if (byte >= 0x80) return decodeUtf8(bytes, timedOut);
    if (!isControl(byte)) keys_.emplace_back(1, static_cast<char>(byte));
    return 1;
}

std::size_t KeyDecoder::decodeEscape(std::string_view bytes, bool timedOut) {
    if (bytes.size() == 1) {
        if (!timedOut) return 0;
        keys_.emplace_back(1, KEY_ESCAPE);
        return 1;
    }
    const auto second = static_cast<unsigned char>(bytes[1]);
    if (second == '[') return decodeCsi(bytes, timedOut);
    if (second == 'O') return decodeSs3(bytes, timedOut);
    if (second == KEY_ESCAPE) {  // Escape pressed twice: the first one stands alone
        keys_.emplace_back(1, KEY_ESCAPE);
        return 1;
    }
    // Alt plus a key: a key without a character. A UTF-8 character is taken whole.
    std::size_t length = 2;
    if (const std::size_t utf8 = utf8Length(second); utf8 > 0) {
        length = 1 + utf8;
        if (bytes.size() < length) {
            if (!timedOut) return 0;
            length = bytes.size();
        }
    }
    keys_.push_back(scanKey(scan::OTHER));
    return length;
}

std::size_t KeyDecoder::decodeCsi(std::string_view bytes, bool timedOut) {
    // The Linux console sends F1-F5 as "ESC [ [ A" to "ESC [ [ E".
    if (bytes.size() >= 3 && bytes[2] == '[') {
        if (bytes.size() < 4) return timedOut ? bytes.size() : 0;
        if (bytes[3] >= 'A' && bytes[3] <= 'E') keys_.push_back(scanKey(scan::F1 + (bytes[3] - 'A')));
        return 4;
    }
    std::size_t end = 2;
    while (end < bytes.size() && bytes[end] >= 0x30 && bytes[end] <= 0x3F) ++end;  // parameters
    const std::size_t parametersEnd = end;
    while (end < bytes.size() && bytes[end] >= 0x20 && bytes[end] <= 0x2F) ++end;  // intermediates
    if (end == bytes.size()) {                                                     // not complete yet
        if (end > MAX_SEQUENCE) {
            discard_ = end > parametersEnd ? Discard::CsiIntermediates : Discard::CsiParameters;
            return end;
        }
        if (!timedOut) return 0;
        if (end == 2) keys_.push_back(scanKey(scan::OTHER));  // Alt plus "["
        return end;
    }
    const char final = bytes[end];
    if (final < 0x40 || final > 0x7E) return end;  // broken off: drop what came so far
    if (parametersEnd == end && end <= MAX_SEQUENCE) finishCsi(bytes.substr(2, parametersEnd - 2), final);
    return end + 1;
}

// Reports the key of a complete "CSI parameters final"; unknown ones give nothing.
void KeyDecoder::finishCsi(std::string_view parameters, char final) {
    if (!parameters.empty() && (parameters[0] < '0' || parameters[0] > ';')) return;  // private forms
    if (final == '~') {
        const int number = firstNumber(parameters);
        if (number == PASTE_START_CODE) inPaste_ = true;
        if (const int key = tildeKey(number); key >= 0) keys_.push_back(scanKey(key));
        return;
    }
    if (const int key = letterKey(final); key >= 0) keys_.push_back(scanKey(key));
}

std::size_t KeyDecoder::decodeSs3(std::string_view bytes, bool timedOut) {
    if (bytes.size() < 3) {
        if (!timedOut) return 0;
        keys_.push_back(scanKey(scan::OTHER));  // Alt plus "O"
        return bytes.size();
    }
    // Some terminals put a modifier digit between SS3 and the final byte.
    std::size_t end = 2;
    while (end < bytes.size() && bytes[end] >= '0' && bytes[end] <= '9') ++end;
    if (end == bytes.size()) {
        if (end > MAX_SEQUENCE && !timedOut) discard_ = Discard::Ss3;
        return timedOut || end > MAX_SEQUENCE ? end : 0;
    }
    const int key = letterKey(bytes[end]);
    if (key >= 0 && end <= MAX_SEQUENCE) keys_.push_back(scanKey(key));  // an overlong one is garbage
    return end + 1;
}

std::size_t KeyDecoder::decodeUtf8(std::string_view bytes, bool timedOut) {
    const auto lead = static_cast<unsigned char>(bytes[0]);
    const std::size_t length = utf8Length(lead);
    if (length == 0) {
        if (lead >= 0xC0) keys_.push_back(scanKey(scan::OTHER));  // a stray continuation byte is dropped
        return 1;
    }
    char32_t codePoint = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if (i == bytes.size()) {
            if (!timedOut) return 0;
            keys_.push_back(scanKey(scan::OTHER));
            return i;
        }
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if ((byte & 0xC0) != 0x80) {  // cut short: the lead alone is a key without a character
            keys_.push_back(scanKey(scan::OTHER));
            return 1;
        }
        codePoint = (codePoint << 6) | (byte & 0x3F);
    }
    const int code = cp437FromUnicode(codePoint);
    if (code >= 0x80) {
        keys_.emplace_back(1, static_cast<char>(code));
    } else {
        keys_.push_back(scanKey(scan::OTHER));  // outside code page 437 (or an overlong form)
    }
    return length;
}

}  // namespace kmap
