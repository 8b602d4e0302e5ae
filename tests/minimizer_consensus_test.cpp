// Primes by consensus from a sum of cubes against the expansion of the
// table, and the minimiser with and without the expression's terms.
#include <gtest/gtest.h>

#include <bit>
#include <chrono>
#include <random>
#include <vector>

#include "minimize/cube_primes.h"
#include "minimize/minimizer.h"
#include "minimize/prime_implicants.h"

namespace kmap {
namespace {

// `terms` random cubes of 1 to maxLiterals literals over n variables.
std::vector<Cube> randomSum(std::mt19937& random, int n, int terms, int maxLiterals) {
    // Cubes may repeat or lie inside one another; they are kept, as consensusPrimes has to cope
    // with both.
    std::vector<Cube> cubes;
    for (int t = 0; t < terms; ++t) {
        Cube cube;
        // The bound by n keeps the loop below finite, as the mask can't gain more than n bits.
        const int literals = std::uniform_int_distribution<int>(1, std::min(n, maxLiterals))(random);
        while (std::popcount(static_cast<unsigned>(cube.mask)) < literals) {
            const int i = std::uniform_int_distribution<int>(0, n - 1)(random);
            cube.mask |= std::uint16_t(1 << i);
            // A variable drawn again leaves the mask unchanged and the loop goes on. The value
            // gets bits only where the mask has them, which the match in cellsOf relies on.
            if (random() & 1) cube.value |= std::uint16_t(1 << i);
        }
        cubes.push_back(cube);
    }
    return cubes;
}

// A cell belongs to a cube when its bits under the mask equal the value: with three variables,
// mask 011 and value 010 give cells 2 and 6.
TruthTable cellsOf(const std::vector<Cube>& cubes, int n) {
    TruthTable cells;
    for (int m = 0; m < (1 << n); ++m) {
        for (const Cube& cube : cubes) {
            if ((m & cube.mask) == cube.value) cells.set(m);
        }
    }
    return cells;
}

// Compares position by position, so the same cubes in another order count as different.
bool sameCubes(const std::vector<Cube>& a, const std::vector<Cube>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t k = 0; k < a.size(); ++k) {
        if (a[k].mask != b[k].mask || a[k].value != b[k].value) return false;
    }
    return true;
}

struct SumShape {
    int variables;
    int terms;
    int maxLiterals;
};

class ConsensusSums : public ::testing::TestWithParam<SumShape> {};

TEST_P(ConsensusSums, GiveThePrimesOfTheTableInItsOrder) {
    const SumShape shape = GetParam();
    // The seed comes from the shape, 1112 for 11 variables and 12 terms, so a failing trial can be
    // repeated.
    std::mt19937 random(static_cast<unsigned>(shape.variables * 100 + shape.terms));
    for (int trial = 0; trial < 40; ++trial) {
        const std::vector<Cube> sum = randomSum(random, shape.variables, shape.terms, shape.maxLiterals);
        const auto primes = consensusPrimes(sum, shape.variables, 1 << 12);
        // Has to stop the test here, because the next check dereferences the result.
        ASSERT_TRUE(primes.has_value());
        EXPECT_TRUE(sameCubes(*primes, primeImplicants(cellsOf(sum, shape.variables), shape.variables)))
            << shape.variables << " variables, " << shape.terms << " terms, trial " << trial;
    }
}

INSTANTIATE_TEST_SUITE_P(Minimizer, ConsensusSums,
                         ::testing::Values(SumShape{1, 2, 1}, SumShape{3, 4, 3}, SumShape{4, 6, 2},
                                           SumShape{5, 8, 4}, SumShape{6, 12, 3}, SumShape{8, 12, 6},
                                           SumShape{11, 12, 6}, SumShape{11, 24, 4}, SumShape{11, 3, 1}));

TEST(ConsensusPrimes, GiveUpPastTheLimit) {
    // a'b + ac has the three primes a'b, ac and bc.
    const std::vector<Cube> sum = {{0b011, 0b010}, {0b101, 0b101}};
    // Bit 0 is a, bit 1 is b and bit 2 is c. The two cubes clash only in a, so their consensus is
    // bc, the third prime. A limit equal to the number of primes is still enough.
    EXPECT_FALSE(consensusPrimes(sum, 3, 2).has_value());
    const auto primes = consensusPrimes(sum, 3, 3);
    ASSERT_TRUE(primes.has_value());
    EXPECT_EQ(primes->size(), 3U);
}

TEST(ConsensusPrimes, DropCubesInsideOthers) {
    // a + ab + a'b: the primes are a and b.
    const std::vector<Cube> sum = {{0b01, 0b01}, {0b11, 0b11}, {0b11, 0b10}};
    const auto primes = consensusPrimes(sum, 2, 8);
    ASSERT_TRUE(primes.has_value());
    // The cube ab lies inside a, and the consensus of a and a'b is b, which absorbs a'b. The
    // expected order puts b before a.
    EXPECT_TRUE(sameCubes(*primes, {{0b10, 0b10}, {0b01, 0b01}}));
}

// Ranks terms before literals: 3 terms with 7 literals cost 3007. This holds while the literals
// stay below 1000; 12 terms of 11 literals make only 132.
int cost(const Cover& cover) {
    int literals = 0;
    for (const Cube& cube : cover.cubes) literals += std::popcount(static_cast<unsigned>(cube.mask));
    return static_cast<int>(cover.cubes.size()) * 1000 + literals;
}

// The terms as the fallback take the consensus path; without them the table
// is expanded. Both must find covers of the same cost.
TEST(ConsensusPrimes, MinimalSumIsTheSameWithOrWithoutTheTerms) {
    std::mt19937 random(11);
    // Far enough ahead that the time limit doesn't end the search before a cover is proven.
    const auto far = std::chrono::steady_clock::now() + std::chrono::hours(1);
    for (int trial = 0; trial < 60; ++trial) {
        // Variables cycle through 4 to 11 and terms through 1 to 12, so trial 13 has 9 variables
        // and 2 terms.
        const int n = 4 + trial % 8;
        const std::vector<Cube> sum = randomSum(random, n, 1 + trial % 12, 6);
        const BooleanFunction f{n, cellsOf(sum, n), {}};
        const Cover withTerms = minimizeSum(f, far, sum);
        const Cover without = minimizeSum(f, far);
        // Equal costs are only guaranteed between proven minima.
        ASSERT_TRUE(withTerms.proven && without.proven);
        EXPECT_EQ(cellsOf(withTerms.cubes, n), f.on) << "trial " << trial;
        // Costs are compared and not cubes, since a function can have several different minimal
        // covers.
        EXPECT_EQ(cost(withTerms), cost(without)) << "trial " << trial;
    }
}

}  // namespace
}  // namespace kmap
