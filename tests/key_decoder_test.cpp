#include "terminal/key_decoder.h"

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

// The keys for `bytes` fed in two reads split after `cut` bytes.
std::vector<std::string> decodeSplit(const std::string& bytes, std::size_t cut) {
    KeyDecoder decoder;
    std::vector<std::string> keys;
    decoder.feed(bytes.substr(0, cut), START);
    for (std::string key = decoder.next(START); !key.empty(); key = decoder.next(START)) keys.push_back(key);
    decoder.feed(bytes.substr(cut), START + Time{1000});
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
    {"Alt plus arrows in the rxvt form",
     "\x1b\x1b[A\x1b\x1b[B\x1b\x1b[C\x1b\x1b[D\x1b\x1bOA",
     {scanKey(scan::UP), scanKey(scan::DOWN), scanKey(scan::RIGHT), scanKey(scan::LEFT), scanKey(scan::UP)}},
    {"Alt plus function keys in the rxvt form",
     "\x1b\x1bOP\x1b\x1bOS\x1b\x1b[15~\x1b\x1b[24~",
     {scanKey(scan::F1), scanKey(scan::F1 + 3), scanKey(scan::F1 + 4), scanKey(scan::F12)}},
    {"Alt plus Page and editing keys in the rxvt form",
     "\x1b\x1b[5~\x1b\x1b[6~\x1b\x1b[3~",
     {scanKey(scan::PAGE_UP), scanKey(scan::PAGE_DOWN), scanKey(scan::DELETE)}},
    {"Alt plus an unknown sequence is nothing", "\x1b\x1b[99~\x1b\x1bOjq", {"q"}},
    {"Alt plus a cut-short sequence is no Escape", "\x1b\x1b[", {scanKey(scan::OTHER)}},
    {"Escape with Alt then a letter", "\x1b\x1bq", {one(KEY_ESCAPE), "q"}},
    {"Escape with Alt then an arrow", "\x1b\x1b\x1b[A", {one(KEY_ESCAPE), scanKey(scan::UP)}},
    {"Alt plus a string introducer typed alone", "\x1b]", {scanKey(scan::OTHER)}},
    {"cursor position reports are swallowed", "\x1b[12;40Ra\x1b[1;5Rb", {"a", "b"}},
    {"F3 without two parameters stays a key",
     "\x1b[R\x1b[13~\x1b[13;2~\x1bOR",
     {scanKey(scan::F1 + 2), scanKey(scan::F1 + 2), scanKey(scan::F1 + 2), scanKey(scan::F1 + 2)}},
    {"device attributes are swallowed", "\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c\x1b[>1;10;0cq", {"q"}},
    {"focus reports are swallowed", "\x1b[Ia\x1b[O", {"a"}},
    {"mode and keyboard answers are no keys", "\x1b[?2026;2$yx\x1b[?1uy", {"x", "y"}},
    {"colour report is swallowed", "\x1b]11;rgb:0000/0000/0000\x1b\\z", {"z"}},
    {"protocol Escape, Enter, Backspace, Tab",
     "\x1b[27u\x1b[13u\x1b[127u\x1b[8u\x1b[9u",
     {one(KEY_ESCAPE), one(KEY_ENTER), one(KEY_BACKSPACE), one(KEY_BACKSPACE), "\t"}},
    {"protocol Escape with modifiers", "\x1b[27;3u\x1b[27;5u", {one(KEY_ESCAPE), one(KEY_ESCAPE)}},
    {"protocol characters alone and with Shift",
     "\x1b[97u\x1b[97;2u\x1b[49:33;2u\x1b[43u\x1b[233u",
     {"a", "A", "!", "+", "\x82"}},
    {"protocol Caps Lock and Num Lock change nothing", "\x1b[98;65u\x1b[98;129u", {"b", "b"}},
    {"protocol Alt and Ctrl give no character",
     "\x1b[97;3u\x1b[97;5u\x1b[97;7u\x1b[13;3u\x1b[99;9u",
     {scanKey(scan::OTHER), scanKey(scan::OTHER), scanKey(scan::OTHER), scanKey(scan::OTHER),
      scanKey(scan::OTHER)}},
    {"protocol key release is no press", "\x1b[97;1:3u\x1b[97;1:1u", {"a"}},
    {"protocol keypad",
     "\x1b[57399u\x1b[57400u\x1b[57413u\x1b[57414u\x1b[57419u\x1b[57421u",
     {"0", "1", "+", one(KEY_ENTER), scanKey(scan::UP), scanKey(scan::PAGE_UP)}},
    {"protocol arrows and function keys with modifiers",
     "\x1b[1;5A\x1b[1;3P\x1b[5;5~",
     {scanKey(scan::UP), scanKey(scan::F1), scanKey(scan::PAGE_UP)}},
    {"protocol code outside code page 437",
     "\x1b[8364u\x1b[57376u",
     {scanKey(scan::OTHER), scanKey(scan::OTHER)}},
    {"C1 controls in UTF-8 are no keys", "\xc2\x85\xc2\x84q", {"q"}},
    {"8-bit CSI and SS3, as bytes and in UTF-8",
     "\x9b"
     "1;5C\x9b"
     "15~\xc2\x9b"
     "1;5C\x8fQ\xc2\x8f"
     "P",
     {scanKey(scan::RIGHT), scanKey(scan::F1 + 4), scanKey(scan::RIGHT), scanKey(scan::F1 + 1),
      scanKey(scan::F1)}},
    {"8-bit replies are no keys",
     "\x9b?0u\x9b?2026;2$y\xc2\x9b?64;1c"
     "a",
     {"a"}},
    {"Alt plus an 8-bit sequence",
     "\x1b\x9b"
     "A\x1b\xc2\x8f"
     "P",
     {scanKey(scan::UP), scanKey(scan::F1)}},
    {"8-bit paste",
     "\x9b"
     "200~a2\r\x9b"
     "201~b\xc2\x9b"
     "200~c\xc2\x9b"
     "201~",
     {"a", "2", "b", "c"}},
    {"UTF-8 cut short before an 8-bit byte",
     "\xe2\x9b"
     "A",
     {scanKey(scan::OTHER), "A"}},
};

INSTANTIATE_TEST_SUITE_P(KeyDecoder, DecodesBytes, testing::ValuesIn(CASES));

// Esc pressed just before the terminal answers: the ESC is a key of its own,
// never Alt plus the reply, however the bytes are split; with the keyboard
// protocol an ESC byte is never a key.
TEST(KeyDecoder, EscapeBeforeAReplyIsEscape) {
    const std::string replies[] = {
        "\x1b[?2026;0$y",
        "\x1b[?1u",
        "\x1b[?64;1;2c",
        "\x1b[>1;10;0c",
        "\x1b[12;40R",
        "\x1b[2026;2$y",
        "\x9b?0u",
        "\xc2\x9b?2026;2$y",
        "\x1b]11;rgb:0/0/0\x1b\\",
        "\x1bP1$r0m\x1b\\",
        "\x9d"
        "11;x\x9c",
        "\xc2\x9d"
        "11;x\x07",
    };
    for (const std::string& reply : replies) {
        const std::string bytes = "a\x1b" + reply + "b";
        SCOPED_TRACE(testing::PrintToString(bytes));
        const std::vector<std::string> keys{"a", one(KEY_ESCAPE), "b"};
        EXPECT_EQ(decodeAll(bytes), keys);
        for (std::size_t cut = 1; cut < bytes.size(); ++cut) EXPECT_EQ(decodeSplit(bytes, cut), keys) << cut;
        KeyDecoder protocol;
        protocol.setKeyboardProtocol(true);
        protocol.feed(bytes, START);
        EXPECT_EQ(protocol.next(LATER), "a");
        EXPECT_EQ(protocol.next(LATER), "b");
    }
    KeyDecoder decoder;
    decoder.feed("\x1b\x1b[?1u", START);
    EXPECT_EQ(decoder.takeKeyboardFlags(), 1) << "the reply is still taken";
    EXPECT_EQ(decoder.next(START), one(KEY_ESCAPE));
}

// An 8-bit string or sequence introducer in UTF-8 inside a paste is dropped
// as a control, never taken as the start of a string that would swallow the
// paste's end and what is typed after it, however the reads cut the bytes.
TEST(KeyDecoder, AnEncodedIntroducerInAPasteLeavesTheKeysAfterThePaste) {
    const char* introducers[] = {"\xc2\x9d", "\xc2\x90", "\xc2\x98", "\xc2\x9e",
                                 "\xc2\x9f", "\xc2\x9b", "\xc2\x8f", "\x9d"};
    for (const char* introducer : introducers) {
        const std::string bytes = "\x1b[200~ab" + std::string(introducer) + "cd\x1b[201~E\r";
        for (std::size_t cut = 0; cut <= bytes.size(); ++cut) {
            SCOPED_TRACE(testing::PrintToString(introducer) + ", cut " + std::to_string(cut));
            KeyDecoder decoder;
            decoder.feed(bytes.substr(0, cut), START);
            decoder.feed(bytes.substr(cut), START + Time{1000});
            std::vector<std::string> keys;
            for (std::string key = decoder.next(LATER); !key.empty(); key = decoder.next(LATER))
                keys.push_back((decoder.lastKeyPaste() != 0 ? "pasted " : "") + key);
            const std::vector<std::string> expected{"pasted a", "pasted b", "pasted c",
                                                    "pasted d", "E",        one(KEY_ENTER)};
            EXPECT_EQ(keys, expected);
        }
    }
}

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
        EXPECT_EQ(decodeSplit(stream, cut), whole) << "cut after byte " << cut;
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
            EXPECT_EQ(decodeSplit(c.bytes, cut), c.keys) << "cut after byte " << cut;
        }
    }
}

TEST(KeyDecoder, TerminalStringsAreSwallowedWholeHoweverTheyAreSplit) {
    const struct {
        const char* name;
        char letter;  // after ESC in the 7-bit form
        char c1;      // the 8-bit form
    } kinds[] = {{"OSC", ']', '\x9d'},
                 {"DCS", 'P', '\x90'},
                 {"APC", '_', '\x9f'},
                 {"PM", '^', '\x9e'},
                 {"SOS", 'X', '\x98'}};
    const char* terminators[] = {"\x07", "\x1b\\", "\x9c", "\xc2\x9c"};
    // Digits, letters and a command key inside, and a UTF-8 character whose
    // continuation bytes are 0x9C, the 8-bit ST.
    const std::string content = "2;H4ck 0 1+A\r\xe2\x9c\x9c";
    for (const auto& kind : kinds) {
        const std::string forms[] = {std::string{'\x1b', kind.letter}, std::string(1, kind.c1),
                                     std::string{'\xc2', kind.c1}};
        for (const std::string& introducer : forms) {
            for (const char* terminator : terminators) {
                const std::string bytes = "a" + introducer + content + terminator + "b";
                SCOPED_TRACE(testing::Message() << kind.name << " " << testing::PrintToString(bytes));
                EXPECT_EQ(decodeAll(bytes), (std::vector<std::string>{"a", "b"}));
                for (std::size_t cut = 1; cut < bytes.size(); ++cut) {
                    EXPECT_EQ(decodeSplit(bytes, cut), (std::vector<std::string>{"a", "b"})) << "cut " << cut;
                }
            }
        }
    }
}

TEST(KeyDecoder, TerminalStringsEndEarlyOnlyAtANewSequenceOrACancel) {
    const Case cases[] = {
        {"cut short by a key sequence", "\x1b]2;title\x1b[A", {scanKey(scan::UP)}},
        {"cancelled by CAN",
         "\x1b]2;ab\x18"
         "c",
         {"c"}},
        {"cancelled by SUB",
         "\x1bPab\x1a"
         "c",
         {"c"}},
        {"string without content", "\x1b]\x07x", {"x"}},
        {"stray terminator", "\x1b\\x", {"x"}},
    };
    for (const Case& c : cases) EXPECT_EQ(decodeAll(c.bytes), c.keys) << c.name;
}

TEST(KeyDecoder, StringOverTheCapIsDroppedToItsTerminatorKeepingNothing) {
    std::string content;
    while (content.size() < 10000) content += "0123456789 ABCDEF abcdef 2 3 ";
    KeyDecoder decoder;
    decoder.feed("\x1b]2;", START);
    for (std::size_t at = 0; at < content.size(); at += 7) {
        decoder.feed(std::string_view(content).substr(at, 7), START);
        ASSERT_FALSE(decoder.pending()) << "a string's bytes are not held";
        ASSERT_FALSE(decoder.hasKey()) << "after " << at << " bytes";
    }
    decoder.feed("\x1b\\q", START);
    EXPECT_EQ(decoder.next(LATER), "q");
    EXPECT_EQ(decoder.next(LATER), "");
}

}  // namespace
}  // namespace kmap
