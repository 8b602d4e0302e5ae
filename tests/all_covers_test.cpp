// --all against the test's own enumeration of every minimal cover (the one
// the tie rule's test uses): the same covers, each once, in the printed
// order, the first the one --minimize prints; the cap and the count on a
// function of many minimal covers (x_i and not x_j for the arcs of a
// directed cycle through all n variables: (n - 1)! covers of n terms); no
// search past 64 primes.
#include "batch/all_covers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <numeric>
#include <random>
#include <vector>

#include "minimize/minimizer.h"
#include "tests/support/minimal_covers.h"
#include "tests/support/random_function.h"

namespace kmap {
namespace {

using Clock = std::chrono::steady_clock;
using Keys = std::vector<std::uint64_t>;

Clock::time_point farDeadline() { return Clock::now() + std::chrono::hours(1); }

VariableLetters firstLetters() {
    VariableLetters letters{};
    for (int i = 0; i < MAX_INPUTS; ++i) letters[i] = static_cast<char>('A' + i);
    return letters;
}

// A cover as the printed keys of its terms, in order.
Keys keysOf(const std::vector<Cube>& cubes, bool productOfSums) {
    Keys keys;
    for (const Cube& cube : cubes) keys.push_back(printKey(cube, firstLetters(), productOfSums));
    std::sort(keys.begin(), keys.end());
    return keys;
}

// The covers as they are listed.
std::vector<Keys> listed(const AllCovers& all, bool productOfSums) {
    std::vector<Keys> covers;
    for (const Cover& cover : all.covers) {
        // Each cover's terms stand in the printed order already.
        const Keys keys = keysOf(cover.cubes, productOfSums);
        Keys asGiven;
        for (const Cube& cube : cover.cubes) asGiven.push_back(printKey(cube, firstLetters(), productOfSums));
        EXPECT_EQ(asGiven, keys);
        covers.push_back(keys);
    }
    return covers;
}

std::vector<Keys> wanted(const test::MinimalCovers& minimal, bool productOfSums) {
    std::vector<Keys> covers;
    for (const std::vector<int>& cover : minimal.covers()) {
        std::vector<Cube> cubes;
        for (const int i : cover) cubes.push_back(minimal.cube(i));
        covers.push_back(keysOf(cubes, productOfSums));
    }
    std::sort(covers.begin(), covers.end());
    return covers;
}

TEST(AllCovers, EveryMinimalCoverOnceInThePrintedOrder) {
    std::mt19937 random(17);
    int withTies = 0;
    for (int trial = 0; trial < 500; ++trial) {
        const int n = 3 + trial % 3;
        const BooleanFunction f = test::randomFunction(random, n, 45, trial % 2 == 0 ? 0 : 15);
        std::uint32_t on = 0;
        std::uint32_t allowed = 0;
        std::uint32_t off = 0;
        for (int m = 0; m < (1 << n); ++m) {
            const bool dc = f.dontCare[m];
            if (f.on[m] && !dc) on |= std::uint32_t{1} << m;
            if (f.on[m] || dc) allowed |= std::uint32_t{1} << m;
            if (!f.on[m] && !dc) off |= std::uint32_t{1} << m;
        }
        const std::uint32_t notOn = (allowed & ~on) | off;
        for (const bool pos : {false, true}) {
            const std::uint32_t target = pos ? off : on;
            if (target == 0) continue;
            const test::MinimalCovers minimal(target, pos ? notOn : allowed, n);
            const Cover cheapest = pos ? minimizeProduct(f, farDeadline()) : minimizeSum(f, farDeadline());
            const AllCovers got = allMinimalCovers(f, pos, firstLetters(), cheapest, farDeadline());
            std::vector<Keys> want = wanted(minimal, pos);
            withTies += want.size() > 1 ? 1 : 0;
            ASSERT_TRUE(got.complete);
            ASSERT_EQ(got.count, static_cast<long long>(want.size())) << "trial " << trial << " pos " << pos;
            if (want.size() > ALL_LISTED) want.resize(ALL_LISTED);
            ASSERT_EQ(listed(got, pos), want) << "trial " << trial << " pos " << pos;
            // The first is the answer of the tie rule.
            const TermOrder order = [pos](const Cube& cube) { return printKey(cube, firstLetters(), pos); };
            const Cover answer =
                pos ? minimizeProduct(f, farDeadline(), order) : minimizeSum(f, farDeadline(), {}, order);
            EXPECT_EQ(keysOf(answer.cubes, pos), want.front()) << "trial " << trial;
        }
    }
    EXPECT_GT(withTies, 100);
}

// x_i and not x_j for every arc i -> j of the directed cycle through `order`.
std::vector<Cube> cycleCover(const std::vector<int>& order) {
    std::vector<Cube> cubes;
    for (std::size_t k = 0; k < order.size(); ++k) {
        const unsigned from = 1U << order[k];
        const unsigned to = 1U << order[(k + 1) % order.size()];
        cubes.push_back({static_cast<std::uint16_t>(from | to), static_cast<std::uint16_t>(from)});
    }
    return cubes;
}

TEST(AllCovers, TheFirstHundredAndTheCountOfAFunctionOfManyMinimalCovers) {
    // ON wherever the variables are not all equal: its primes are the
    // x_i x'_j, and its minimal covers the directed cycles through all of them.
    for (const int n : {5, 6, 7}) {
        BooleanFunction f{n, {}, {}};
        for (int m = 1; m + 1 < (1 << n); ++m) f.on.set(m);
        std::vector<Keys> want;
        std::vector<int> order(static_cast<std::size_t>(n));
        std::iota(order.begin(), order.end(), 0);
        do {
            want.push_back(keysOf(cycleCover(order), false));
        } while (std::next_permutation(order.begin() + 1, order.end()));
        std::sort(want.begin(), want.end());
        const AllCovers got =
            allMinimalCovers(f, false, firstLetters(), minimizeSum(f, farDeadline()), farDeadline());
        EXPECT_EQ(got.primeCount, static_cast<std::size_t>(n * (n - 1)));
        EXPECT_TRUE(got.complete);
        EXPECT_EQ(got.count, static_cast<long long>(want.size())) << n;
        if (want.size() > ALL_LISTED) want.resize(ALL_LISTED);
        EXPECT_EQ(listed(got, false), want) << n;
    }
}

TEST(AllCovers, NoSearchPastSixtyFourPrimesAndOneCoverOfTheConstants) {
    BooleanFunction parity{8, {}, {}};  // 128 primes, each a minterm
    for (int m = 0; m < 256; ++m) {
        if (std::popcount(static_cast<unsigned>(m)) % 2 == 1) parity.on.set(m);
    }
    const AllCovers many =
        allMinimalCovers(parity, false, firstLetters(), minimizeSum(parity, farDeadline()), farDeadline());
    EXPECT_EQ(many.primeCount, 128U);
    EXPECT_TRUE(many.covers.empty());
    const BooleanFunction zero{4, {}, {}};
    const AllCovers none = allMinimalCovers(zero, false, firstLetters(), Cover{}, farDeadline());
    ASSERT_EQ(none.covers.size(), 1U);
    EXPECT_TRUE(none.covers[0].cubes.empty());
    EXPECT_EQ(none.count, 1);
}

}  // namespace
}  // namespace kmap
