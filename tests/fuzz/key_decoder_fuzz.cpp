// The key decoder on arbitrary bytes, split at arbitrary points, with and
// without the keyboard protocol and switching to it at an answer in the
// input: no crash, the same keys whatever the splits, and, for input built
// from printable characters, complete key sequences (alone or with Alt in
// the ESC ESC form) and terminal strings, one key per character and per
// sequence, none from a string, never an Escape.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "terminal/key_decoder.h"

namespace {

using kmap::KeyDecoder;
using Time = KeyDecoder::Time;

constexpr Time LATER{2'000'000};  // long past any sequence's wait and any idle paste or string

void check(bool condition) {
    if (!condition) std::abort();
}

void drain(KeyDecoder& decoder, Time now, std::vector<std::string>& keys) {
    for (std::string key = decoder.next(now); !key.empty(); key = decoder.next(now)) keys.push_back(key);
}

// How the decoder starts: without the keyboard protocol, with it, or
// without it until the first answer to a device attributes request.
enum class Protocol { Off, On, AtFirstAnswer };

// Feeds `bytes` in pieces whose sizes come from `splits`, all at time 0, then
// lets every pending byte time out.
std::vector<std::string> decode(std::string_view bytes, std::string_view splits, Protocol protocol) {
    KeyDecoder decoder;
    decoder.setKeyboardProtocol(protocol == Protocol::On);
    if (protocol == Protocol::AtFirstAnswer) decoder.armKeyboardProtocol(1);
    std::vector<std::string> keys;
    std::size_t at = 0;
    for (std::size_t i = 0; at < bytes.size(); ++i) {
        std::size_t piece =
            splits.empty() ? bytes.size() : 1 + static_cast<unsigned char>(splits[i % splits.size()]) % 8;
        piece = std::min(piece, bytes.size() - at);
        decoder.feed(bytes.substr(at, piece), Time{0});
        drain(decoder, Time{0}, keys);
        at += piece;
    }
    drain(decoder, LATER, keys);
    check(!decoder.pending());
    check(!decoder.deadline().has_value());
    return keys;
}

// Complete sequences that each stand for one key without a character.
constexpr std::string_view SEQUENCES[] = {
    "\x1b[A",
    "\x1b[B",
    "\x1b[C",
    "\x1b[D",
    "\x1b[H",
    "\x1b[F",
    "\x1bOA",
    "\x1bOP",
    "\x1bOS",
    "\x1b[1;5C",
    "\x1b[1;2D",
    "\x1b[2~",
    "\x1b[3~",
    "\x1b[5~",
    "\x1b[6~",
    "\x1b[15~",
    "\x1b[24~",
    "\x1b[3;5~",
    "\x1b[1;3P",
    "\x1bOH",
    "\x1bOF",
    // The 8-bit forms, as bytes and in UTF-8.
    "\x9b"
    "A",
    "\x9b"
    "15~",
    "\xc2\x9b"
    "1;5C",
    "\x8f"
    "P",
    "\xc2\x8f"
    "S",
};

// Terminal strings: the 7-bit, 8-bit and UTF-8 C1 forms of each introducer,
// and the terminators, BEL and the three forms of ST.
constexpr std::string_view STRING_STARTS[] = {
    "\x1b]", "\x1bP", "\x1b_",    "\x1b^",    "\x1bX",    "\x9d",     "\x90",     "\x9f",
    "\x9e",  "\x98",  "\xc2\x9d", "\xc2\x90", "\xc2\x9f", "\xc2\x9e", "\xc2\x98",
};
constexpr std::string_view STRING_ENDS[] = {"\x07", "\x1b\\", "\x9c", "\xc2\x9c"};
// Digits, letters, keys the editor takes and a control, then a UTF-8
// character whose continuation bytes look like ST.
constexpr std::string_view STRING_TEXT = "2;H4ck 0 1+A\r";
constexpr std::string_view STRING_UTF8 = "\xe2\x9c\x9c";

// Builds an input of printable characters, complete sequences and strings
// from the fuzzer's bytes; returns the number of keys it must give.
std::size_t structuredInput(std::string_view data, std::string& bytes) {
    std::size_t expected = 0;
    for (const char ch : data) {
        const auto byte = static_cast<unsigned char>(ch);
        if (byte >= 0x20 && byte < 0x7f) {
            bytes += ch;
            ++expected;
            continue;
        }
        const std::size_t choice = byte / 3;
        switch (byte % 3) {
            case 0:
                bytes += SEQUENCES[choice % std::size(SEQUENCES)];
                ++expected;
                break;
            case 1:  // with Alt
                bytes += '\x1b';
                bytes += SEQUENCES[choice % std::size(SEQUENCES)];
                ++expected;
                break;
            default:
                bytes += STRING_STARTS[choice % std::size(STRING_STARTS)];
                bytes += STRING_TEXT.substr(0, choice % (STRING_TEXT.size() + 1));
                if (choice % 2 == 0) bytes += STRING_UTF8;
                bytes += STRING_ENDS[choice % std::size(STRING_ENDS)];
                break;
        }
    }
    return expected;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Past the key queue's cap, which keys are dropped depends on when they are taken.
    if (size < 2 || size > KeyDecoder::MAX_PENDING_KEYS) return 0;
    const std::string_view all(reinterpret_cast<const char*>(data), size);
    const auto first = static_cast<unsigned char>(all[0]);
    const Protocol protocol = (first & 0x80) != 0   ? Protocol::On
                              : (first & 0x40) != 0 ? Protocol::AtFirstAnswer
                                                    : Protocol::Off;
    const std::size_t cut = first % size;
    const std::string_view splits = all.substr(1, cut);
    const std::string_view input = all.substr(1 + cut);

    // Arbitrary bytes: the splits never change the keys.
    check(decode(input, "", protocol) == decode(input, splits, protocol));

    // Printable characters, complete sequences and strings.
    std::string bytes;
    const std::size_t expected = structuredInput(input, bytes);
    const std::vector<std::string> keys = decode(bytes, splits, protocol);
    check(keys.size() == expected);
    for (const std::string& key : keys) {
        check(key != std::string(1, kmap::KEY_ESCAPE));
        check(key.size() == 1 || (key.size() == 2 && key[0] == '\0'));
    }
    return 0;
}
