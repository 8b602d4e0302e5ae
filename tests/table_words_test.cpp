// Truth tables as words against the tables cell by cell: the words of a
// table and back, a cube's cells, and the variables a function depends on,
// for every number of variables.
#include "minimize/table_words.h"

#include <gtest/gtest.h>

#include <random>

namespace kmap {
namespace {

TruthTable randomTable(std::mt19937& random, int percent) {
    TruthTable table;
    std::uniform_int_distribution<int> draw(0, 99);
    for (int m = 0; m < TRUTH_TABLE_SIZE; ++m) table[m] = draw(random) < percent;
    return table;
}

TEST(TableWords, HoldTheFirstCellsOfATableAndGiveThemBack) {
    std::mt19937 random(5);
    for (int n = 0; n <= MAX_INPUTS; ++n) {
        const TruthTable table = randomTable(random, 50);  // cells past 2^n set too
        const TableWords words = tableWords(table, n);
        for (unsigned m = 0; m < TRUTH_TABLE_SIZE; ++m)
            ASSERT_EQ(cellOf(words, m), m < (1u << n) && table[m]) << "n " << n << " cell " << m;
        TruthTable first;
        for (unsigned m = 0; m < (1u << n); ++m) first[m] = table[m];
        EXPECT_EQ(tableOf(words, n), first) << "n " << n;
    }
}

TEST(TableWords, ACubeTakesTheCellsThatMatchItsLiterals) {
    std::mt19937 random(6);
    for (int n = 0; n <= MAX_INPUTS; ++n) {
        for (int trial = 0; trial < 40; ++trial) {
            const auto mask = static_cast<std::uint16_t>(random() & ((1u << n) - 1));
            const auto value = static_cast<std::uint16_t>(random() & mask);
            const TableWords words = cubeWords({mask, value}, n);
            for (unsigned m = 0; m < TRUTH_TABLE_SIZE; ++m) {
                ASSERT_EQ(cellOf(words, m), m < (1u << n) && (m & mask) == value)
                    << "n " << n << " cube " << mask << "/" << value << " cell " << m;
            }
        }
    }
}

TEST(TableWords, AFunctionDependsOnTheVariablesWhoseNeighboursDiffer) {
    // Random functions made not to depend on some variables: each such
    // variable's cells copied from their neighbours across it.
    std::mt19937 random(7);
    for (int n = 0; n <= MAX_INPUTS; ++n) {
        for (int trial = 0; trial < 30; ++trial) {
            TruthTable on = randomTable(random, 30);
            TruthTable dontCare = randomTable(random, trial % 3 == 0 ? 0 : 20);
            const unsigned ignored = static_cast<unsigned>(random()) & ((1u << n) - 1);
            for (int i = 0; i < n; ++i) {
                if (((ignored >> i) & 1) == 0) continue;
                for (unsigned m = 0; m < (1u << n); ++m) {
                    if ((m >> i) & 1) {
                        on[m] = on[m ^ (1u << i)];
                        dontCare[m] = dontCare[m ^ (1u << i)];
                    }
                }
            }
            unsigned want = 0;
            for (int i = 0; i < n; ++i) {
                for (unsigned m = 0; m < (1u << n); ++m) {
                    const unsigned across = m ^ (1u << i);
                    if (on[m] != on[across] || dontCare[m] != dontCare[across]) want |= 1u << i;
                }
            }
            EXPECT_EQ(dependedVariables(tableWords(on, n), tableWords(dontCare, n), n), want)
                << "n " << n << " trial " << trial;
            EXPECT_EQ(want & ignored, 0u);
        }
    }
}

}  // namespace
}  // namespace kmap
