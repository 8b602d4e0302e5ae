// Every byte named right: the characters of messages (code points only for
// well-formed UTF-8, a byte that starts none by its value), texts echoed in
// messages (option values among them), and JSON strings, which must be valid
// UTF-8 whatever the bytes.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "batch/batch_options.h"
#include "batch/expression_check.h"
#include "batch/json_string.h"

namespace kmap {
namespace {

struct Named {
    std::string text;
    std::string name;  // of its first character
    std::size_t length;
    std::string json;  // the whole text as a JSON string
};

// Well-formed sequences at the edges of each range, and the forms UTF-8
// does not allow next to them.
const std::vector<Named> NAMED = {
    {"A", "'A'", 1, "\"A\""},
    {"'", "\"'\" (U+0027)", 1, "\"'\""},
    {"\"", "'\"'", 1, "\"\\\"\""},
    {"\\", "'\\'", 1, "\"\\\\\""},
    {std::string(1, '\0'), "U+0000", 1, "\"\\u0000\""},
    {"\x1f", "U+001F", 1, "\"\\u001F\""},
    {"\x7f", "U+007F", 1, "\"\x7f\""},
    {"\xC2\x80", "U+0080", 2, "\"\xC2\x80\""},
    {"\xC2\xA0", "U+00A0", 2, "\"\xC2\xA0\""},
    {"\xC3\xA9", "'\xC3\xA9' (U+00E9)", 2, "\"\xC3\xA9\""},
    {"\xDF\xBF", "'\xDF\xBF' (U+07FF)", 2, "\"\xDF\xBF\""},
    {"\xE0\xA0\x80", "'\xE0\xA0\x80' (U+0800)", 3, "\"\xE0\xA0\x80\""},
    {"\xED\x9F\xBF", "'\xED\x9F\xBF' (U+D7FF)", 3, "\"\xED\x9F\xBF\""},
    {"\xEE\x80\x80", "'\xEE\x80\x80' (U+E000)", 3, "\"\xEE\x80\x80\""},
    {"\xEF\xBB\xBF", "U+FEFF", 3, "\"\xEF\xBB\xBF\""},
    {"\xF0\x90\x80\x80", "'\xF0\x90\x80\x80' (U+10000)", 4, "\"\xF0\x90\x80\x80\""},
    {"\xF4\x8F\xBF\xBF", "'\xF4\x8F\xBF\xBF' (U+10FFFF)", 4, "\"\xF4\x8F\xBF\xBF\""},
    // Overlong forms.
    {"\xC0\x80", "byte 0xC0", 1, "\"\\uFFFD\\uFFFD\""},
    {"\xC1\xBF", "byte 0xC1", 1, "\"\\uFFFD\\uFFFD\""},
    {"\xE0\x80\x80", "byte 0xE0", 1, "\"\\uFFFD\\uFFFD\\uFFFD\""},
    {"\xE0\x9F\xBF", "byte 0xE0", 1, "\"\\uFFFD\\uFFFD\\uFFFD\""},
    {"\xF0\x80\x80\x80", "byte 0xF0", 1, "\"\\uFFFD\\uFFFD\\uFFFD\\uFFFD\""},
    {"\xF0\x8F\xBF\xBF", "byte 0xF0", 1, "\"\\uFFFD\\uFFFD\\uFFFD\\uFFFD\""},
    // Surrogates.
    {"\xED\xA0\x80", "byte 0xED", 1, "\"\\uFFFD\\uFFFD\\uFFFD\""},
    {"\xED\xBF\xBF", "byte 0xED", 1, "\"\\uFFFD\\uFFFD\\uFFFD\""},
    // Past U+10FFFF.
    {"\xF4\x90\x80\x80", "byte 0xF4", 1, "\"\\uFFFD\\uFFFD\\uFFFD\\uFFFD\""},
    {"\xF5\x80\x80\x80", "byte 0xF5", 1, "\"\\uFFFD\\uFFFD\\uFFFD\\uFFFD\""},
    {"\xFF", "byte 0xFF", 1, "\"\\uFFFD\""},
    // Stray and cut-off bytes, and what follows them.
    {"\x80"
     "A",
     "byte 0x80", 1, "\"\\uFFFDA\""},
    {"\xE2\x82"
     "A",
     "byte 0xE2", 1, "\"\\uFFFD\\uFFFDA\""},
    {"\xE2\x82", "byte 0xE2", 1, "\"\\uFFFD\\uFFFD\""},
    {"\xF0\x9F\x98", "byte 0xF0", 1, "\"\\uFFFD\\uFFFD\\uFFFD\""},
    {"\xC3"
     "A",
     "byte 0xC3", 1, "\"\\uFFFDA\""},
};

TEST(TextNames, NameEachCharacterByWhatItIs) {
    for (const Named& c : NAMED) {
        const TextCharacter named = characterAt(c.text, 0);
        EXPECT_EQ(named.name, c.name) << c.json;
        EXPECT_EQ(named.length, c.length) << c.json;
    }
}

TEST(TextNames, JsonStringsAreAlwaysValidUtf8) {
    for (const Named& c : NAMED) {
        const std::string json = jsonString(c.text);
        EXPECT_EQ(json, c.json) << c.name;
        // A strict parser takes it back (it throws on invalid UTF-8).
        const auto parsed = nlohmann::json::parse(json, nullptr, false);
        EXPECT_FALSE(parsed.is_discarded()) << c.name;
    }
    // Every byte value after every other as a two-byte text.
    for (int first = 0; first < 256; ++first) {
        for (int second = 0; second < 256; ++second) {
            const std::string text{static_cast<char>(first), static_cast<char>(second)};
            ASSERT_FALSE(nlohmann::json::parse(jsonString(text), nullptr, false).is_discarded())
                << first << " " << second;
        }
    }
}

TEST(TextNames, QuoteWhatIsShownAndNameTheRest) {
    const struct {
        std::string text;
        std::string quoted;
    } cases[] = {
        {"json", "'json'"},
        {"", "''"},
        {"it's", "'it's'"},
        {"\xC3\xA9t\xC3\xA9", "'\xC3\xA9t\xC3\xA9'"},
        {"\xFF\xFE", "byte 0xFF byte 0xFE"},
        {"te\x01x", "'te' U+0001 'x'"},
        {std::string("A\0B", 3), "'A' U+0000 'B'"},
        {std::string("\0", 1), "U+0000"},
        {"tex\xE0\x80\x80", "'tex' byte 0xE0 byte 0x80 byte 0x80"},
        {"\xC2\xA0pla", "U+00A0 'pla'"},
    };
    for (const auto& c : cases) EXPECT_EQ(quotedText(c.text), c.quoted) << c.quoted;
}

// Option values are echoed as the messages name characters: never raw
// bytes, never cut at a NUL.
TEST(TextNames, OptionValuesEchoedByTheirNames) {
    const struct {
        std::vector<std::string> arguments;
        std::string error;
    } cases[] = {
        {{"--minimize", "--format=\xff\xfe", "A"},
         "--format: byte 0xFF byte 0xFE is not one of text, json, pla, verilog, vhdl, blif, svg, tex, "
         "minterms, truth-table"},
        {{"--minimize", std::string("--color=al\0ways", 15), "A"},
         "--color: 'al' U+0000 'ways' is not auto, always or never"},
        {{"--minimize", "--jobs=\xC3\xA9", "A"}, "--jobs: '\xC3\xA9' is not a whole number from 1 to 256"},
        {{"--minimize", "--time-limit=1\xED\xA0\x80", "A"},
         "--time-limit: '1' byte 0xED byte 0xA0 byte 0x80 is not a number of seconds above 0 and at most "
         "1000000"},
        {{"--minimize", "--bogus\x80", "A"}, "unknown option '--bogus' byte 0x80"},
        {{"--print", "--layout=\x01", "A"}, "--layout: U+0001 is not screen or textbook"},
        {{"--print", "--cells=\xff", "A"}, "--cells: byte 0xFF is not marks, values or minterms"},
        {{"--minimize", "--notation=c\x1b", "A"},
         "--notation: 'c' U+001B is not one of kmap, prime, overbar, c, verilog or python"},
        {{"--minimize", "--random=3", "--seed=1\xff"},
         "--seed: '1' byte 0xFF is not a whole number from 0 to 18446744073709551615"},
        {{"--minimize", "--random=3", "--dont-care-share=\x7f"},
         "--dont-care-share: U+007F is not a whole number from 0 to 100"},
        {{"--minimize", "--grid-size=2", "--names=x\x01,y", "A"},
         "--names: 'x' U+0001 is not a name (letters, digits, _, . and brackets)"},
    };
    for (const auto& c : cases) {
        const auto parsed = parseBatchOptions(c.arguments);
        EXPECT_FALSE(parsed.options) << c.error;
        EXPECT_EQ(parsed.error, c.error);
    }
}

}  // namespace
}  // namespace kmap
