#include "console/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"

namespace kmap {
namespace {

using Time = KeyDecoder::Time;
constexpr Time START{1000000};
constexpr Time LATER = START + KeyDecoder::ESCAPE_DELAY + Time{1000};

// Every key the decoder gives for `bytes`, asked once its delay is over.
std::vector<std::string> decodeAll(const std::string& bytes) {
    KeyDecoder decoder;
    decoder.feed(bytes, START);
    std::vector<std::string> keys;
    for (std::string key = decoder.next(LATER); !key.empty(); key = decoder.next(LATER)) keys.push_back(key);
    return keys;
}

std::string one(char ch) { return std::string(1, ch); }

struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> keys;
};

void PrintTo(const Case& testCase, std::ostream* out) { *out << testCase.name; }

class DecodesBytes : public testing::TestWithParam<Case> {};

TEST_P(DecodesBytes, ToKeys) { EXPECT_EQ(decodeAll(GetParam().bytes), GetParam().keys) << GetParam().name; }

const Case CASES[] = {
    {"letters", "aZ+ 1", {"a", "Z", "+", " ", "1"}},
    {"CR is Enter", "\r", {one(KEY_ENTER)}},
    {"LF is Enter", "\n", {one(KEY_ENTER)}},
    {"DEL is Backspace", "\x7f", {one(KEY_BACKSPACE)}},
    {"BS is Backspace", "\b", {one(KEY_BACKSPACE)}},
    {"tab stays a character", "\t", {"\t"}},
    {"NUL has no character", std::string(1, '\0'), {scanKey(scan::OTHER)}},
    {"CSI arrows",
     "\x1b[A\x1b[B\x1b[D\x1b[C",
     {scanKey(scan::UP), scanKey(scan::DOWN), scanKey(scan::LEFT), scanKey(scan::RIGHT)}},
    {"SS3 arrows", "\x1bOA\x1bOD", {scanKey(scan::UP), scanKey(scan::LEFT)}},
    {"arrows with modifiers", "\x1b[1;5A\x1b[1;2C", {scanKey(scan::UP), scanKey(scan::RIGHT)}},
    {"Home and End",
     "\x1b[H\x1b[F\x1bOH\x1bOF\x1b[1~\x1b[4~\x1b[7~\x1b[8~",
     {scanKey(scan::HOME), scanKey(scan::END), scanKey(scan::HOME), scanKey(scan::END), scanKey(scan::HOME),
      scanKey(scan::END), scanKey(scan::HOME), scanKey(scan::END)}},
    {"editing keys",
     "\x1b[2~\x1b[3~\x1b[5~\x1b[6~\x1b[3;5~",
     {scanKey(scan::INSERT), scanKey(scan::DELETE), scanKey(scan::PAGE_UP), scanKey(scan::PAGE_DOWN),
      scanKey(scan::DELETE)}},
    {"F1-F4 as SS3 and CSI",
     "\x1bOP\x1bOS\x1b[1;2P\x1b[R",
     {scanKey(scan::F1), scanKey(scan::F1 + 3), scanKey(scan::F1), scanKey(scan::F1 + 2)}},
    {"F5-F12",
     "\x1b[15~\x1b[17~\x1b[21~\x1b[23~\x1b[24;2~",
     {scanKey(scan::F1 + 4), scanKey(scan::F1 + 5), scanKey(scan::F10), scanKey(scan::F11),
      scanKey(scan::F12)}},
    {"Linux console F1 and F5", "\x1b[[A\x1b[[E", {scanKey(scan::F1), scanKey(scan::F1 + 4)}},
    {"Alt plus a letter",
     "\x1b"
     "a",
     {scanKey(scan::OTHER)}},
    {"Alt plus a UTF-8 character then a letter", "\x1b\xc3\xa9x", {scanKey(scan::OTHER), "x"}},
    {"Escape with Alt is one Escape", "\x1b\x1b", {one(KEY_ESCAPE)}},
    {"unknown CSI is swallowed", "\x1b[99~\x1b[<0;3;4M\x1b[?1;2cq", {"q"}},
    {"unknown SS3 is swallowed", "\x1bOjq", {"q"}},
    {"CSI broken by a control byte", "\x1b[12\r", {one(KEY_ENTER)}},
    {"UTF-8 in code page 437",
     "\xc3\xa9\xe2\x96\x88\xc2\xb7",
     {"\x82", one(glyph::FULL_BLOCK), one(glyph::MIDDLE_DOT)}},
    {"UTF-8 outside code page 437", "\xe2\x82\xac", {scanKey(scan::OTHER)}},
    {"stray continuation byte dropped", "\x80z", {"z"}},
    {"cut-short UTF-8", "\xc3z", {scanKey(scan::OTHER), "z"}},
    {"paste gives characters only", "\x1b[200~ab\r\n\x1b[A\tc\x7f\x1b[201~d", {"a", "b", "[", "A", "c", "d"}},
    {"paste keeps UTF-8", "\x1b[200~\xc3\xa9\x1b[201~", {"\x82"}},
    {"paste end alone is ignored", "\x1b[201~x", {"x"}},
};

INSTANTIATE_TEST_SUITE_P(KeyDecoder, DecodesBytes, testing::ValuesIn(CASES));

TEST(KeyDecoder, LoneEscapeWaitsForItsTime) {
    KeyDecoder decoder;
    decoder.feed("\x1b", START);
    EXPECT_EQ(decoder.next(START), "");
    EXPECT_EQ(decoder.next(START + Time{10000}), "") << "too early: a sequence may still follow";
    EXPECT_TRUE(decoder.pending());
    EXPECT_EQ(decoder.next(START + KeyDecoder::ESCAPE_DELAY), one(KEY_ESCAPE));
    EXPECT_FALSE(decoder.pending());
    EXPECT_EQ(decoder.next(LATER), "") << "each press is reported once";
}

TEST(KeyDecoder, EscapeFollowedInTimeIsASequence) {
    KeyDecoder decoder;
    decoder.feed("\x1b", START);
    EXPECT_EQ(decoder.next(START + Time{5000}), "");
    decoder.feed("[", START + Time{20000});
    EXPECT_EQ(decoder.next(START + Time{30000}), "") << "the delay counts from the last byte";
    decoder.feed("B", START + Time{40000});
    EXPECT_EQ(decoder.next(START + Time{40000}), scanKey(scan::DOWN));
    EXPECT_EQ(decoder.next(LATER + LATER), "");
}

TEST(KeyDecoder, SequencesSplitAcrossReadsLoseNothing) {
    const std::string stream = "ab\x1b[1;5Aq\xe2\x96\x91\x1b[200~x\ry\x1b[201~\x1bOPz";
    const std::vector<std::string> whole = decodeAll(stream);
    ASSERT_EQ(whole.size(), 9u);
    for (std::size_t cut = 1; cut < stream.size(); ++cut) {
        KeyDecoder decoder;
        std::vector<std::string> keys;
        decoder.feed(stream.substr(0, cut), START);
        for (std::string key = decoder.next(START); !key.empty(); key = decoder.next(START))
            keys.push_back(key);
        decoder.feed(stream.substr(cut), START + Time{1000});
        for (std::string key = decoder.next(LATER); !key.empty(); key = decoder.next(LATER))
            keys.push_back(key);
        EXPECT_EQ(keys, whole) << "cut after byte " << cut;
    }
}

TEST(KeyDecoder, PartialSequencesResolveOnceTheirTimeIsUp) {
    EXPECT_EQ(decodeAll("\x1b["), std::vector<std::string>{scanKey(scan::OTHER)}) << "Alt plus [";
    EXPECT_EQ(decodeAll("\x1bO"), std::vector<std::string>{scanKey(scan::OTHER)}) << "Alt plus O";
    EXPECT_EQ(decodeAll("\x1b[1;"), std::vector<std::string>{}) << "a broken sequence is never Escape";
    EXPECT_EQ(decodeAll("\xe2\x96"), std::vector<std::string>{scanKey(scan::OTHER)});
    EXPECT_EQ(decodeAll("\x1b[200~\x1bx"), std::vector<std::string>{"x"}) << "a pasted ESC never quits";
}

TEST(KeyDecoder, CtrlLAsksForARepaintInsteadOfAKey) {
    KeyDecoder decoder;
    EXPECT_FALSE(decoder.takeRepaint());
    decoder.feed(
        "a\x0c"
        "b",
        START);
    EXPECT_TRUE(decoder.takeRepaint());
    EXPECT_FALSE(decoder.takeRepaint());
    EXPECT_EQ(decoder.next(START), "a");
    EXPECT_EQ(decoder.next(START), "b");
    EXPECT_EQ(decoder.next(START), "");
}

TEST(KeyDecoder, LongGarbageSequenceIsDroppedWholeHoweverItIsSplit) {
    const std::string garbage = std::string(100, '1');
    const struct {
        std::string bytes;
        std::vector<std::string> keys;
    } cases[] = {
        {"\x1b[" + garbage + "~k", {"k"}},
        {"\x1b[" + garbage + "\x1b[Ak", {scanKey(scan::UP), "k"}},  // cut short by a new sequence
        {"\x1b[" + garbage + ".2k", {"2", "k"}},  // a parameter after an intermediate ends it
        {"\x1bO" + garbage + "Pk", {"k"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(decodeAll(c.bytes), c.keys);
        for (std::size_t cut = 1; cut < c.bytes.size(); ++cut) {
            KeyDecoder decoder;
            std::vector<std::string> keys;
            decoder.feed(c.bytes.substr(0, cut), START);
            for (std::string key = decoder.next(START); !key.empty(); key = decoder.next(START))
                keys.push_back(key);
            decoder.feed(c.bytes.substr(cut), START);
            for (std::string key = decoder.next(LATER); !key.empty(); key = decoder.next(LATER))
                keys.push_back(key);
            EXPECT_EQ(keys, c.keys) << "cut after byte " << cut;
        }
    }
}

}  // namespace
}  // namespace kmap
