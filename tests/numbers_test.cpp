/*
 * Checks the conversions between floats and the console's text, and the rounding of floats to
 * ints. Tables pair each input with an exact result, so the float comparisons allow no tolerance.
 */
#include "console/numbers.h"

#include <gtest/gtest.h>

#include <cfloat>

namespace kmap {
namespace {

// A number that is not negative has a blank in the sign's place, and negative zero prints as plain
// zero. A third shows seven significant digits.
TEST(NumberText, SignDigitsAndFractions) {
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {11, " 11"},
        {0, " 0"},
        {-0.0F, " 0"},
        {-3, "-3"},
        {1, " 1"},
        {0.5F, " 0.5"},
        {2.5F, " 2.5"},
        {11.5F, " 11.5"},
        {0.1F, " 0.1"},
        {1.0F / 3.0F, " 0.3333333"},
        {1234567, " 1234567"},
        {1e20F, " 1E+20"},
    };
    for (const auto& c : cases) EXPECT_EQ(numberToText(c.value), c.text) << c.value;
}

// Blanks are skipped even between digits, so "1 1" reads as 11. Reading stops at the first
// character that does not fit: "2e+" keeps 2 and "--5" gives 0.
TEST(TextToNumber, ReadsTheLeadingNumber) {
    const struct {
        const char* text;
        float value;
    } cases[] = {
        {"", 0},       {"abc", 0},      {"5", 5},        {"-3", -3},     {"+4", 4},
        {"0.5", 0.5F}, {".5", 0.5F},    {"5.", 5},       {"1 1", 11},    {" \t1\r\n2", 12},
        {"12abc", 12}, {"1e2", 100},    {"1E-1", 0.1F},  {"1 e 2", 100}, {"2e", 2},
        {"2e+", 2},    {"-", 0},        {"--5", 0},      {"+-5", 0},     {"e5", 0},
        {"3-4", 3},    {"1.2.3", 1.2F}, {"11.5", 11.5F}, {"- 2", -2},    {"0x10", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(textToNumber(c.text), c.value) << '"' << c.text << '"';
}

// Values beyond the float range clamp to FLT_MAX with their sign instead of becoming infinite; a
// tiny one becomes 0.
TEST(TextToNumber, HugeMagnitudesStayFinite) {
    EXPECT_EQ(textToNumber("1e39"), FLT_MAX);
    EXPECT_EQ(textToNumber("-1e99999"), -FLT_MAX);
    EXPECT_EQ(textToNumber(std::string(400, '9')), FLT_MAX);
    EXPECT_EQ(textToNumber("1e-99999"), 0.0F);
}

// Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4. The 1e30 case stops at 1000000000,
// which an int can hold.
TEST(ToWhole, HalvesGoToEven) {
    const struct {
        float value;
        int whole;
    } cases[] = {{0.5F, 0},   {1.5F, 2}, {2.5F, 2}, {3.5F, 4}, {-0.5F, 0},
                 {-1.5F, -2}, {2.4F, 2}, {2.6F, 3}, {7.5F, 8}, {1e30F, 1000000000}};
    for (const auto& c : cases) EXPECT_EQ(toWhole(c.value), c.whole) << c.value;
}

}  // namespace
}  // namespace kmap
