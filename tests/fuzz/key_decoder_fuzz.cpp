// The key decoder on arbitrary bytes, split at arbitrary points: no crash,
// the same keys whatever the splits, and, for input built from printable
// characters and complete key sequences, one key per character and per
// sequence with never an Escape among them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/key_decoder.h"

namespace {

using kmap::KeyDecoder;
using Time = KeyDecoder::Time;

constexpr Time LATER{1'000'000};  // long past any sequence's wait

void check(bool condition) {
    if (!condition) std::abort();
}

void drain(KeyDecoder& decoder, Time now, std::vector<std::string>& keys) {
    for (std::string key = decoder.next(now); !key.empty(); key = decoder.next(now)) keys.push_back(key);
}

// Feeds `bytes` in pieces whose sizes come from `splits`, all at time 0, then
// lets every pending byte time out.
std::vector<std::string> decode(std::string_view bytes, std::string_view splits) {
    KeyDecoder decoder;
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
    return keys;
}

// Complete sequences that each stand for one key without a character.
constexpr std::string_view SEQUENCES[] = {
    "\x1b[A",  "\x1b[B",   "\x1b[C",    "\x1b[D",    "\x1b[H",    "\x1b[F",  "\x1bOA",
    "\x1bOP",  "\x1bOS",   "\x1b[1;5C", "\x1b[1;2D", "\x1b[2~",   "\x1b[3~", "\x1b[5~",
    "\x1b[6~", "\x1b[15~", "\x1b[24~",  "\x1b[3;5~", "\x1b[1;3P", "\x1bOH",  "\x1bOF",
};

// Builds an input of printable characters and complete sequences from the
// fuzzer's bytes; returns the number of keys it must give.
std::size_t structuredInput(std::string_view data, std::string& bytes) {
    std::size_t expected = 0;
    for (const char ch : data) {
        const auto byte = static_cast<unsigned char>(ch);
        if (byte >= 0x20 && byte < 0x7f) {
            bytes += ch;
        } else {
            bytes += SEQUENCES[byte % std::size(SEQUENCES)];
        }
        ++expected;
    }
    return expected;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::string_view all(reinterpret_cast<const char*>(data), size);
    const std::size_t cut = static_cast<unsigned char>(all[0]) % size;
    const std::string_view splits = all.substr(1, cut);
    const std::string_view input = all.substr(1 + cut);

    // Arbitrary bytes: the splits never change the keys.
    check(decode(input, "") == decode(input, splits));

    // Printable characters and complete sequences.
    std::string bytes;
    const std::size_t expected = structuredInput(input, bytes);
    const std::vector<std::string> keys = decode(bytes, splits);
    check(keys.size() == expected);
    for (const std::string& key : keys) {
        check(key != std::string(1, kmap::KEY_ESCAPE));
        check(key.size() == 1 || (key.size() == 2 && key[0] == '\0'));
    }
    return 0;
}
