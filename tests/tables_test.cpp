// The tables filled at start-up: spinner frames, the sizes of the axes, Gray labels.
#include "session/tables.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/support/spinner_cells.h"

namespace kmap {
namespace {

class TablesTest : public ::testing::Test {
protected:
    void SetUp() override { fillTables(tables); }
    Tables tables;
};

// Number of positions at which two equally long labels differ.
int differingDigits(const std::string& a, const std::string& b) {
    int count = 0;
    for (std::size_t i = 0; i < a.size(); ++i) count += a[i] != b[i];
    return count;
}

TEST_F(TablesTest, SpinnerFramesPulseFromBlankToFullBlockAndBack) {
    ASSERT_EQ(tables.spinnerFrames.size(), std::size(test::SPINNER_CELLS));
    for (std::size_t frame = 0; frame < tables.spinnerFrames.size(); ++frame) {
        SCOPED_TRACE(frame);
        EXPECT_EQ(tables.spinnerFrames[frame].colour, test::SPINNER_CELLS[frame].foreground);
        EXPECT_EQ(tables.spinnerFrames[frame].code, test::SPINNER_CELLS[frame].code);
    }
}

// The power table sizes each axis, and the Gray table labels every line of
// the largest axis with a label of its own.
TEST_F(TablesTest, EveryLineOfTheLargestAxisHasALabelOfItsOwn) {
    const int lines = tables.powerTable[MAX_AXIS_VARIABLES];
    EXPECT_EQ(lines, 64);  // six variables on the columns of an eleven-variable map
    std::set<std::string> labels;
    for (int line = 0; line < lines; ++line) {
        EXPECT_EQ(static_cast<int>(tables.grayTable[line].size()), tables.grayLabelLength) << line;
        labels.insert(tables.grayTable[line]);
    }
    EXPECT_EQ(static_cast<int>(labels.size()), lines);
}

TEST_F(TablesTest, GrayTableSamples) {
    const std::pair<int, const char*> cases[] = {
        {0, "000000000"},  {1, "000000001"},  {2, "000000011"},  {3, "000000010"},
        {4, "000000110"},  {7, "000000100"},  {8, "000001100"},  {15, "000001000"},
        {16, "000011000"}, {31, "000010000"}, {32, "000110000"}, {63, "000100000"},
    };
    for (const auto& [entry, label] : cases) EXPECT_EQ(tables.grayTable[entry], label) << entry;
    EXPECT_EQ(tables.grayLabelLength, 9);
}

// Every loaded label: "000" and then the six-digit reflected Gray code, each
// half of the list the other half mirrored under a leading 1.
TEST_F(TablesTest, GrayTableLoadsTheReflectedCodeOfEachSlot) {
    const char* const lowDigits[64] = {
        "000000", "000001", "000011", "000010", "000110", "000111", "000101", "000100", "001100", "001101",
        "001111", "001110", "001010", "001011", "001001", "001000", "011000", "011001", "011011", "011010",
        "011110", "011111", "011101", "011100", "010100", "010101", "010111", "010110", "010010", "010011",
        "010001", "010000", "110000", "110001", "110011", "110010", "110110", "110111", "110101", "110100",
        "111100", "111101", "111111", "111110", "111010", "111011", "111001", "111000", "101000", "101001",
        "101011", "101010", "101110", "101111", "101101", "101100", "100100", "100101", "100111", "100110",
        "100010", "100011", "100001", "100000",
    };
    for (int i = 0; i < 64; ++i) EXPECT_EQ(tables.grayTable[i], std::string("000") + lowDigits[i]) << i;
}

// Neighbours differ in one digit, and so does the wrap from the last entry of
// each power-of-two block back to entry 0: the axes are cyclic.
TEST_F(TablesTest, GrayNeighboursDifferInExactlyOneDigit) {
    for (int i = 1; i < 64; ++i) {
        EXPECT_EQ(differingDigits(tables.grayTable[i - 1], tables.grayTable[i]), 1) << i;
    }
    for (int k = 1; k <= 6; ++k) {
        const int last = (1 << k) - 1;
        EXPECT_EQ(differingDigits(tables.grayTable[last], tables.grayTable[0]), 1) << last;
    }
}

// The digit of axis position k is read from the right.
TEST_F(TablesTest, GrayDigitCountsAxisPositionsFromTheRight) {
    // Entry 6 is "000000101".
    EXPECT_EQ(grayDigit(tables, 6, 0), '1');
    EXPECT_EQ(grayDigit(tables, 6, 1), '0');
    EXPECT_EQ(grayDigit(tables, 6, 2), '1');
    EXPECT_EQ(grayDigit(tables, 6, 8), '0');
}

}  // namespace
}  // namespace kmap
