// --random: the generator is splitmix64 as published (its reference
// outputs), a seed gives one fixed function (pinned here, so that a change
// of the generator or of the order of the draws shows), every variable
// count, and the share of don't-cares.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "batch/canonical_form.h"
#include "batch/random_function.h"
#include "tests/support/batch_answers.h"

namespace kmap {
namespace {

BatchOptions randomOptions(std::string variables, std::uint64_t seed, int share) {
    BatchOptions options;
    options.action = BatchAction::Minimize;
    options.source = SourceKind::Random;
    options.random = std::move(variables);
    options.seed = seed;
    options.dontCareShare = share;
    return options;
}

TEST(RandomSource, TheGeneratorIsSplitMix64) {
    SplitMix64 generator(0);
    EXPECT_EQ(generator.next(), 0xE220A8397B1DCDAFULL);
    EXPECT_EQ(generator.next(), 0x6E789E6AA1B965F4ULL);
    EXPECT_EQ(generator.next(), 0x06C45D188009454FULL);
}

TEST(RandomSource, ASeedGivesAFixedFunction) {
    struct Case {
        int variables;
        std::uint64_t seed;
        int share;
        std::vector<unsigned> on;
        std::vector<unsigned> dontCare;
    };
    const Case cases[] = {
        {4, 1, 0, {0, 1, 3, 4, 6, 7, 10, 15}, {}},
        {4, 7, 25, {0, 3, 9}, {1, 5, 8, 10}},
        {5, 18446744073709551615ULL, 10, {1, 2, 5, 6, 11, 14, 16, 18, 19, 20, 21, 22, 27}, {9, 10, 12, 29}},
    };
    for (const Case& c : cases) {
        const SourceResult read =
            test::readSource(randomOptions(std::to_string(c.variables), c.seed, c.share));
        ASSERT_EQ(read.error, "");
        ASSERT_EQ(read.group.outputs.size(), 1U);
        const TextbookLists lists = textbookLists(read.group.outputs[0].function);
        EXPECT_EQ(lists.on, c.on) << c.seed;
        EXPECT_EQ(lists.dontCare, c.dontCare) << c.seed;
    }
}

TEST(RandomSource, EveryVariableCountOnTheMapOfItsFirstLetters) {
    for (int n = 1; n <= MAX_INPUTS; ++n) {
        const SourceResult read = test::readSource(randomOptions(std::to_string(n), 99, 30));
        ASSERT_EQ(read.error, "") << n;
        const MappedFunction& mapped = read.group.outputs[0];
        ASSERT_EQ(mapped.geometry.variableCount, n);
        for (int slot = 0; slot < n; ++slot)
            EXPECT_EQ(mapped.geometry.letters[slot], std::string(1, 'A' + slot));
        EXPECT_EQ(mapped.function.variableCount, n);
        EXPECT_EQ((mapped.function.on | mapped.function.dontCare) >> (1 << n), TruthTable()) << n;
        EXPECT_EQ(mapped.function.on & mapped.function.dontCare, TruthTable()) << n;
        // The same again, and another seed another function (on 4 variables and more).
        EXPECT_EQ(test::readSource(randomOptions(std::to_string(n), 99, 30)).group.outputs[0].function.on,
                  mapped.function.on);
        if (n >= 4) {
            EXPECT_NE(
                test::readSource(randomOptions(std::to_string(n), 100, 30)).group.outputs[0].function.on,
                mapped.function.on);
        }
    }
    for (const char* bad : {"0", "12", "", "4x", "-1", "0004000"}) {
        EXPECT_EQ(test::readSource(randomOptions(bad, 1, 0)).error,
                  "--random: '" + std::string(bad) + "' is not a whole number from 1 to 11");
    }
    // A byte that is not text is named, not echoed.
    EXPECT_EQ(test::readSource(randomOptions("3\x01", 1, 0)).error,
              "--random: '3' U+0001 is not a whole number from 1 to 11");
}

TEST(RandomSource, TheShareOfDontCaresAndHalfTheRestOn) {
    const int cells = 1 << MAX_INPUTS;
    for (const int share : {0, 10, 50, 90, 100}) {
        const BooleanFunction f = randomFunction(MAX_INPUTS, 5, share);
        const auto dontCares = static_cast<int>(f.dontCare.count());
        const auto on = static_cast<int>(f.on.count());
        // Within 4 percentage points of the share, and the ON cells within
        // 4 points of half the others (far more than a binomial's spread).
        EXPECT_NEAR(dontCares, cells * share / 100, cells * 4 / 100) << share;
        EXPECT_NEAR(on, (cells - dontCares) / 2, cells * 4 / 100) << share;
    }
    EXPECT_EQ(randomFunction(6, 5, 0).dontCare, TruthTable());
    EXPECT_EQ(randomFunction(6, 5, 100).dontCare.count(), 64U);
}

}  // namespace
}  // namespace kmap
