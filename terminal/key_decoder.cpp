#include "terminal/key_decoder.h"

#include <algorithm>

#include "console/cp437.h"
#include "console/key_names.h"
#include "console/utf8.h"

namespace kmap {

namespace {

constexpr char CTRL_L = 0x0C;
// A control sequence longer than this is garbage; it is dropped.
constexpr std::size_t MAX_SEQUENCE = 32;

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
// The letter after ESC of a string's 7-bit introducer.
bool isStringLetter(char letter) { return startsString(static_cast<unsigned char>(letter) + C1_OFFSET); }

}  // namespace

void KeyDecoder::feed(std::string_view bytes, Time now) {
    if (bytes.empty()) return;
    expire(now);
    lastByte_ = now;
    shortWaitOver_ = false;
    if (buffer_.empty()) {  // the usual case: decode straight from the bytes read
        buffer_.assign(bytes.substr(decodeAll(bytes, Quiet::None)));
    } else {
        buffer_ += bytes;
        buffer_.erase(0, decodeAll(buffer_, Quiet::None));
    }
}

std::string KeyDecoder::next(Time now) {
    expire(now);
    if (keys_.empty()) return {};
    QueuedKey key = std::move(keys_.front());
    keys_.pop_front();
    lastKeyPaste_ = key.paste;
    return std::move(key.text);
}

bool KeyDecoder::takeRepaint() { return std::exchange(repaint_, false); }

std::optional<KeyDecoder::Time> KeyDecoder::deadline() const {
    if (!buffer_.empty() && !onlyIgnoredEscapes())
        return lastByte_ + (protocol_ || shortWaitOver_ ? IDLE_LIMIT : ESCAPE_DELAY);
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
    if (idle < ESCAPE_DELAY) return;
    const Quiet quiet = idle >= IDLE_LIMIT ? Quiet::IdleLimit : Quiet::EscapeDelay;
    if (!buffer_.empty()) buffer_.erase(0, decodeAll(buffer_, quiet));
    shortWaitOver_ = !buffer_.empty();
    discard_ = Discard::None;  // the rest of a sequence comes with it, not after a pause
    if (buffer_.empty() && quiet == Quiet::IdleLimit) {
        inPaste_ = false;
        inString_ = false;
    }
}

std::size_t KeyDecoder::decodeAll(std::string_view bytes, Quiet quiet) {
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t used = decodeOne(bytes.substr(start), quiet);
        if (used == 0) break;
        start += used;
    }
    return start;
}

void KeyDecoder::push(std::string key) {
    // Past the cap only an Escape still counts, and only one.
    if (keys_.size() >= MAX_PENDING_KEYS && (!isEscapeKey(key) || keys_.back().text == key)) return;
    keys_.push_back({std::move(key), inPaste_ ? pastes_ : 0});
}

// With the keyboard protocol, Escape comes as CSI 27 u only.
void KeyDecoder::pushEscape() {
    if (!protocol_) push(std::string(1, KEY_ESCAPE));
}

std::size_t KeyDecoder::decodeOne(std::string_view bytes, Quiet quiet) {
    if (inPaste_) return decodeInPaste(bytes, quiet);
    if (inString_) return decodeInString(bytes, quiet);
    const auto byte = static_cast<unsigned char>(bytes[0]);
    if (discard_ != Discard::None && discardsRest(byte)) return 1;
    if (byte == KEY_ESCAPE) return decodeEscape(bytes, quiet);
    if (const Introducer introducer = introducerAt(bytes); introducer.kind != IntroducerKind::None)
        return decodeIntroduced(bytes, introducer, quiet);
    if (startsString(byte)) {
        startString();
        return 1;
    }
    if (byte >= 0x80) return decodeUtf8(bytes, quiet);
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
    const bool final = byte >= 0x40 && byte <= 0x7E;  // its final byte; anything else starts afresh
    if (final && kind == Discard::CsiParameters && discardedReport_ && byte == DEVICE_ATTRIBUTES_FINAL)
        deviceAttributesAnswered();
    return final;
}

// Inside a paste only characters count; the end marker closes it, however
// its bytes are split between reads. A lone ESC once its short wait is up is
// the user's Escape, and so is the protocol's CSI 27 u: either ends a paste
// that lost its end.
std::size_t KeyDecoder::decodeInPaste(std::string_view bytes, Quiet quiet) {
    const auto byte = static_cast<unsigned char>(bytes[0]);
    if (byte == KEY_ESCAPE && bytes.size() == 1) {
        if (protocol_ || quiet == Quiet::None) return quiet == Quiet::IdleLimit ? 1 : 0;
        inPaste_ = false;
        pushEscape();
        return 1;
    }
    if (const Introducer introducer = introducerAt(bytes); introducer.kind == IntroducerKind::Csi) {
        switch (pasteExit(bytes.substr(introducer.length), protocol_)) {
            case PasteExit::EndMarker:
                inPaste_ = false;
                return introducer.length + PASTE_END_BODY_LENGTH;
            case PasteExit::Escape:
                inPaste_ = false;
                return decodeCsi(bytes, introducer, quiet);
            case PasteExit::Prefix:
                if (quiet != Quiet::IdleLimit) return 0;
                break;
            case PasteExit::None:
                break;
        }
        return byte == KEY_ESCAPE ? 1 : introducer.length;  // the introducer is dropped, the rest is text
    }
    if (byte == KEY_ESCAPE) return 1;        // a pasted ESC is dropped
    if (keys_.size() >= MAX_PENDING_KEYS) {  // the rest of the paste is dropped up to a possible end
        return std::max<std::size_t>(1, std::min(bytes.find_first_of("\x1b\x9b\xc2"), bytes.size()));
    }
    if (byte >= 0x80) return decodeUtf8(bytes, quiet);
    if (!isControl(byte)) push(std::string(1, static_cast<char>(byte)));
    return 1;
}

void KeyDecoder::startString() {
    inString_ = true;
    reply_ = true;
    stringContinuations_ = 0;
    stringAfterC1Lead_ = false;
}

// A terminal string (OSC, DCS, APC, PM, SOS) is dropped byte by byte up to its
// terminator, so nothing of it is kept however long it is. UTF-8 characters
// inside are skipped whole, since their continuation bytes may look like ST.
std::size_t KeyDecoder::decodeInString(std::string_view bytes, Quiet quiet) {
    const auto byte = static_cast<unsigned char>(bytes[0]);
    if (stringContinuations_ > 0 && isUtf8Continuation(byte)) {
        --stringContinuations_;
        if (std::exchange(stringAfterC1Lead_, false) && byte == C1_ST) inString_ = false;
        return 1;
    }
    stringContinuations_ = 0;
    stringAfterC1Lead_ = false;
    if (byte == KEY_ESCAPE) {
        if (bytes.size() == 1 && !givesUp(quiet)) return 0;
        inString_ = false;
        if (bytes.size() > 1 && bytes[1] == ST_FINAL) return 2;
        return decodeEscape(bytes, quiet);  // any other ESC cuts the string short and starts anew
    }
    if (byte == BEL || byte == C1_ST || byte == CAN || byte == SUB) {
        inString_ = false;
    } else if (const std::size_t length = utf8Length(byte); length > 0) {
        stringContinuations_ = static_cast<int>(length) - 1;
        stringAfterC1Lead_ = byte == UTF8_C1_LEAD;
    }
    return 1;
}

std::size_t KeyDecoder::decodeEscape(std::string_view bytes, Quiet quiet) {
    if (bytes.size() == 1) {
        if (!givesUp(quiet)) return 0;
        pushEscape();
        return 1;
    }
    const std::string_view rest = bytes.substr(1);
    const auto second = static_cast<unsigned char>(bytes[1]);
    if (second == '[' || second == 'O') return decodeIntroduced(bytes, introducerAt(bytes), quiet);
    if (second == KEY_ESCAPE || introducerAt(rest).eightBit || startsString(second) ||
        (second == UTF8_C1_LEAD && rest.size() > 1 && startsString(static_cast<unsigned char>(rest[1]))))
        return decodeAfterEscape(bytes, quiet);
    if (second == ST_FINAL) return 2;  // a stray string terminator
    if (isStringLetter(static_cast<char>(second))) {
        // A string starts at once with the bytes after it; typed alone it is Alt plus the letter.
        if (bytes.size() == 2 && !givesUp(quiet)) return 0;
        if (bytes.size() == 2) {
            push(scanKey(scan::OTHER));
        } else {
            startString();
        }
        return 2;
    }
    // With the protocol Alt plus a key is CSI u: an ESC before a byte that
    // starts no sequence stands alone, and is dropped.
    if (protocol_) return 1;
    // Alt plus a key: a key without a character. A UTF-8 character is taken whole.
    std::size_t length = 2;
    if (const std::size_t utf8 = utf8Length(second); utf8 > 0) {
        length = 1 + utf8;
        if (bytes.size() < length) {
            if (!givesUp(quiet)) return 0;
            length = bytes.size();
        }
    }
    push(scanKey(scan::OTHER));
    return length;
}

// ESC before a sequence. Before a key's sequence it is Alt (ESC ESC [ A is Up
// with Alt, taken as Up just as CSI 1 ; 3 A is); before a reply or a terminal
// string it is the Escape key, pressed just before the terminal answered.
// ESC ESC with no sequence after it is Escape with Alt or pressed twice: one Escape.
std::size_t KeyDecoder::decodeAfterEscape(std::string_view bytes, Quiet quiet) {
    const std::string_view rest = bytes.substr(1);
    if (rest[0] == KEY_ESCAPE) {
        const bool mayStart = rest.size() == 1 || (rest.size() == 2 && isStringLetter(rest[1]));
        if (mayStart && !givesUp(quiet)) return 0;
        const bool sequence = rest.size() > 1 && (rest[1] == '[' || rest[1] == 'O' ||
                                                  (isStringLetter(rest[1]) && rest.size() > 2));
        if (!sequence) {
            pushEscape();
            return 2;
        }
    }
    reply_ = false;
    // The ESC came before the reply, so the protocol's mode before the reply
    // decides it, even when the reply switches the protocol on.
    const bool protocol = protocol_;
    const std::size_t used = decodeOne(rest, quiet);
    if (used == 0) return 0;
    if (std::exchange(reply_, false) && !protocol) push(std::string(1, KEY_ESCAPE));
    return used + 1;
}

std::size_t KeyDecoder::decodeIntroduced(std::string_view bytes, Introducer introducer, Quiet quiet) {
    return introducer.kind == IntroducerKind::Csi ? decodeCsi(bytes, introducer, quiet)
                                                  : decodeSs3(bytes, introducer, quiet);
}

// A lone 8-bit introducer is never a key: it waits for its rest up to the idle limit.
std::size_t KeyDecoder::decodeCsi(std::string_view bytes, Introducer introducer, Quiet quiet) {
    const std::size_t start = introducer.length;
    const bool givenUp = introducer.eightBit ? quiet == Quiet::IdleLimit : givesUp(quiet);
    // The Linux console sends F1-F5 as "ESC [ [ A" to "ESC [ [ E".
    if (!introducer.eightBit && bytes.size() > start && bytes[start] == '[') {
        if (bytes.size() < start + 2) return givenUp ? bytes.size() : 0;
        if (bytes[start + 1] >= 'A' && bytes[start + 1] <= 'E')
            push(scanKey(scan::F1 + (bytes[start + 1] - 'A')));
        return start + 2;
    }
    std::size_t end = start;
    while (end < bytes.size() && bytes[end] >= 0x30 && bytes[end] <= 0x3F) ++end;  // parameters
    const std::size_t parametersEnd = end;
    while (end < bytes.size() && bytes[end] >= 0x20 && bytes[end] <= 0x2F) ++end;  // intermediates
    if (end == bytes.size()) {                                                     // not complete yet
        if (end > MAX_SEQUENCE) {
            discard_ = end > parametersEnd ? Discard::CsiIntermediates : Discard::CsiParameters;
            discardedReport_ = discard_ == Discard::CsiParameters && bytes[start] == '?';
            return end;
        }
        if (!givenUp) return 0;
        if (end == start && !introducer.eightBit) push(scanKey(scan::OTHER));  // Alt plus "["
        return end;
    }
    const char final = bytes[end];
    if (final < 0x40 || final > 0x7E) return end;  // broken off: drop what came so far
    if (end <= MAX_SEQUENCE) {
        finishCsi(bytes.substr(start, parametersEnd - start),
                  bytes.substr(parametersEnd, end - parametersEnd), final);
    } else if (bytes[start] == '?' && parametersEnd == end && final == DEVICE_ATTRIBUTES_FINAL) {
        deviceAttributesAnswered();  // a terminal that lists many features: counted all the same
    }
    return end + 1;
}

std::size_t KeyDecoder::decodeSs3(std::string_view bytes, Introducer introducer, Quiet quiet) {
    const std::size_t start = introducer.length;
    const bool givenUp = introducer.eightBit ? quiet == Quiet::IdleLimit : givesUp(quiet);
    if (bytes.size() <= start) {
        if (!givenUp) return 0;
        if (!introducer.eightBit) push(scanKey(scan::OTHER));  // Alt plus "O"
        return bytes.size();
    }
    // Some terminals put a modifier digit between SS3 and the final byte.
    std::size_t end = start;
    while (end < bytes.size() && bytes[end] >= '0' && bytes[end] <= '9') ++end;
    if (end == bytes.size()) {
        if (end > MAX_SEQUENCE && !givenUp) discard_ = Discard::Ss3;
        return givenUp || end > MAX_SEQUENCE ? end : 0;
    }
    const int key = letterKey(bytes[end]);
    if (key >= 0 && end <= MAX_SEQUENCE) push(scanKey(key));  // an overlong one is garbage
    return end + 1;
}

std::size_t KeyDecoder::decodeUtf8(std::string_view bytes, Quiet quiet) {
    const auto lead = static_cast<unsigned char>(bytes[0]);
    const std::size_t length = utf8Length(lead);
    if (length == 0) {
        if (lead >= 0xC0) push(scanKey(scan::OTHER));  // a stray continuation byte is dropped
        return 1;
    }
    char32_t codePoint = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if (i == bytes.size()) {
            if (!givesUp(quiet)) return 0;
            push(scanKey(scan::OTHER));
            return i;
        }
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (!isUtf8Continuation(byte)) {  // cut short: what came of it is a key without a character
            push(scanKey(scan::OTHER));
            return i;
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
