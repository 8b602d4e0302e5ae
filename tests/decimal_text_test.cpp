// The numbers of the drawings: rounded to their decimals, no zeros that say
// nothing, and no minus sign on a value that rounds to zero.
#include "picture/decimal_text.h"

#include <gtest/gtest.h>

namespace kmap {
namespace {

TEST(DecimalText, RoundsAndDropsTheDigitsThatSayNothing) {
    struct Case {
        double value;
        int decimals;
        const char* text;
    };
    const Case cases[] = {
        {0, 2, "0"},
        {10, 2, "10"},
        {100, 3, "100"},
        {2.5, 2, "2.5"},
        {2.50001, 3, "2.5"},
        {0.125, 2, "0.13"},
        {0.1234, 3, "0.123"},
        {0.1235, 3, "0.124"},
        {1.999, 2, "2"},
        {-0.001, 2, "0"},
        {-0.0001, 3, "0"},
        {-1.25, 2, "-1.25"},
        {-1.004, 2, "-1"},
        {12.3456, 0, "12"},
        {120, 0, "120"},
        {0.4, 0, "0"},
        {1234.5678, 3, "1234.568"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decimalText(c.value, c.decimals), c.text) << c.value << " to " << c.decimals << " decimals";
    }
}

}  // namespace
}  // namespace kmap
