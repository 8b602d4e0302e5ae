#include "terminal/key_decoder.h"

#include <algorithm>

#include "console/cp437.h"
#include "console/key_names.h"
#include "console/utf8.h"

namespace kmap {

namespace {

constexpr char CTRL_L = 0x0C;
constexpr std::string_view PASTE_END = "\x1b[201~";
constexpr int PASTE_START_CODE = 200;
// A control sequence longer than this is garbage; it is dropped.
constexpr std::size_t MAX_SEQUENCE = 32;
// The final byte of a cursor position report "CSI row ; column R". Some
// terminals send F3 with modifiers in the same form; the program never asks
// for the cursor, so a late report from an earlier program is the likelier
// reading, and F3 keeps its other forms (CSI R, SS3 R, CSI 13 ~).
constexpr char CURSOR_REPORT = 'R';
constexpr int CURSOR_REPORT_FIELDS = 2;
// Keyboard-protocol keys and the protocol's flags both end in "u".
constexpr char PROTOCOL_FINAL = 'u';
constexpr char MODE_REPORT_FINAL = 'y';
constexpr std::string_view MODE_REPORT_INTERMEDIATE = "$";
constexpr int MAX_MODE_STATE = 4;
constexpr std::size_t MAX_MODE_REPORTS = 8;

// Terminal strings: their C1 introducers (in 7 bits, ESC and the byte 0x40
// below), the string terminator ST (in 7 bits, ESC \), and the controls that
// cancel a string.
constexpr unsigned char C1_DCS = 0x90, C1_SOS = 0x98, C1_OSC = 0x9D, C1_PM = 0x9E, C1_APC = 0x9F;
constexpr unsigned char C1_ST = 0x9C;
constexpr unsigned char C1_OFFSET = 0x40;
constexpr unsigned char C1_FIRST = 0x80, C1_LAST = 0x9F;
constexpr unsigned char UTF8_C1_LEAD = 0xC2;
constexpr unsigned char BEL = 0x07, CAN = 0x18, SUB = 0x1A;
constexpr char ST_FINAL = '\\';

bool isControl(unsigned char byte) { return byte < 0x20 || byte == ASCII_DEL; }
bool isPrintable(unsigned char byte) { return byte >= 0x20 && byte < ASCII_DEL; }
bool isEscapeKey(const std::string& key) { return key.size() == 1 && key[0] == KEY_ESCAPE; }

bool startsString(char32_t c1) {
    return c1 == C1_DCS || c1 == C1_SOS || c1 == C1_OSC || c1 == C1_PM || c1 == C1_APC;
}

}  // namespace

void KeyDecoder::feed(std::string_view bytes, Time now) {
    if (bytes.empty()) return;
    expire(now);
    lastByte_ = now;
    if (buffer_.empty()) {  // the usual case: decode straight from the bytes read
        buffer_.assign(bytes.substr(decodeAll(bytes, false)));
    } else {
        buffer_ += bytes;
        buffer_.erase(0, decodeAll(buffer_, false));
    }
}

std::string KeyDecoder::next(Time now) {
    expire(now);
    if (keys_.empty()) return {};
    std::string key = std::move(keys_.front());
    keys_.pop_front();
    return key;
}

bool KeyDecoder::takeRepaint() { return std::exchange(repaint_, false); }

std::optional<int> KeyDecoder::takeKeyboardFlags() { return std::exchange(keyboardFlags_, std::nullopt); }

std::optional<int> KeyDecoder::takeModeReport(int mode) {
    const auto found = std::find_if(modeReports_.begin(), modeReports_.end(),
                                    [mode](const auto& report) { return report.first == mode; });
    if (found == modeReports_.end()) return std::nullopt;
    const int state = found->second;
    modeReports_.erase(found);
    return state;
}

KeyDecoder::SignalKey KeyDecoder::takeSignalKey() { return std::exchange(signalKey_, SignalKey::None); }

std::optional<KeyDecoder::Time> KeyDecoder::deadline() const {
    if (!buffer_.empty() && !onlyIgnoredEscapes()) return lastByte_ + ESCAPE_DELAY;
    if (inPaste_ || inString_) return lastByte_ + IDLE_LIMIT;
    return std::nullopt;
}

// With the keyboard protocol a lone ESC (or two) times out into nothing, so
// waiting for it changes no answer.
bool KeyDecoder::onlyIgnoredEscapes() const {
    return protocol_ && buffer_.size() <= 2 && buffer_.find_first_not_of(KEY_ESCAPE) == std::string::npos;
}

void KeyDecoder::expire(Time now) {
    const Time idle = now - lastByte_;
    if (idle >= ESCAPE_DELAY) {
        if (!buffer_.empty()) buffer_.erase(0, decodeAll(buffer_, true));
        discard_ = Discard::None;  // the rest of a sequence comes with it, not after a pause
    }
    if (buffer_.empty() && idle >= IDLE_LIMIT) {
        inPaste_ = false;
        inString_ = false;
    }
}

std::size_t KeyDecoder::decodeAll(std::string_view bytes, bool timedOut) {
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t used = decodeOne(bytes.substr(start), timedOut);
        if (used == 0) break;
        start += used;
    }
    return start;
}

void KeyDecoder::push(std::string key) {
    // Past the cap only an Escape still counts, and only one.
    if (keys_.size() >= MAX_PENDING_KEYS && (!isEscapeKey(key) || keys_.back() == key)) return;
    keys_.push_back(std::move(key));
}

std::size_t KeyDecoder::decodeOne(std::string_view bytes, bool timedOut) {
    if (inPaste_) return decodeInPaste(bytes, timedOut);
    if (inString_) return decodeInString(bytes, timedOut);
    const auto byte = static_cast<unsigned char>(bytes[0]);
    if (discard_ != Discard::None && discardsRest(byte)) return 1;
    if (byte == KEY_ESCAPE) return decodeEscape(bytes, timedOut);
    if (startsString(byte)) {
        startString();
        return 1;
    }
    if (byte >= 0x80) return decodeUtf8(bytes, timedOut);
    if (keys_.size() >= MAX_PENDING_KEYS && isPrintable(byte)) {  // dropped, the whole run at once
        const auto run = std::find_if_not(
            bytes.begin(), bytes.end(), [](char ch) { return isPrintable(static_cast<unsigned char>(ch)); });
        return static_cast<std::size_t>(run - bytes.begin());
    }
    if (byte == '\r' || byte == '\n') {
        push(std::string(1, KEY_ENTER));
    } else if (byte == ASCII_DEL || byte == '\b') {
        push(std::string(1, KEY_BACKSPACE));
    } else if (byte == CTRL_L) {
        repaint_ = true;
    } else if (byte == 0) {
        push(scanKey(scan::OTHER));
    } else {
        push(std::string(1, static_cast<char>(byte)));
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

// Inside a paste only characters count; the end marker closes it. A lone ESC
// once its time is up is the user's Escape: it ends a paste that lost its end.
std::size_t KeyDecoder::decodeInPaste(std::string_view bytes, bool timedOut) {
    const auto byte = static_cast<unsigned char>(bytes[0]);
    if (byte == KEY_ESCAPE) {
        if (bytes.starts_with(PASTE_END)) {
            inPaste_ = false;
            return PASTE_END.size();
        }
        if (bytes.size() == 1 && timedOut && !protocol_) {
            inPaste_ = false;
            return decodeEscape(bytes, timedOut);
        }
        const bool partOfEnd = bytes.size() < PASTE_END.size() && PASTE_END.starts_with(bytes);
        return partOfEnd && !timedOut ? 0 : 1;  // a pasted ESC is dropped
    }
    if (keys_.size() >= MAX_PENDING_KEYS) {  // the rest of the paste is dropped up to the next ESC
        return std::min(bytes.find(static_cast<char>(KEY_ESCAPE)), bytes.size());
    }
    if (byte >= 0x80) return decodeUtf8(bytes, timedOut);
    if (!isControl(byte)) push(std::string(1, static_cast<char>(byte)));
    return 1;
}

void KeyDecoder::startString() {
    inString_ = true;
    stringContinuations_ = 0;
    stringAfterC1Lead_ = false;
}

// A terminal string (OSC, DCS, APC, PM, SOS) is dropped byte by byte up to its
// terminator, so nothing of it is kept however long it is. UTF-8 characters
// inside are skipped whole, since their continuation bytes may look like ST.
std::size_t KeyDecoder::decodeInString(std::string_view bytes, bool timedOut) {
    const auto byte = static_cast<unsigned char>(bytes[0]);
    if (stringContinuations_ > 0 && isUtf8Continuation(byte)) {
        --stringContinuations_;
        if (std::exchange(stringAfterC1Lead_, false) && byte == C1_ST) inString_ = false;
        return 1;
    }
    stringContinuations_ = 0;
    stringAfterC1Lead_ = false;
    if (byte == KEY_ESCAPE) {
        if (bytes.size() == 1 && !timedOut) return 0;
        inString_ = false;
        if (bytes.size() > 1 && bytes[1] == ST_FINAL) return 2;
        return decodeEscape(bytes, timedOut);  // any other ESC cuts the string short and starts anew
    }
    if (byte == BEL || byte == C1_ST || byte == CAN || byte == SUB) {
        inString_ = false;
    } else if (const std::size_t length = utf8Length(byte); length > 0) {
        stringContinuations_ = static_cast<int>(length) - 1;
        stringAfterC1Lead_ = byte == UTF8_C1_LEAD;
    }
    return 1;
}

std::size_t KeyDecoder::decodeEscape(std::string_view bytes, bool timedOut) {
    if (bytes.size() == 1) {
        if (!timedOut) return 0;
        if (!protocol_) push(std::string(1, KEY_ESCAPE));  // with the protocol, Escape is CSI 27 u
        return 1;
    }
    const auto second = static_cast<unsigned char>(bytes[1]);
    if (second == '[') return decodeCsi(bytes, timedOut);
    if (second == 'O') return decodeSs3(bytes, timedOut);
    if (second == KEY_ESCAPE) return decodeAltSequence(bytes, timedOut);
    if (second == ST_FINAL) return 2;  // a stray string terminator
    if (startsString(second + C1_OFFSET)) {
        // A string starts at once with the bytes after it; typed alone it is Alt plus the letter.
        if (bytes.size() == 2 && !timedOut) return 0;
        if (bytes.size() == 2) {
            push(scanKey(scan::OTHER));
        } else {
            startString();
        }
        return 2;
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
    push(scanKey(scan::OTHER));
    return length;
}

// ESC ESC: Alt plus a key sequence (ESC ESC [ A is Up with Alt, taken as Up
// just as CSI 1 ; 3 A is), else Escape with Alt or pressed twice: one Escape.
std::size_t KeyDecoder::decodeAltSequence(std::string_view bytes, bool timedOut) {
    if (bytes.size() == 2 && !timedOut) return 0;
    if (bytes.size() > 2 && (bytes[2] == '[' || bytes[2] == 'O')) {
        const std::string_view sequence = bytes.substr(1);
        const std::size_t used =
            bytes[2] == '[' ? decodeCsi(sequence, timedOut) : decodeSs3(sequence, timedOut);
        return used == 0 ? 0 : used + 1;
    }
    if (!protocol_) push(std::string(1, KEY_ESCAPE));
    return 2;
}

std::size_t KeyDecoder::decodeCsi(std::string_view bytes, bool timedOut) {
    // The Linux console sends F1-F5 as "ESC [ [ A" to "ESC [ [ E".
    if (bytes.size() >= 3 && bytes[2] == '[') {
        if (bytes.size() < 4) return timedOut ? bytes.size() : 0;
        if (bytes[3] >= 'A' && bytes[3] <= 'E') push(scanKey(scan::F1 + (bytes[3] - 'A')));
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
        if (end == 2) push(scanKey(scan::OTHER));  // Alt plus "["
        return end;
    }
    const char final = bytes[end];
    if (final < 0x40 || final > 0x7E) return end;  // broken off: drop what came so far
    if (end <= MAX_SEQUENCE) {
        finishCsi(bytes.substr(2, parametersEnd - 2), bytes.substr(parametersEnd, end - parametersEnd),
                  final);
    }
    return end + 1;
}

// Reports the key of a complete "CSI parameters intermediates final", or
// takes the answer it carries; anything else gives nothing.
void KeyDecoder::finishCsi(std::string_view parameters, std::string_view intermediates, char final) {
    if (parameters.starts_with('?')) return finishReport(parameters.substr(1), intermediates, final);
    if (!parameters.empty() && (parameters[0] < '0' || parameters[0] > ';')) return;  // other private forms
    if (!intermediates.empty()) return;
    const CsiFields fields = parseFields(parameters);
    if (final == '~') {
        if (fields.main[0] == PASTE_START_CODE) inPaste_ = true;
        if (const int key = tildeKey(fields.main[0]); key >= 0) push(scanKey(key));
    } else if (final == PROTOCOL_FINAL) {
        takeProtocolKey(protocolKey(fields));
    } else if (final != CURSOR_REPORT || fields.count != CURSOR_REPORT_FIELDS) {
        if (const int key = letterKey(final); key >= 0) push(scanKey(key));
    }
}

// "CSI ? flags u" and "CSI ? mode ; state $ y" are kept; other private
// reports (device attributes and the like) are dropped.
void KeyDecoder::finishReport(std::string_view parameters, std::string_view intermediates, char final) {
    const CsiFields fields = parseFields(parameters);
    if (final == PROTOCOL_FINAL && intermediates.empty() && fields.count <= 1) {
        keyboardFlags_ = std::max(fields.main[0], 0);
        return;
    }
    const int mode = fields.main[0];
    const int state = fields.main[1];
    if (final != MODE_REPORT_FINAL || intermediates != MODE_REPORT_INTERMEDIATE || fields.count != 2 ||
        mode < 0 || state < 0 || state > MAX_MODE_STATE)
        return;
    std::erase_if(modeReports_, [mode](const auto& report) { return report.first == mode; });
    if (modeReports_.size() < MAX_MODE_REPORTS) modeReports_.emplace_back(mode, state);
}

void KeyDecoder::takeProtocolKey(ProtocolKey key) {
    auto raise = [this](SignalKey signal) {
        if (signalKey_ == SignalKey::None) signalKey_ = signal;
    };
    switch (key.action) {
        case KeyAction::Key:
            push(std::move(key.key));
            break;
        case KeyAction::Repaint:
            repaint_ = true;
            break;
        case KeyAction::Interrupt:
            raise(SignalKey::Interrupt);
            break;
        case KeyAction::Suspend:
            raise(SignalKey::Suspend);
            break;
        case KeyAction::Quit:
            raise(SignalKey::Quit);
            break;
        case KeyAction::None:
            break;
    }
}

std::size_t KeyDecoder::decodeSs3(std::string_view bytes, bool timedOut) {
    if (bytes.size() < 3) {
        if (!timedOut) return 0;
        push(scanKey(scan::OTHER));  // Alt plus "O"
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
    if (key >= 0 && end <= MAX_SEQUENCE) push(scanKey(key));  // an overlong one is garbage
    return end + 1;
}

std::size_t KeyDecoder::decodeUtf8(std::string_view bytes, bool timedOut) {
    const auto lead = static_cast<unsigned char>(bytes[0]);
    const std::size_t length = utf8Length(lead);
    if (length == 0) {
        if (lead >= 0xC0) push(scanKey(scan::OTHER));  // a stray continuation byte is dropped
        return 1;
    }
    char32_t codePoint = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if (i == bytes.size()) {
            if (!timedOut) return 0;
            push(scanKey(scan::OTHER));
            return i;
        }
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (!isUtf8Continuation(byte)) {  // cut short: the lead alone is a key without a character
            push(scanKey(scan::OTHER));
            return 1;
        }
        codePoint = (codePoint << 6) | (byte & 0x3F);
    }
    if (codePoint >= C1_FIRST && codePoint <= C1_LAST) {  // a C1 control in UTF-8: never a key
        if (!inPaste_ && startsString(codePoint)) startString();
        return length;
    }
    const int code = cp437FromUnicode(codePoint);
    if (code >= 0x80) {
        push(std::string(1, static_cast<char>(code)));
    } else {
        push(scanKey(scan::OTHER));  // outside code page 437 (or an overlong form)
    }
    return length;
}

}  // namespace kmap
