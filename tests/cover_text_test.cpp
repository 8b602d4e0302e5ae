// Covers written in the program's notation, in one fixed order.
#include "picture/cover_text.h"

#include <gtest/gtest.h>

namespace kmap {
namespace {

// Variables in slot order D, B, A (as scanned from "dB + a"), then unused slots.
const VariableLetters SCANNED = {'D', 'B', 'A', '?', '?', '?', '?', '?', '?', '?', '?'};
const VariableLetters FIXED = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K'};

Cube cube(std::uint16_t mask, std::uint16_t value) { return {mask, value}; }

TEST(CoverText, SumsListShortTermsFirstThenLetterByLetter) {
    struct Case {
        std::vector<Cube> cubes;
        const VariableLetters* letters;
        std::string sum;
        std::string product;  // the same cubes read as the complement's cover
    };
    const Case cases[] = {
        {{}, &FIXED, "0", "1"},
        {{cube(0, 0)}, &FIXED, "1", "0"},
        {{cube(0b1, 0b1)}, &FIXED, "A", "(a)"},
        {{cube(0b110, 0b010), cube(0b1, 0)}, &FIXED, "a + Bc", "(A)(b + C)"},
        // slot 0 is D, slot 2 is A: literals still print A to K
        {{cube(0b101, 0b001)}, &SCANNED, "aD", "(A + d)"},
        {{cube(0b011, 0b010), cube(0b011, 0b011), cube(0b011, 0b000)},
         &SCANNED,
         "BD + Bd + bd",
         "(B + D)(b + D)(b + d)"},
        {{cube(0b10000000000, 0b10000000000), cube(0b1, 0)}, &FIXED, "a + K", "(A)(k)"},
    };
    for (const auto& c : cases) {
        const Cover cover{c.cubes, true};
        EXPECT_EQ(sumText(cover, *c.letters), c.sum);
        EXPECT_EQ(productText(cover, *c.letters), c.product);
    }
}

TEST(CoverText, OrderDoesNotDependOnTheSolversOrder) {
    const Cover one{{cube(0b11, 0b01), cube(0b11, 0b10), cube(0b100, 0b100)}, true};
    const Cover other{{cube(0b100, 0b100), cube(0b11, 0b10), cube(0b11, 0b01)}, true};
    EXPECT_EQ(sumText(one, FIXED), "C + Ab + aB");
    EXPECT_EQ(sumText(other, FIXED), sumText(one, FIXED));
}

TEST(CoverText, PrintKeysRankCubesAsTheTextListsThem) {
    // Every pair of cubes over four variables, on the scanned and the fixed
    // letters, as sums and as products: the lower key is the term listed first.
    const VariableLetters scannedFour = {'D', 'B', 'A', 'C', '?', '?', '?', '?', '?', '?', '?'};
    std::vector<Cube> cubes;
    for (std::uint16_t mask = 0; mask < 16; ++mask) {
        for (std::uint16_t value = 0; value < 16; ++value) {
            if ((value & ~mask) == 0) cubes.push_back(cube(mask, value));
        }
    }
    for (const VariableLetters* letters : {&FIXED, &scannedFour}) {
        for (const bool productOfSums : {false, true}) {
            for (const Cube& a : cubes) {
                for (const Cube& b : cubes) {
                    if (a.mask == b.mask && a.value == b.value) continue;
                    const auto terms = coverTerms({{a, b}, true}, *letters, productOfSums);
                    const bool aFirst =
                        terms.front() == coverTerms({{a}, true}, *letters, productOfSums).front();
                    ASSERT_EQ(printKey(a, *letters, productOfSums) < printKey(b, *letters, productOfSums),
                              aFirst)
                        << terms.front() << " / " << terms.back();
                }
            }
        }
    }
}

}  // namespace
}  // namespace kmap
