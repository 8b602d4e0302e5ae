// A paste whose end marker is cut short and never completed: once the paste
// has been idle for its time it is over, on the decoder's own clock, whatever
// part of the marker came; what follows is typing again.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "console/console.h"
#include "terminal/key_decoder.h"

namespace kmap {
namespace {

using namespace std::chrono_literals;
constexpr KeyDecoder::Time START{5000000};

std::vector<std::string> keysAt(KeyDecoder& decoder, KeyDecoder::Time now) {
    std::vector<std::string> keys;
    for (std::string key = decoder.next(now); !key.empty(); key = decoder.next(now)) keys.push_back(key);
    return keys;
}

std::string joined(const std::vector<std::string>& keys) {
    std::string text;
    for (const std::string& key : keys) text += key;
    return text;
}

TEST(KeyDecoderPasteEnd, APartialEndMarkerIsClosedByTheIdleTime) {
    for (const char* partial : {"\x1b[", "\x1b[2", "\x1b[20", "\x1b[201"}) {
        SCOPED_TRACE(std::string(partial + 1));
        KeyDecoder decoder;
        decoder.feed("\x1b[200~ab", START);
        decoder.feed(partial, START + 10ms);
        // Still inside the paste: the pasted text, and no ESC of the marker.
        const std::string early = joined(keysAt(decoder, START + 10ms));
        EXPECT_EQ(early.rfind("ab", 0), 0u) << early;
        EXPECT_EQ(early.find('\x1b'), std::string::npos);
        ASSERT_TRUE(decoder.deadline().has_value()) << "the open paste needs a wake-up";
        EXPECT_LE(*decoder.deadline(), START + 10ms + KeyDecoder::IDLE_LIMIT);
        // Its time up, the paste is over: the marker's rest is never a key of
        // its own, and Enter and Up are keys again.
        const KeyDecoder::Time after = START + 10ms + KeyDecoder::IDLE_LIMIT;
        const std::string rest = joined(keysAt(decoder, after));
        EXPECT_EQ(rest.find('\x1b'), std::string::npos) << rest;
        EXPECT_EQ(decoder.deadline(), std::nullopt);
        decoder.feed("\r\x1b[A", after + 1ms);
        EXPECT_EQ(keysAt(decoder, after + 1ms),
                  (std::vector<std::string>{std::string(1, KEY_ENTER), scanKey(scan::UP)}));
    }
}

}  // namespace
}  // namespace kmap
