// The exact minimiser against an independent brute force over up to five
// variables, against functions whose minimal forms are known in closed form,
// and for validity on functions of eight to eleven variables.
#include "minimize/minimizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "minimize/prime_implicants.h"
#include "tests/support/random_function.h"

namespace kmap {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int BRUTE_FORCE_MAX = 5;

Clock::time_point farDeadline() { return Clock::now() + std::chrono::hours(1); }

bool contains(const Cube& cube, int m) { return (m & cube.mask) == cube.value; }

int literals(const std::vector<Cube>& cubes) {
    int count = 0;
    for (const Cube& cube : cubes) count += std::popcount(static_cast<unsigned>(cube.mask));
    return count;
}

TruthTable cellsOf(const std::vector<Cube>& cubes, int n) {
    TruthTable cells;
    for (int m = 0; m < (1 << n); ++m) {
        for (const Cube& cube : cubes) {
            if (contains(cube, m)) cells.set(m);
        }
    }
    return cells;
}

// Every cube over n variables, as (mask, value) with value inside mask.
std::vector<Cube> allCubes(int n) {
    std::vector<Cube> cubes;
    for (int mask = 0; mask < (1 << n); ++mask) {
        for (int value = 0; value < (1 << n); ++value) {
            if ((value & ~mask) == 0) cubes.push_back({std::uint16_t(mask), std::uint16_t(value)});
        }
    }
    return cubes;
}

bool isImplicant(const Cube& cube, const TruthTable& allowed, int n) {
    for (int m = 0; m < (1 << n); ++m) {
        if (contains(cube, m) && !allowed[m]) return false;
    }
    return true;
}

// Implicants from which no literal can be dropped, found by trying every cube.
std::vector<Cube> brutePrimes(const TruthTable& allowed, int n) {
    std::vector<Cube> primes;
    for (const Cube& cube : allCubes(n)) {
        if (!isImplicant(cube, allowed, n)) continue;
        bool prime = true;
        for (int i = 0; i < n; ++i) {
            const std::uint16_t bit = std::uint16_t(1 << i);
            if ((cube.mask & bit) &&
                isImplicant({std::uint16_t(cube.mask & ~bit), std::uint16_t(cube.value & ~bit)}, allowed, n))
                prime = false;
        }
        if (prime) primes.push_back(cube);
    }
    return primes;
}

// Fewest terms, then fewest literals, by trying every prime through the
// lowest ON minterm left, with at most `limit` terms.
struct BruteForce {
    std::vector<Cube> primes;
    TruthTable on;
    int n = 0;
    int bestLiterals = -1;

    void search(TruthTable left, int terms, int limit, int lits) {
        if (left.none()) {
            if (bestLiterals < 0 || lits < bestLiterals) bestLiterals = lits;
            return;
        }
        if (terms == limit) return;
        int lowest = 0;
        while (!left[lowest]) ++lowest;
        for (const Cube& p : primes) {
            if (!contains(p, lowest)) continue;
            TruthTable rest = left;
            for (int m = 0; m < (1 << n); ++m) {
                if (contains(p, m)) rest.reset(m);
            }
            search(rest, terms + 1, limit, lits + std::popcount(static_cast<unsigned>(p.mask)));
        }
    }
};

// (terms, literals) of a minimal sum of products of ON with the don't-cares DC.
std::pair<int, int> bruteMinimum(const TruthTable& on, const TruthTable& dc, int n) {
    BruteForce brute{brutePrimes(on | dc, n), on & ~dc, n};
    for (int limit = 0;; ++limit) {
        brute.search(brute.on, 0, limit, 0);
        if (brute.bestLiterals >= 0) return {limit, brute.bestLiterals};
    }
}

TruthTable cellMask(int n) {
    TruthTable cells;
    for (int m = 0; m < (1 << n); ++m) cells.set(m);
    return cells;
}

// A sum of products must cover every ON cell and no OFF cell.
void expectSumOf(const Cover& cover, const BooleanFunction& f) {
    const TruthTable cells = cellsOf(cover.cubes, f.variableCount);
    const TruthTable on = f.on & ~f.dontCare & cellMask(f.variableCount);
    const TruthTable off = cellMask(f.variableCount) & ~(f.on | f.dontCare);
    EXPECT_EQ((on & ~cells).count(), 0u) << "ON cells left uncovered";
    EXPECT_EQ((off & cells).count(), 0u) << "OFF cells covered";
}

// A product of sums is 0 exactly on its cubes: they must hold every OFF cell and no ON cell.
void expectProductOf(const Cover& cover, const BooleanFunction& f) {
    const TruthTable cells = cellMask(f.variableCount);
    expectSumOf(cover, {f.variableCount, cells & ~(f.on | f.dontCare), f.dontCare});
}

struct SmallCase {
    int variables;
    int onPercent;
    int dcPercent;
};

class SmallFunctions : public ::testing::TestWithParam<SmallCase> {};

TEST_P(SmallFunctions, MatchTheBruteForceMinimum) {
    const SmallCase c = GetParam();
    std::mt19937 random(1000 * c.variables + 10 * c.onPercent + c.dcPercent);
    for (int trial = 0; trial < 40; ++trial) {
        const BooleanFunction f = test::randomFunction(random, c.variables, c.onPercent, c.dcPercent);
        const TruthTable cells = cellMask(c.variables);
        const Cover sum = minimizeSum(f, farDeadline());
        expectSumOf(sum, f);
        EXPECT_TRUE(sum.proven);
        EXPECT_EQ(std::make_pair(int(sum.cubes.size()), literals(sum.cubes)),
                  bruteMinimum(f.on, f.dontCare, c.variables));
        const Cover product = minimizeProduct(f, farDeadline());
        expectProductOf(product, f);
        EXPECT_TRUE(product.proven);
        EXPECT_EQ(std::make_pair(int(product.cubes.size()), literals(product.cubes)),
                  bruteMinimum(cells & ~(f.on | f.dontCare), f.dontCare, c.variables));
    }
}

INSTANTIATE_TEST_SUITE_P(Minimizer, SmallFunctions,
                         ::testing::Values(SmallCase{0, 50, 0}, SmallCase{1, 50, 20}, SmallCase{2, 50, 0},
                                           SmallCase{3, 50, 0}, SmallCase{3, 40, 30}, SmallCase{4, 30, 0},
                                           SmallCase{4, 50, 0}, SmallCase{4, 70, 0}, SmallCase{4, 40, 25},
                                           SmallCase{5, 20, 0}, SmallCase{5, 50, 0}, SmallCase{5, 80, 0},
                                           SmallCase{5, 35, 30}, SmallCase{5, 10, 60}));

TEST(PrimeImplicants, AreEveryCubeThatCannotGrow) {
    std::mt19937 random(7);
    for (int n = 0; n <= BRUTE_FORCE_MAX; ++n) {
        for (int trial = 0; trial < 20; ++trial) {
            const BooleanFunction f = test::randomFunction(random, n, 60, 0);
            std::set<std::pair<int, int>> expected, found;
            for (const Cube& c : brutePrimes(f.on, n)) expected.insert({c.mask, c.value});
            for (const Cube& c : primeImplicants(f.on, n)) found.insert({c.mask, c.value});
            EXPECT_EQ(found, expected) << n << " variables";
        }
    }
}

// Cubes given as (mask, value) pairs over variables A = bit 0, B = bit 1, ...
struct KnownCase {
    const char* name;
    int variables;
    std::vector<int> on;
    std::vector<int> dontCare;
    std::vector<std::pair<int, int>> cubes;
};

class KnownFunctions : public ::testing::TestWithParam<KnownCase> {};

TEST_P(KnownFunctions, HaveTheirMinimalSum) {
    const KnownCase& c = GetParam();
    BooleanFunction f{c.variables, {}, {}};
    for (int m : c.on) f.on.set(m);
    for (int m : c.dontCare) f.dontCare.set(m);
    const Cover cover = minimizeSum(f, farDeadline());
    std::set<std::pair<int, int>> found, expected(c.cubes.begin(), c.cubes.end());
    for (const Cube& cube : cover.cubes) found.insert({cube.mask, cube.value});
    EXPECT_EQ(found, expected);
    EXPECT_EQ(cover.cubes.size(), c.cubes.size());
    EXPECT_TRUE(cover.proven);
}

// Ab + cD over A..D: minterms with A=1,B=0 (1,5,9,13) or C=0,D=1 (8,9,10,11).
INSTANTIATE_TEST_SUITE_P(
    Minimizer, KnownFunctions,
    ::testing::Values(KnownCase{"no_variables_false", 0, {}, {}, {}},
                      KnownCase{"no_variables_true", 0, {0}, {}, {{0, 0}}},
                      KnownCase{"only_dont_cares", 3, {}, {0, 1, 2, 3, 4, 5, 6, 7}, {}},
                      KnownCase{"on_and_dont_cares_everything", 2, {0, 3}, {1, 2}, {{0, 0}}},
                      KnownCase{"one_literal", 3, {1, 3, 5, 7}, {}, {{1, 1}}},
                      KnownCase{"ab_plus_cd", 4, {1, 5, 9, 13, 8, 10, 11}, {}, {{3, 1}, {12, 8}}},
                      KnownCase{"exclusive_or", 2, {1, 2}, {}, {{3, 1}, {3, 2}}},
                      KnownCase{"majority", 3, {3, 5, 6, 7}, {}, {{3, 3}, {5, 5}, {6, 6}}},
                      KnownCase{"dont_care_joins", 3, {0, 1, 2}, {3}, {{4, 0}}}),
    [](const auto& info) { return info.param.name; });

BooleanFunction threshold(int n, int atLeast) {
    BooleanFunction f{n, {}, {}};
    for (int m = 0; m < (1 << n); ++m) {
        if (std::popcount(static_cast<unsigned>(m)) >= atLeast) f.on.set(m);
    }
    return f;
}

int binomial(int n, int k) { return k == 0 ? 1 : binomial(n - 1, k - 1) * n / k; }

// "At least k of n" needs every set of k true variables as a term; its
// complement needs every set of n - k + 1 false ones.
TEST(LargeFunctions, ThresholdsNeedEverySubset) {
    for (const auto& [n, k] : std::vector<std::pair<int, int>>{{5, 3}, {11, 2}, {11, 6}, {11, 9}, {11, 11}}) {
        const BooleanFunction f = threshold(n, k);
        const Cover sum = minimizeSum(f, farDeadline());
        EXPECT_EQ(int(sum.cubes.size()), binomial(n, k)) << n << " " << k;
        EXPECT_EQ(literals(sum.cubes), k * binomial(n, k));
        expectSumOf(sum, f);
        const Cover product = minimizeProduct(f, farDeadline());
        EXPECT_EQ(int(product.cubes.size()), binomial(n, n - k + 1));
        EXPECT_EQ(literals(product.cubes), (n - k + 1) * binomial(n, n - k + 1));
        expectProductOf(product, f);
    }
}

TEST(LargeFunctions, ParityNeedsEveryMinterm) {
    BooleanFunction f{MAX_INPUTS, {}, {}};
    for (int m = 0; m < TRUTH_TABLE_SIZE; ++m) {
        if (std::popcount(static_cast<unsigned>(m)) % 2 == 1) f.on.set(m);
    }
    const Cover cover = minimizeSum(f, farDeadline());
    EXPECT_EQ(cover.cubes.size(), std::size_t{TRUTH_TABLE_SIZE / 2});
    EXPECT_EQ(literals(cover.cubes), MAX_INPUTS * TRUTH_TABLE_SIZE / 2);
    EXPECT_TRUE(cover.proven);
}

TEST(LargeFunctions, ConstantsOverElevenVariables) {
    BooleanFunction f{MAX_INPUTS, {}, {}};
    EXPECT_TRUE(minimizeSum(f, farDeadline()).cubes.empty());
    const Cover zero = minimizeProduct(f, farDeadline());
    ASSERT_EQ(zero.cubes.size(), 1u);
    EXPECT_EQ(zero.cubes[0].mask, 0);
    f.on.set();
    const Cover one = minimizeSum(f, farDeadline());
    ASSERT_EQ(one.cubes.size(), 1u);
    EXPECT_EQ(one.cubes[0].mask, 0);
    EXPECT_TRUE(minimizeProduct(f, farDeadline()).cubes.empty());
}

// Every term of a minimal cover is prime (a literal less would save one) and
// needed (a term less would save one).
void expectPrimeAndIrredundant(const Cover& cover, const BooleanFunction& f) {
    const int n = f.variableCount;
    const TruthTable allowed = f.on | f.dontCare;
    for (std::size_t i = 0; i < cover.cubes.size(); ++i) {
        const Cube cube = cover.cubes[i];
        for (int v = 0; v < n; ++v) {
            const std::uint16_t bit = std::uint16_t(1 << v);
            if (cube.mask & bit) {
                EXPECT_FALSE(isImplicant({std::uint16_t(cube.mask & ~bit), std::uint16_t(cube.value & ~bit)},
                                         allowed, n));
            }
        }
        std::vector<Cube> others = cover.cubes;
        others.erase(others.begin() + static_cast<std::ptrdiff_t>(i));
        EXPECT_NE((f.on & ~f.dontCare & cellMask(n) & ~cellsOf(others, n)).count(), 0u) << "redundant term";
    }
}

TEST(LargeFunctions, RandomCoversAreValidPrimeAndIrredundant) {
    std::mt19937 random(11);
    for (const auto& [n, onPercent, dcPercent] : std::vector<std::tuple<int, int, int>>{
             {8, 50, 0}, {9, 30, 20}, {10, 10, 0}, {11, 5, 0}, {11, 4, 3}}) {
        const BooleanFunction f = test::randomFunction(random, n, onPercent, dcPercent);
        const Cover sum = minimizeSum(f, farDeadline());
        EXPECT_TRUE(sum.proven);
        expectSumOf(sum, f);
        expectPrimeAndIrredundant(sum, f);
        const Cover again = minimizeSum(f, farDeadline());
        ASSERT_EQ(again.cubes.size(), sum.cubes.size());
        for (std::size_t i = 0; i < sum.cubes.size(); ++i) {
            EXPECT_EQ(again.cubes[i].mask, sum.cubes[i].mask);
            EXPECT_EQ(again.cubes[i].value, sum.cubes[i].value);
        }
        // The complements of these are dense and slow to prove: any cover found must be valid.
        expectProductOf(minimizeProduct(f, Clock::now() + std::chrono::milliseconds(200)), f);
    }
}

TEST(LargeFunctions, PassedDeadlineStillGivesACover) {
    std::mt19937 random(3);
    const BooleanFunction f = test::randomFunction(random, MAX_INPUTS, 50, 0);
    const Cover cover = minimizeSum(f, Clock::now() - std::chrono::seconds(1));
    EXPECT_FALSE(cover.proven);
    expectSumOf(cover, f);
    const Cover product = minimizeProduct(f, Clock::now() - std::chrono::seconds(1));
    EXPECT_FALSE(product.proven);
    expectProductOf(product, f);
}

TEST(LargeFunctions, PassedDeadlineGivesTheFallbackWhenItIsACover) {
    std::mt19937 random(4);
    const BooleanFunction f = test::randomFunction(random, MAX_INPUTS, 50, 10);
    // The ON minterms one by one are a cover; so are they with a don't-care minterm added.
    std::vector<Cube> minterms;
    for (int m = 0; m < TRUTH_TABLE_SIZE; ++m) {
        if (f.on[m] && !f.dontCare[m]) minterms.push_back({0x7FF, static_cast<std::uint16_t>(m)});
    }
    const Clock::time_point passed = Clock::now() - std::chrono::seconds(1);
    const Cover given = minimizeSum(f, passed, minterms);
    EXPECT_FALSE(given.proven);
    EXPECT_EQ(given.cubes.size(), minterms.size());
    expectSumOf(given, f);
    // Without a minterm, or with an OFF minterm, it is no cover and is not used.
    for (const bool dropOne : {true, false}) {
        std::vector<Cube> broken = minterms;
        if (dropOne) {
            broken.pop_back();
        } else {
            for (int m = 0; m < TRUTH_TABLE_SIZE; ++m) {
                if (!f.on[m] && !f.dontCare[m]) {
                    broken.push_back({0x7FF, static_cast<std::uint16_t>(m)});
                    break;
                }
            }
        }
        const Cover cover = minimizeSum(f, passed, broken);
        EXPECT_FALSE(cover.proven);
        expectSumOf(cover, f);
    }
    // With time enough, the fallback changes nothing.
    const BooleanFunction small = test::randomFunction(random, 8, 40, 0);
    std::vector<Cube> smallMinterms;
    for (int m = 0; m < 256; ++m) {
        if (small.on[m]) smallMinterms.push_back({0xFF, static_cast<std::uint16_t>(m)});
    }
    const Cover plain = minimizeSum(small, farDeadline());
    const Cover withFallback = minimizeSum(small, farDeadline(), smallMinterms);
    EXPECT_TRUE(withFallback.proven);
    ASSERT_EQ(withFallback.cubes.size(), plain.cubes.size());
    EXPECT_EQ(literals(withFallback.cubes), literals(plain.cubes));
}

// The cover's cost as the minimiser weighs it: terms, then literals.
std::pair<int, int> costOf(const std::vector<Cube>& cubes) { return {int(cubes.size()), literals(cubes)}; }

// f over one variable more, which it ignores.
BooleanFunction withIgnoredVariable(const BooleanFunction& f) {
    BooleanFunction wider{f.variableCount + 1, f.on, f.dontCare};
    const std::size_t half = std::size_t{1} << f.variableCount;
    wider.on |= f.on << half;
    wider.dontCare |= f.dontCare << half;
    return wider;
}

// At a passed deadline (the search cut short at its first node) the answer
// is the cheaper, by terms and then literals, of the search's cover and the
// caller's: the exact cover as the fallback is never given up for a worse
// greedy one, and a fallback with fewer literals but a term more never
// replaces the search's cover. Also when f ignores a variable, which the
// minimiser drops first.
TEST(LargeFunctions, PassedDeadlineKeepsTheCheaperOfSearchAndFallback) {
    std::mt19937 random(5);
    int worseSearches = 0;
    int literalTraps = 0;
    for (int round = 0; round < 60; ++round) {
        const int n = 6 + round % 3;
        BooleanFunction f = test::randomFunction(random, n, 45, round % 2 == 0 ? 0 : 15);
        if (round % 4 == 3) f = withIgnoredVariable(f);
        SCOPED_TRACE("round " + std::to_string(round));
        const Clock::time_point passed = Clock::now() - std::chrono::seconds(1);
        const Cover exact = minimizeSum(f, farDeadline());
        ASSERT_TRUE(exact.proven);
        const Cover search = minimizeSum(f, passed);
        if (search.proven) continue;  // the reductions alone solved it
        const Cover kept = minimizeSum(f, passed, exact.cubes);
        EXPECT_FALSE(kept.proven);
        expectSumOf(kept, f);
        EXPECT_EQ(costOf(kept.cubes), costOf(exact.cubes));
        if (costOf(search.cubes) != costOf(exact.cubes)) ++worseSearches;
        // The exact cover with its cheapest term repeated to one term more
        // than the search's cover: where that still has fewer literals, it
        // must not be taken.
        std::vector<Cube> padded = exact.cubes;
        const Cube cheapest =
            *std::min_element(padded.begin(), padded.end(), [](const Cube& a, const Cube& b) {
                return std::popcount(static_cast<unsigned>(a.mask)) <
                       std::popcount(static_cast<unsigned>(b.mask));
            });
        while (padded.size() <= search.cubes.size()) padded.push_back(cheapest);
        if (literals(padded) >= literals(search.cubes)) continue;
        ++literalTraps;
        const Cover notPadded = minimizeSum(f, passed, padded);
        EXPECT_EQ(costOf(notPadded.cubes), costOf(search.cubes));
    }
    // The table must hold both kinds of case, or it tests nothing.
    EXPECT_GT(worseSearches, 0);
    EXPECT_GT(literalTraps, 0);
}

}  // namespace
}  // namespace kmap
