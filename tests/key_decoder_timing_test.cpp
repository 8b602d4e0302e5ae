// The key decoder over time and in the keyboard protocol: when a lone ESC
// decides, how a paste that lost its end closes, what the console is told
// to wait for, the answers to the program's queries and the key queue's cap.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "console/console.h"
#include "terminal/key_decoder.h"

namespace kmap {
namespace {

using Time = KeyDecoder::Time;
using namespace std::chrono_literals;
constexpr Time START{1000000};

std::string one(char ch) { return std::string(1, ch); }

// Every key ready at `now`.
std::vector<std::string> keysAt(KeyDecoder& decoder, Time now) {
    std::vector<std::string> keys;
    for (std::string key = decoder.next(now); !key.empty(); key = decoder.next(now)) keys.push_back(key);
    return keys;
}

TEST(KeyDecoderTiming, LoneEscapeDecidesAfterFiftyMillisecondsNotBefore) {
    KeyDecoder decoder;
    decoder.feed("\x1b", START);
    EXPECT_EQ(decoder.deadline(), START + 50ms);
    EXPECT_EQ(decoder.next(START + 49ms), "");
    EXPECT_EQ(decoder.next(START + 50ms), one(KEY_ESCAPE));
    EXPECT_EQ(decoder.deadline(), std::nullopt);
}

TEST(KeyDecoderTiming, SequenceSplitByLessThanTheDeadlineIsOneKey) {
    const struct {
        const char* name;
        std::vector<std::string> pieces;
        std::vector<std::string> keys;
    } cases[] = {
        {"ESC then [A", {"\x1b", "[A"}, {scanKey(scan::UP)}},
        {"ESC [ then A", {"\x1b[", "A"}, {scanKey(scan::UP)}},
        {"Alt plus Up in three pieces", {"\x1b", "\x1b", "[A"}, {scanKey(scan::UP)}},
        {"Alt plus Page Up", {"\x1b\x1b", "[5", "~"}, {scanKey(scan::PAGE_UP)}},
    };
    for (const auto& c : cases) {
        KeyDecoder decoder;
        std::vector<std::string> keys;
        Time now = START;
        for (const std::string& piece : c.pieces) {
            decoder.feed(piece, now);
            for (const std::string& key : keysAt(decoder, now + 45ms)) keys.push_back(key);
            now += 45ms;
        }
        for (const std::string& key : keysAt(decoder, now + 1s)) keys.push_back(key);
        EXPECT_EQ(keys, c.keys) << c.name;
    }
}

TEST(KeyDecoderTiming, SequenceSplitByMoreThanTheDeadlineIsEscapeThenTyping) {
    KeyDecoder decoder;
    decoder.feed("\x1b", START);
    decoder.feed("[A", START + 55ms);  // nobody asked in between: the ESC still timed out first
    EXPECT_EQ(keysAt(decoder, START + 55ms), (std::vector<std::string>{one(KEY_ESCAPE), "[", "A"}));
}

TEST(KeyDecoderTiming, DroppedGarbageSwallowsNothingTypedAfterAPause) {
    KeyDecoder decoder;
    decoder.feed("\x1b[" + std::string(100, '1'), START);  // its rest would be dropped too
    decoder.feed("5A", START + 200ms);
    EXPECT_EQ(keysAt(decoder, START + 200ms), (std::vector<std::string>{"5", "A"}));
}

TEST(KeyDecoderTiming, WhatTheConsoleIsToldToWaitFor) {
    KeyDecoder decoder;
    EXPECT_EQ(decoder.deadline(), std::nullopt) << "nothing pending";
    decoder.feed("\x1b[1;", START);
    EXPECT_EQ(decoder.deadline(), START + 50ms) << "a started sequence";
    EXPECT_EQ(keysAt(decoder, START + 50ms), std::vector<std::string>{});
    decoder.feed("\x1b[200~ab", START + 100ms);
    EXPECT_EQ(decoder.deadline(), START + 1100ms) << "an open paste";
    decoder.feed("\x1b]2;title", START + 200ms);  // pasted, not a string
    EXPECT_EQ(decoder.deadline(), START + 1200ms);
    decoder.feed("\x1b[201~", START + 300ms);
    EXPECT_EQ(decoder.deadline(), std::nullopt) << "the paste ended";
    decoder.feed("\x1bP1$r", START + 400ms);
    EXPECT_EQ(decoder.deadline(), START + 1400ms) << "an open terminal string";
}

TEST(KeyDecoderTiming, PasteThatLostItsEndIsClosedByALoneEscape) {
    KeyDecoder decoder;
    decoder.feed("\x1b[200~ab\r", START);
    decoder.feed("\x1b", START + 10ms);
    EXPECT_EQ(keysAt(decoder, START + 59ms), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(keysAt(decoder, START + 60ms), std::vector<std::string>{one(KEY_ESCAPE)});
    decoder.feed("\r\x1b[A", START + 100ms);
    EXPECT_EQ(keysAt(decoder, START + 100ms), (std::vector<std::string>{one(KEY_ENTER), scanKey(scan::UP)}));
}

TEST(KeyDecoderTiming, PasteThatLostItsEndIsClosedByASecondOfQuiet) {
    KeyDecoder decoder;
    decoder.feed("\x1b[200~ab", START);
    decoder.feed("\r", START + 900ms);  // still inside: a pasted control is dropped
    EXPECT_EQ(keysAt(decoder, START + 900ms), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(decoder.deadline(), START + 1900ms);
    decoder.feed("\r\x1b[A\x0c", START + 1900ms);
    EXPECT_EQ(keysAt(decoder, START + 1900ms), (std::vector<std::string>{one(KEY_ENTER), scanKey(scan::UP)}));
    EXPECT_TRUE(decoder.takeRepaint());
}

TEST(KeyDecoderTiming, StringThatLostItsEndIsClosedByQuietOrEscape) {
    KeyDecoder decoder;
    decoder.feed("\x1b]2;ab", START);
    decoder.feed("2", START + 1s);
    EXPECT_EQ(keysAt(decoder, START + 1s), std::vector<std::string>{"2"});
    decoder.feed("\x1b_Ga=T", START + 2s);
    decoder.feed("\x1b", START + 2100ms);
    EXPECT_EQ(keysAt(decoder, START + 2150ms), std::vector<std::string>{one(KEY_ESCAPE)});
}

TEST(KeyDecoderTiming, AltPlusAStringLetterTypedAloneIsAKey) {
    KeyDecoder decoder;
    decoder.feed("\x1bP", START);
    EXPECT_EQ(keysAt(decoder, START + 50ms), std::vector<std::string>{scanKey(scan::OTHER)});
    decoder.feed("2", START + 200ms);
    EXPECT_EQ(keysAt(decoder, START + 200ms), std::vector<std::string>{"2"});
}

TEST(KeyDecoderProtocol, LoneEscapeByteIsNeverEscape) {
    KeyDecoder decoder;
    decoder.setKeyboardProtocol(true);
    for (const char* bytes : {"\x1b", "\x1b\x1b"}) {
        decoder.feed(bytes, START);
        EXPECT_EQ(decoder.deadline(), std::nullopt) << "no deadline for a lone ESC";
        EXPECT_EQ(keysAt(decoder, START + 10s), std::vector<std::string>{});
    }
    decoder.feed("\x1b[27u", START + 20s);
    EXPECT_EQ(keysAt(decoder, START + 20s), std::vector<std::string>{one(KEY_ESCAPE)});
    decoder.feed("\x1b[200~a\x1b", START + 30s);  // a paste is not ended by the lone ESC either
    EXPECT_EQ(keysAt(decoder, START + 30s + 100ms), std::vector<std::string>{"a"});
    decoder.feed("b", START + 30s + 200ms);
    EXPECT_EQ(keysAt(decoder, START + 30s + 200ms), std::vector<std::string>{"b"});
}

TEST(KeyDecoderProtocol, ControlKeysKeepTheirMeaning) {
    using Signal = KeyDecoder::SignalKey;
    const struct {
        const char* bytes;
        Signal signal;
    } cases[] = {
        {"\x1b[99;5u", Signal::Interrupt}, {"\x1b[99;6u", Signal::Interrupt},
        {"\x1b[122;5u", Signal::Suspend},  {"\x1b[92;5u", Signal::Quit},
        {"\x1b[99;7u", Signal::None},      {"\x1b[99;3u", Signal::None},
    };
    for (const auto& c : cases) {
        KeyDecoder decoder;
        decoder.feed(c.bytes, START);
        EXPECT_EQ(decoder.takeSignalKey(), c.signal) << c.bytes + 1;
        EXPECT_EQ(decoder.takeSignalKey(), Signal::None) << "taken once";
        const std::vector<std::string> keys = keysAt(decoder, START + 1s);
        EXPECT_EQ(keys.empty(), c.signal != Signal::None) << c.bytes + 1;
    }
    KeyDecoder decoder;
    decoder.feed("\x1b[108;5u", START);
    EXPECT_TRUE(decoder.takeRepaint()) << "Ctrl-L repaints";
    EXPECT_FALSE(decoder.takeRepaint());
    EXPECT_EQ(keysAt(decoder, START + 1s), std::vector<std::string>{});
}

TEST(KeyDecoderProtocol, AnswersToTheProgramsQueriesAreTakenOnce) {
    const std::string bytes = "a\x1b[?1ub\x1b[?2026;2$yc\x1b[?25;9$y\x1b[?7;0$y";
    for (std::size_t cut = 0; cut <= bytes.size(); ++cut) {
        KeyDecoder decoder;
        EXPECT_EQ(decoder.takeKeyboardFlags(), std::nullopt);
        decoder.feed(bytes.substr(0, cut), START);
        decoder.feed(bytes.substr(cut), START);
        EXPECT_EQ(keysAt(decoder, START + 1s), (std::vector<std::string>{"a", "b", "c"})) << "cut " << cut;
        EXPECT_EQ(decoder.takeKeyboardFlags(), 1);
        EXPECT_EQ(decoder.takeKeyboardFlags(), std::nullopt);
        EXPECT_EQ(decoder.takeModeReport(2026), 2);
        EXPECT_EQ(decoder.takeModeReport(2026), std::nullopt);
        EXPECT_EQ(decoder.takeModeReport(25), std::nullopt) << "a state outside 0-4 is no answer";
        EXPECT_EQ(decoder.takeModeReport(7), 0);
    }
    KeyDecoder decoder;
    decoder.feed("\x1b[?0u\x1b[?u", START);
    EXPECT_EQ(decoder.takeKeyboardFlags(), 0);
}

// The protocol armed for the second answer to a device attributes request:
// until that answer is decoded a lone ESC is Escape by the 50 ms rule, from
// it on never; an ESC just before the answer came before it, so it is Escape
// however the bytes are split. Other private reports count for nothing.
TEST(KeyDecoderProtocol, TakenAtTheDeviceAttributesAnswerItWaitsFor) {
    const std::string answer = "\x1b[?62;22c";
    const struct {
        const char* name;
        std::string bytes;  // after the first answer
        std::vector<std::string> keys;
    } cases[] = {
        {"ESC before the answer", "a\x1b" + answer + "b", {"a", one(KEY_ESCAPE), "b"}},
        {"ESC after the answer", "a" + answer + "\x1b", {"a"}},
        {"protocol Escape after the answer", answer + "\x1b[27u", {one(KEY_ESCAPE)}},
        {"other reports switch nothing",
         "\x1b\x1b[>1;10;0c\x1b\x1b[?2026;2$y\x1b",
         {one(KEY_ESCAPE), one(KEY_ESCAPE), one(KEY_ESCAPE)}},
    };
    for (const auto& c : cases) {
        for (std::size_t cut = 0; cut <= c.bytes.size(); ++cut) {
            SCOPED_TRACE(std::string(c.name) + ", cut " + std::to_string(cut));
            KeyDecoder decoder;
            decoder.armKeyboardProtocol(2);
            decoder.feed("\x1b" + answer, START);  // the first answer: the ESC before it is Escape
            EXPECT_EQ(keysAt(decoder, START + 60ms), std::vector<std::string>{one(KEY_ESCAPE)});
            EXPECT_EQ(decoder.deviceAttributesAnswers(), 1u);
            decoder.feed(c.bytes.substr(0, cut), START + 100ms);
            decoder.feed(c.bytes.substr(cut), START + 110ms);
            EXPECT_EQ(keysAt(decoder, START + 10s), c.keys);
        }
    }
    KeyDecoder decoder;
    decoder.feed(answer + answer, START);
    decoder.armKeyboardProtocol(2);  // already answered: at once
    decoder.feed("\x1b", START);
    EXPECT_EQ(keysAt(decoder, START + 10s), std::vector<std::string>{});
    decoder.setKeyboardProtocol(false);
    decoder.feed("\x1b", START + 20s);
    EXPECT_EQ(keysAt(decoder, START + 21s), std::vector<std::string>{one(KEY_ESCAPE)});
    decoder.armKeyboardProtocol(4);
    decoder.setKeyboardProtocol(false);  // forgets the switch armed
    decoder.feed(answer + answer + "\x1b", START + 30s);
    EXPECT_EQ(keysAt(decoder, START + 31s), std::vector<std::string>{one(KEY_ESCAPE)});
}

// A terminal that lists many features answers device attributes at length
// (xterm's answer is longer than any key's sequence): counted all the same,
// however the reads cut it, and no other overlong sequence counts.
TEST(KeyDecoderProtocol, DeviceAttributesAnswersOfAnyLengthAreCounted) {
    const struct {
        std::string bytes;
        unsigned answers;
    } cases[] = {
        {"\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c", 1},
        {"\x1b[?65;1;2;3;4;6;7;8;9;15;16;17;18;21;22;28;29;1;2;3;4;5;6;7;8;9c", 1},
        {"\x9b?64;1;2;6;9;15;16;17;18;21;22;28;29;30c\x1b[?1;2c", 2},
        {"\x1b[64;1;2;6;9;15;16;17;18;21;22;28;29;30c", 0},
        {"\x1b[?64;1;2;6;9;15;16;17;18;21;22;28;29;30$c", 0},
        {"\x1b[?64;1;2;6;9;15;16;17;18;21;22;28;29;30u", 0},
    };
    for (const auto& c : cases) {
        const std::string bytes = c.bytes + "a";
        for (std::size_t cut = 0; cut <= bytes.size(); ++cut) {
            SCOPED_TRACE(testing::PrintToString(c.bytes) + ", cut " + std::to_string(cut));
            KeyDecoder decoder;
            decoder.armKeyboardProtocol(c.answers > 0 ? c.answers : 1);
            decoder.feed(bytes.substr(0, cut), START);
            decoder.feed(bytes.substr(cut), START + 1ms);
            EXPECT_EQ(keysAt(decoder, START + 1s), std::vector<std::string>{"a"});
            EXPECT_EQ(decoder.deviceAttributesAnswers(), c.answers);
            decoder.feed("\x1b", START + 2s);
            const bool protocol = c.answers > 0;
            EXPECT_EQ(keysAt(decoder, START + 3s).empty(), protocol) << "the protocol switched";
        }
    }
}

// Feeds each piece after its pause, asking for keys every millisecond as the
// console does; a pasted key is given as "pasted " plus the key.
struct Piece {
    int pauseMs;  // since the previous piece
    std::string bytes;
};
std::vector<std::string> timeline(const std::vector<Piece>& pieces, bool protocol) {
    KeyDecoder decoder;
    decoder.setKeyboardProtocol(protocol);
    std::vector<std::string> keys;
    Time now = START;
    auto askUntil = [&](Time until) {
        for (; now <= until; now += 1ms) {
            for (std::string key = decoder.next(now); !key.empty(); key = decoder.next(now))
                keys.push_back(decoder.lastKeyPaste() != 0 ? "pasted " + key : key);
        }
        now = until;
    };
    for (const Piece& piece : pieces) {
        askUntil(now + std::chrono::milliseconds(piece.pauseMs));
        decoder.feed(piece.bytes, now);
    }
    askUntil(now + 2s);
    return keys;
}

struct TimedCase {
    const char* name;
    bool protocol;
    std::vector<Piece> pieces;
    std::vector<std::string> keys;
};

void PrintTo(const TimedCase& c, std::ostream* out) { *out << c.name; }

class DecodesOverTime : public testing::TestWithParam<TimedCase> {};

TEST_P(DecodesOverTime, ToKeys) {
    EXPECT_EQ(timeline(GetParam().pieces, GetParam().protocol), GetParam().keys);
}

const std::string ESCAPE = one(KEY_ESCAPE);
const std::string RIGHT = scanKey(scan::RIGHT);

const TimedCase TIMED_CASES[] = {
    // An ESC byte with the keyboard protocol waits for its sequence up to the idle limit.
    {"protocol: Escape split after ESC", true, {{0, "AB\x1b"}, {60, "[27u"}}, {"A", "B", ESCAPE}},
    {"protocol: Ctrl-Right split after ESC", true, {{0, "\x1b"}, {55, "[1;5C"}}, {RIGHT}},
    {"protocol: split after ESC [", true, {{0, "\x1b["}, {300, "27u"}}, {ESCAPE}},
    {"protocol: split just within the idle limit", true, {{0, "\x1b"}, {990, "[27u"}}, {ESCAPE}},
    {"protocol: past the idle limit the ESC is dropped", true, {{0, "\x1b"}, {1100, "[2"}}, {"[", "2"}},
    {"protocol: an ESC before a letter is dropped",
     true,
     {{0, "\x1b"}, {300, "c\x1b\x1b"}, {5, "d"}},
     {"c", "d"}},
    {"no protocol: ESC then 60 ms is Escape", false, {{0, "\x1b"}, {60, "[C"}}, {ESCAPE, "[", "C"}},
    {"no protocol: ESC then 40 ms is one key", false, {{0, "\x1b"}, {40, "[1;5C"}}, {RIGHT}},
    // CSI 27 u ends a paste that lost its end marker.
    {"protocol: CSI 27 u ends a paste",
     true,
     {{0, "\x1b[200~CD"}, {200, "\x1b[27u"}, {10, "x"}},
     {"pasted C", "pasted D", ESCAPE, "x"}},
    {"protocol: CSI 27 u with modifiers, split",
     true,
     {{0, "\x1b[200~C"}, {200, "\x1b"}, {60, "[27;5"}, {60, "u"}},
     {"pasted C", ESCAPE}},
    {"no protocol: a lone ESC ends a paste",
     false,
     {{0, "\x1b[200~C"}, {200, "\x1b"}, {200, "x"}},
     {"pasted C", ESCAPE, "x"}},
    // The end marker, split after its ESC [ or later, waits up to the idle limit.
    {"end marker split after ESC [20",
     false,
     {{0, "Ab\x1b[200~CD\x1b[20"}, {60, "1~E"}},
     {"A", "b", "pasted C", "pasted D", "E"}},
    {"end marker split after ESC [", false, {{0, "\x1b[200~C\x1b["}, {500, "201~E"}}, {"pasted C", "E"}},
    {"end marker split after ESC, protocol",
     true,
     {{0, "\x1b[200~C\x1b"}, {500, "[201~E"}},
     {"pasted C", "E"}},
    {"end marker split twice", true, {{0, "\x1b[200~C\x1b["}, {70, "2"}, {70, "01~E"}}, {"pasted C", "E"}},
    {"8-bit end marker split",
     false,
     {{0,
       "\x9b"
       "200~C\x9b"},
      {70, "201~E"}},
     {"pasted C", "E"}},
    {"a marker's prefix past the idle limit is text",
     false,
     {{0, "\x1b[200~C\x1b[2"}, {1100, "x"}},
     {"pasted C", "pasted [", "pasted 2", "x"}},
    {"a prefix that cannot be the marker is text at once",
     false,
     {{0, "\x1b[200~C\x1b[3"}, {1, "x\x1b[201~"}},
     {"pasted C", "pasted [", "pasted 3", "pasted x"}},
    // A lone 8-bit introducer is never a key: it waits up to the idle limit.
    {"8-bit CSI split", false, {{0, "\x9b"}, {60, "1;5C"}}, {RIGHT}},
    {"8-bit CSI in UTF-8 split", false, {{0, "\xc2\x9b"}, {60, "15~"}}, {scanKey(scan::F1 + 4)}},
    {"8-bit SS3 split", false, {{0, "\x8f"}, {60, "Q"}}, {scanKey(scan::F1 + 1)}},
    // Esc pressed as the terminal answers the start-up questions.
    {"Esc glued to a mode report", false, {{0, "\x1b\x1b[?2026;0$y"}}, {ESCAPE}},
    {"Esc, then the replies 3 ms later", false, {{0, "\x1b"}, {3, "\x1b[?0u\x1b[?2026;2$y"}}, {ESCAPE}},
    {"Esc, then the replies 60 ms later", false, {{0, "\x1b"}, {60, "\x1b[?0u\x1b[?2026;2$y"}}, {ESCAPE}},
};

INSTANTIATE_TEST_SUITE_P(KeyDecoderTiming, DecodesOverTime, testing::ValuesIn(TIMED_CASES));

TEST(KeyDecoderTiming, AfterTheShortWaitOnlyTheIdleLimitIsADeadline) {
    const struct {
        const char* bytes;
        bool protocol;
        std::vector<std::string> keysFirst;  // at the short wait's end
    } cases[] = {
        {"\x1b[200~C\x1b[20", false, {"C"}},
        {"\x9b", false, {}},
        {"\xc2\x9b"
         "1;",
         false,
         {}},
        {"\x1b[1", true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.bytes)));
        KeyDecoder decoder;
        decoder.setKeyboardProtocol(c.protocol);
        decoder.feed(c.bytes, START);
        if (!c.protocol) {
            EXPECT_EQ(decoder.deadline(), START + 50ms);
            EXPECT_EQ(keysAt(decoder, START + 50ms), c.keysFirst);
        }
        EXPECT_EQ(decoder.deadline(), START + 1s);
    }
}

TEST(KeyDecoderTiming, EachPasteHasItsNumber) {
    KeyDecoder decoder;
    decoder.feed(
        "a\x1b[200~b\x1b[201~c\x9b"
        "200~d\x9b"
        "201~",
        START);
    std::vector<std::pair<std::string, unsigned>> keys;
    for (std::string key = decoder.next(START); !key.empty(); key = decoder.next(START))
        keys.emplace_back(key, decoder.lastKeyPaste());
    EXPECT_EQ(keys, (std::vector<std::pair<std::string, unsigned>>{{"a", 0}, {"b", 1}, {"c", 0}, {"d", 2}}));
}

TEST(KeyDecoderLimits, KeyQueueStaysBoundedAndEscapeStillComes) {
    const std::string paste = "\x1b[200~" + std::string(1'000'000, 'x') + "\x1b[201~";
    const std::string typing(1'000'000, 'y');
    for (const std::string& flood : {paste, typing}) {
        KeyDecoder decoder;
        for (std::size_t at = 0; at < flood.size(); at += 4096) {
            decoder.feed(std::string_view(flood).substr(at, 4096), START);
        }
        decoder.feed("\x1b", START);
        decoder.feed("\x1b\x1b", START);  // more Escapes past the cap count once
        const std::vector<std::string> keys = keysAt(decoder, START + 1s);
        ASSERT_FALSE(keys.empty());
        EXPECT_EQ(keys.size(), 4097u) << "4,096 keys wait (far more than the editor's worth), and one Escape";
        EXPECT_EQ(keys.front().size(), 1u);
        EXPECT_EQ(keys.back(), one(KEY_ESCAPE));
        EXPECT_EQ(std::count(keys.begin(), keys.end(), one(KEY_ESCAPE)), 1);
        decoder.feed("z", START + 2s);
        EXPECT_EQ(keysAt(decoder, START + 2s), std::vector<std::string>{"z"})
            << "keys count again once taken";
    }
}

}  // namespace
}  // namespace kmap
