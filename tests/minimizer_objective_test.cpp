// What the minimiser optimises: the exact (terms, literals) minimum of every
// four-variable function against a search of the test's own, the fewest terms
// before the fewest literals on a function where the two disagree, and the
// best cover found when the time runs out, which must still be a cover of
// prime, irredundant terms.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "minimize/minimizer.h"
#include "tests/support/random_function.h"

namespace kmap {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int N = 4;
constexpr int CELLS = 1 << N;

Clock::time_point farDeadline() { return Clock::now() + std::chrono::hours(1); }

// The cells of a cube as a 16-bit set.
unsigned cellsOfCube(const Cube& cube, int n) {
    unsigned cells = 0;
    for (int m = 0; m < (1 << n); ++m) {
        if ((m & cube.mask) == cube.value) cells |= 1u << m;
    }
    return cells;
}

int literalsOf(const Cube& cube) { return std::popcount(static_cast<unsigned>(cube.mask)); }

// The (terms, literals) minimum of a sum of products of a four-variable
// function, by dynamic programming over the sets of ON cells still to cover:
// the lowest of them must lie in some implicant.
std::pair<int, int> exactMinimum(unsigned on, unsigned allowed) {
    std::vector<int> index(CELLS, -1);  // ON cells numbered 0, 1, ...
    int count = 0;
    for (int m = 0; m < CELLS; ++m) {
        if (on & (1u << m)) index[m] = count++;
    }
    std::vector<std::pair<unsigned, int>> implicants;  // ON cells as numbered, literals
    for (int mask = 0; mask < CELLS; ++mask) {
        for (int value = 0; value < CELLS; ++value) {
            if ((value & ~mask) != 0) continue;
            const Cube cube{std::uint16_t(mask), std::uint16_t(value)};
            const unsigned cells = cellsOfCube(cube, N);
            if ((cells & ~allowed) != 0) continue;
            unsigned numbered = 0;
            for (int m = 0; m < CELLS; ++m) {
                if ((cells & (1u << m)) && index[m] >= 0) numbered |= 1u << index[m];
            }
            if (numbered != 0) implicants.push_back({numbered, literalsOf(cube)});
        }
    }
    const unsigned all = (1u << count) - 1;
    std::vector<std::pair<int, int>> best(all + 1, {std::numeric_limits<int>::max() / 2, 0});
    best[0] = {0, 0};
    for (unsigned left = 1; left <= all; ++left) {  // every smaller set first
        const unsigned lowest = left & (~left + 1);
        for (const auto& [cells, literals] : implicants) {
            if ((cells & lowest) == 0) continue;
            const auto& rest = best[left & ~cells];
            best[left] = std::min(best[left], {rest.first + 1, rest.second + literals});
        }
    }
    return best[all];
}

BooleanFunction functionOf(unsigned on, unsigned dontCare) {
    BooleanFunction f{N, {}, {}};
    for (int m = 0; m < CELLS; ++m) {
        if (on & (1u << m)) f.on.set(m);
        if (dontCare & (1u << m)) f.dontCare.set(m);
    }
    return f;
}

// The (terms, literals) of a cover, checked to cover exactly ON (with the
// don't-cares free) on the way.
std::pair<int, int> measure(const Cover& cover, unsigned on, unsigned allowed) {
    unsigned covered = 0;
    int literals = 0;
    for (const Cube& cube : cover.cubes) {
        const unsigned cells = cellsOfCube(cube, N);
        EXPECT_EQ(cells & ~allowed, 0u) << "an OFF cell covered";
        covered |= cells;
        literals += literalsOf(cube);
    }
    EXPECT_EQ(on & ~covered, 0u) << "an ON cell left out";
    return {static_cast<int>(cover.cubes.size()), literals};
}

TEST(MinimizerObjective, EveryFourVariableFunctionGetsTheExactMinimum) {
    // Every ON set without don't-cares, as a sum and (its complement's) as a
    // product, then random ones with don't-cares.
    for (unsigned on = 0; on < (1u << CELLS); ++on) {
        const std::pair<int, int> minimum = exactMinimum(on, on);
        ASSERT_EQ(measure(minimizeSum(functionOf(on, 0), farDeadline()), on, on), minimum)
            << "ON 0x" << std::hex << on;
        ASSERT_EQ(measure(minimizeProduct(functionOf(~on & 0xFFFFu, 0), farDeadline()), on, on), minimum)
            << "OFF 0x" << std::hex << on;
    }
    // In every other case some don't-cares are ON as well: a don't-care wins.
    std::mt19937 random(19);
    for (int trial = 0; trial < 3000; ++trial) {
        const unsigned on = random() & 0xFFFFu;
        const unsigned dontCare = random() & random() & (trial % 2 == 0 ? ~on : ~0u) & 0xFFFFu;
        const unsigned required = on & ~dontCare;
        ASSERT_EQ(measure(minimizeSum(functionOf(on, dontCare), farDeadline()), required, on | dontCare),
                  exactMinimum(required, on | dontCare))
            << "ON 0x" << std::hex << on << " DC 0x" << dontCare;
    }
}

// Each term prime (no literal can go) and needed (the others leave an ON
// cell out), and the whole a cover, over any number of variables.
void expectPrimeIrredundantCover(const Cover& cover, const BooleanFunction& f) {
    const int n = f.variableCount;
    TruthTable cells;
    for (int m = 0; m < (1 << n); ++m) cells.set(m);
    const TruthTable on = f.on & ~f.dontCare & cells;
    const TruthTable allowed = (f.on | f.dontCare) & cells;
    auto cellsOf = [&](const Cube& cube) {
        TruthTable set;
        for (int m = 0; m < (1 << n); ++m) {
            if ((m & cube.mask) == cube.value) set.set(m);
        }
        return set;
    };
    std::vector<TruthTable> terms;
    TruthTable covered;
    for (const Cube& cube : cover.cubes) {
        terms.push_back(cellsOf(cube));
        covered |= terms.back();
        EXPECT_TRUE((terms.back() & ~allowed).none()) << "an OFF cell covered";
        for (int v = 0; v < n; ++v) {
            const std::uint16_t bit = std::uint16_t(1u << v);
            if ((cube.mask & bit) == 0) continue;
            const Cube wider{std::uint16_t(cube.mask & ~bit), std::uint16_t(cube.value & ~bit)};
            EXPECT_FALSE((cellsOf(wider) & ~allowed).none()) << "a term that is not prime";
        }
    }
    ASSERT_TRUE((on & ~covered).none()) << "an ON cell left out";
    for (std::size_t i = 0; i < terms.size(); ++i) {
        TruthTable others;
        for (std::size_t j = 0; j < terms.size(); ++j) {
            if (j != i) others |= terms[j];
        }
        EXPECT_FALSE((on & ~others).none()) << "term " << i << " of " << terms.size() << " is redundant";
    }
}

// A function whose fewest-literal cover has more terms than its fewest-term
// covers (rare: none turned up among thousands of random functions of up to
// six variables), with that fewest-literal cover as the witness. Cell m is
// character m: 1 ON, 0 OFF, x don't-care; in a cube character v is variable
// v: 1 true, 0 complemented, - absent.
struct Contested {
    int variables;
    const char* cells;
    const char* fewestLiterals;
};

constexpr Contested CONTESTED[] = {
    {7,
     "0100111011100011001x011011100x1x0001000001x0x1111000x11100011001111111100111001001101x0x01001010x011"
     "00011010101100110001001x0110",
     "1011111 --10110 10-1010 00-0110 11-1110 0--1011 001-110 001-101 -10-001 -10-111 01--100 -001-00 "
     "11-0-11 100--01 -1110-0 0-000-1 0100--1 0111--1 110001- -11101- 0-1000- 10-000- 1010-0- 01-10--"},
};

Cube parseCube(std::string_view text) {
    Cube cube;
    for (std::size_t v = 0; v < text.size(); ++v) {
        if (text[v] == '-') continue;
        cube.mask = std::uint16_t(cube.mask | (1u << v));
        if (text[v] == '1') cube.value = std::uint16_t(cube.value | (1u << v));
    }
    return cube;
}

int literalsOf(const std::vector<Cube>& cubes) {
    int count = 0;
    for (const Cube& cube : cubes) count += literalsOf(cube);
    return count;
}

TEST(MinimizerObjective, FewestTermsComeBeforeFewestLiterals) {
    for (const Contested& c : CONTESTED) {
        BooleanFunction f{c.variables, {}, {}};
        for (int m = 0; m < (1 << c.variables); ++m) {
            if (c.cells[m] == '1') f.on.set(m);
            if (c.cells[m] == 'x') f.dontCare.set(m);
        }
        Cover witness;
        const std::string_view cubes = c.fewestLiterals;
        for (std::size_t at = 0; at < cubes.size(); at += static_cast<std::size_t>(c.variables) + 1)
            witness.cubes.push_back(parseCube(cubes.substr(at, static_cast<std::size_t>(c.variables))));
        expectPrimeIrredundantCover(witness, f);
        const Cover sum = minimizeSum(f, farDeadline());
        EXPECT_TRUE(sum.proven);
        expectPrimeIrredundantCover(sum, f);
        // Fewer terms than the witness, at the price of more literals: with
        // literals first it would have the witness's count of terms or more.
        EXPECT_LT(sum.cubes.size(), witness.cubes.size());
        EXPECT_GT(literalsOf(sum.cubes), literalsOf(witness.cubes));
    }
}

TEST(MinimizerObjective, TheBestCoverAtTheDeadlineIsPrimeAndIrredundant) {
    // A deadline already passed and one that passes during the search: the
    // answer is whatever was found by then, and whenever that was, it must
    // hold no term the others make needless.
    std::mt19937 random(23);
    for (const auto& [n, onPercent, dcPercent] : std::vector<std::tuple<int, int, int>>{
             {11, 50, 0}, {11, 30, 10}, {10, 60, 0}, {9, 80, 5}, {8, 50, 20}}) {
        const BooleanFunction f = test::randomFunction(random, n, onPercent, dcPercent);
        for (const auto budget : {std::chrono::milliseconds(-1000), std::chrono::milliseconds(30)}) {
            SCOPED_TRACE(std::to_string(n) + " variables, " + std::to_string(onPercent) + "% ON, budget " +
                         std::to_string(budget.count()) + " ms");
            const Cover sum = minimizeSum(f, Clock::now() + budget);
            expectPrimeIrredundantCover(sum, f);
            if (budget.count() < 0) {
                EXPECT_FALSE(sum.proven);
            }
            const Cover product = minimizeProduct(f, Clock::now() + budget);
            TruthTable cells;
            for (int m = 0; m < (1 << n); ++m) cells.set(m);
            expectPrimeIrredundantCover(product, {n, ~(f.on | f.dontCare) & cells, f.dontCare});
        }
    }
}

}  // namespace
}  // namespace kmap
