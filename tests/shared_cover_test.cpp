// Joint minimisation of several outputs against the test's own exhaustive
// search over every cover by implicants (up to 4 inputs and 3 outputs, with
// don't-cares): each output covered exactly within its ON and don't-care
// cells, no cover with fewer terms or as many and fewer literals, the
// fewest connections for the terms chosen; functions where sharing beats
// minimising each output alone; the multi-output primes against their
// definition.
#include "minimize/shared_cover.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdint>
#include <random>
#include <set>
#include <vector>

#include "minimize/minimizer.h"
#include "minimize/multi_output_primes.h"

namespace kmap {
namespace {

using Clock = std::chrono::steady_clock;

bool inCube(const Cube& cube, unsigned m) { return (m & cube.mask) == cube.value; }

int literals(const Cube& cube) { return std::popcount(static_cast<unsigned>(cube.mask)); }

// Every cube over n variables.
std::vector<Cube> allCubes(int n) {
    std::vector<Cube> cubes;
    for (unsigned mask = 0; mask < (1U << n); ++mask) {
        for (unsigned value = 0; value < (1U << n); ++value) {
            if ((value & ~mask) == 0)
                cubes.push_back({static_cast<std::uint16_t>(mask), static_cast<std::uint16_t>(value)});
        }
    }
    return cubes;
}

bool implicant(const Cube& cube, const BooleanFunction& f) {
    for (unsigned m = 0; m < (1U << f.variableCount); ++m) {
        if (inCube(cube, m) && !f.on[m] && !f.dontCare[m]) return false;
    }
    return true;
}

std::vector<BooleanFunction> randomOutputs(std::mt19937& random, int n, int outputs) {
    std::vector<BooleanFunction> functions(static_cast<std::size_t>(outputs));
    for (BooleanFunction& f : functions) {
        f.variableCount = n;
        for (unsigned m = 0; m < (1U << n); ++m) {
            const unsigned roll = random() % 100;
            if (roll < 45) f.on.set(m);
            if (roll >= 45 && roll < 60) f.dontCare.set(m);
        }
    }
    return functions;
}

// Cheaper: fewer terms, or as many and fewer literals.
struct Cost {
    int terms = 1 << 20;
    int literals = 0;
    bool operator<(const Cost& other) const {
        return terms != other.terms ? terms < other.terms : literals < other.literals;
    }
};

// The cheapest cover of every (ON minterm, output) pair by implicants, each
// feeding every output it is an implicant of, found by branching on the
// pair with the fewest cubes; only covers no dearer than `bound` are looked at.
class Exhaustive {
public:
    Exhaustive(const std::vector<BooleanFunction>& outputs, Cost bound) : best_(bound) {
        const int n = outputs[0].variableCount;
        for (std::size_t k = 0; k < outputs.size(); ++k) {
            for (unsigned m = 0; m < (1U << n); ++m) {
                if (outputs[k].on[m] && !outputs[k].dontCare[m]) rows_.push_back({m, static_cast<int>(k)});
            }
        }
        for (const Cube& cube : allCubes(n)) {
            std::uint64_t rows = 0;
            for (std::size_t r = 0; r < rows_.size(); ++r) {
                if (inCube(cube, rows_[r].first) && implicant(cube, outputs[rows_[r].second]))
                    rows |= std::uint64_t{1} << r;
            }
            if (rows != 0) columns_.push_back({cube, rows});
        }
    }

    // The cheapest cost found no dearer than the bound; found() says whether there was one.
    Cost run() {
        search(0, 0, 0);
        return best_;
    }
    bool found() const { return found_; }

private:
    // Rows no single cube covers two of: each needs a cube of its own.
    int independentRows(std::uint64_t covered) const {
        std::uint64_t left = ~covered & allRows();
        int count = 0;
        while (left != 0) {
            const int r = std::countr_zero(left);
            ++count;
            std::uint64_t together = std::uint64_t{1} << r;
            for (const auto& column : columns_) {
                if (((column.second >> r) & 1) != 0) together |= column.second;
            }
            left &= ~together;
        }
        return count;
    }

    std::uint64_t allRows() const {
        return rows_.size() == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << rows_.size()) - 1;
    }

    void search(std::uint64_t covered, int terms, int literalSum) {
        if (covered == allRows()) {
            const Cost cost{terms, literalSum};
            if (!(best_ < cost)) {
                best_ = cost;
                found_ = true;
            }
            return;
        }
        if (terms + independentRows(covered) > best_.terms) return;
        // The uncovered row with the fewest cubes.
        int row = -1;
        int fewest = 1 << 20;
        for (std::size_t r = 0; r < rows_.size(); ++r) {
            if (((covered >> r) & 1) != 0) continue;
            int count = 0;
            for (const auto& column : columns_) count += static_cast<int>((column.second >> r) & 1);
            if (count < fewest) {
                fewest = count;
                row = static_cast<int>(r);
            }
        }
        for (const auto& column : columns_) {
            if (((column.second >> row) & 1) == 0) continue;
            const Cost next{terms + 1, literalSum + literals(column.first)};
            if (best_ < next) continue;
            search(covered | column.second, next.terms, next.literals);
        }
    }

    std::vector<std::pair<unsigned, int>> rows_;
    std::vector<std::pair<Cube, std::uint64_t>> columns_;
    Cost best_;
    bool found_ = false;
};

// Checks the cover of `outputs` and returns its cost.
Cost checkCover(const std::vector<BooleanFunction>& outputs, const SharedCover& cover) {
    const int n = outputs[0].variableCount;
    Cost cost{0, 0};
    std::set<std::pair<int, int>> distinct;
    for (const SharedTerm& term : cover.terms) {
        EXPECT_FALSE(term.outputs.empty());
        EXPECT_TRUE(distinct.insert({term.cube.mask, term.cube.value}).second) << "a term written twice";
        ++cost.terms;
        cost.literals += literals(term.cube);
    }
    for (std::size_t k = 0; k < outputs.size(); ++k) {
        const BooleanFunction& f = outputs[k];
        for (unsigned m = 0; m < (1U << n); ++m) {
            bool covered = false;
            for (const SharedTerm& term : cover.terms) {
                const bool feeds =
                    std::count(term.outputs.begin(), term.outputs.end(), static_cast<int>(k)) > 0;
                if (feeds && inCube(term.cube, m)) covered = true;
            }
            const bool on = f.on[m] && !f.dontCare[m];
            const bool off = !f.on[m] && !f.dontCare[m];
            EXPECT_FALSE(on && !covered) << "output " << k << " minterm " << m << " not covered";
            EXPECT_FALSE(off && covered) << "output " << k << " minterm " << m << " covered";
        }
    }
    return cost;
}

// The fewest of the cover's terms that are implicants of output k and cover its ON cells.
int fewestConnections(const BooleanFunction& f, const SharedCover& cover) {
    std::vector<Cube> usable;
    for (const SharedTerm& term : cover.terms) {
        if (implicant(term.cube, f)) usable.push_back(term.cube);
    }
    int fewest = 1 << 20;
    for (unsigned subset = 0; subset < (1U << usable.size()); ++subset) {
        bool covers = true;
        for (unsigned m = 0; m < (1U << f.variableCount) && covers; ++m) {
            if (!f.on[m] || f.dontCare[m]) continue;
            bool in = false;
            for (std::size_t t = 0; t < usable.size(); ++t)
                in = in || (((subset >> t) & 1) != 0 && inCube(usable[t], m));
            covers = in;
        }
        if (covers) fewest = std::min(fewest, std::popcount(subset));
    }
    return fewest;
}

TEST(SharedCover, NoCoverIsCheaperAndTheConnectionsAreTheFewest) {
    std::mt19937 random(24);
    const auto far = Clock::now() + std::chrono::hours(1);
    int sharingWins = 0;
    for (int round = 0; round < 1200; ++round) {
        const int n = 1 + round % 4;
        const int outputCount = 1 + (round / 4) % 3;
        const std::vector<BooleanFunction> outputs = randomOutputs(random, n, outputCount);
        const SharedCover cover = minimizeShared(outputs, far);
        ASSERT_TRUE(cover.proven);
        const Cost cost = checkCover(outputs, cover);
        // Searching every cover no dearer finds one exactly as cheap, and none cheaper.
        Exhaustive exhaustive(outputs, cost);
        const Cost best = exhaustive.run();
        ASSERT_TRUE(exhaustive.found()) << "round " << round;
        EXPECT_EQ(best.terms, cost.terms) << "round " << round;
        EXPECT_EQ(best.literals, cost.literals) << "round " << round;
        for (std::size_t k = 0; k < outputs.size(); ++k) {
            int connections = 0;
            for (const SharedTerm& term : cover.terms)
                connections += static_cast<int>(std::count(term.outputs.begin(), term.outputs.end(), k));
            EXPECT_EQ(connections, fewestConnections(outputs[k], cover))
                << "round " << round << " output " << k;
        }
        // Each output alone: as many distinct terms or more.
        std::set<std::pair<int, int>> separate;
        for (const BooleanFunction& f : outputs) {
            for (const Cube& cube : minimizeSum(f, far).cubes) separate.insert({cube.mask, cube.value});
        }
        EXPECT_LE(cost.terms, static_cast<int>(separate.size()));
        sharingWins += cost.terms < static_cast<int>(separate.size());
    }
    EXPECT_GT(sharingWins, 10);
}

TEST(SharedCover, ASharedTermBeatsEachOutputsOwnMinimum) {
    // f = Ab + AC and g = aB + BC alone: four terms; together f = Ab + ABC,
    // g = aB + ABC: three, ABC fed to both.
    BooleanFunction f{3, {}, {}};
    BooleanFunction g{3, {}, {}};
    for (unsigned m = 0; m < 8; ++m) {
        const bool a = (m & 1) != 0, b = (m & 2) != 0, c = (m & 4) != 0;
        if ((a && !b) || (a && c)) f.on.set(m);
        if ((!a && b) || (b && c)) g.on.set(m);
    }
    const SharedCover cover = minimizeShared({f, g}, Clock::now() + std::chrono::hours(1));
    ASSERT_EQ(cover.terms.size(), 3U);
    const auto shared = std::find_if(cover.terms.begin(), cover.terms.end(),
                                     [](const SharedTerm& t) { return t.outputs.size() == 2; });
    ASSERT_NE(shared, cover.terms.end());
    EXPECT_EQ(shared->cube.mask, 7);
    EXPECT_EQ(shared->cube.value, 7);
    EXPECT_EQ(checkCover({f, g}, cover).literals, 7);
}

TEST(SharedCover, IdenticalOutputsAndConstants) {
    const auto far = Clock::now() + std::chrono::hours(1);
    BooleanFunction one{2, {}, {}};
    one.on.set(0).set(1).set(2).set(3);
    BooleanFunction zero{2, {}, {}};
    BooleanFunction x{2, {}, {}};
    x.on.set(1).set(3);
    const std::vector<BooleanFunction> outputs{x, zero, one, x};
    const SharedCover cover = minimizeShared(outputs, far);
    checkCover(outputs, cover);
    // 1 (no literal) for the third, A for both copies of x.
    std::set<std::pair<int, std::vector<int>>> terms;
    for (const SharedTerm& term : cover.terms) terms.insert({term.cube.mask, term.outputs});
    EXPECT_EQ(terms, (std::set<std::pair<int, std::vector<int>>>{{0, {2}}, {1, {0, 3}}}));
    EXPECT_TRUE(minimizeShared({zero, zero}, far).terms.empty());
}

// 4096 distinct outputs over 11 inputs: too many sets of outputs to keep
// for every cube, so each output is minimised on its own, the cubes several
// choose written once; every output is still covered exactly.
TEST(SharedCover, ManyOutputsOverElevenInputsCoveredOneByOne) {
    std::mt19937 random(4096);
    std::vector<BooleanFunction> outputs(4096, BooleanFunction{11, {}, {}});
    for (std::size_t k = 0; k < outputs.size(); ++k) {
        // A few random cubes each, and output k's own minterm k % 2048, so no two are alike.
        for (int c = 0; c < 3; ++c) {
            Cube cube;
            for (int i = 0; i < 11; ++i) {
                const unsigned roll = random() % 3;
                if (roll == 2) continue;
                cube.mask = static_cast<std::uint16_t>(cube.mask | (1U << i));
                cube.value = static_cast<std::uint16_t>(cube.value | (roll << i));
            }
            for (unsigned m = 0; m < 2048; ++m) {
                if (inCube(cube, m)) outputs[k].on.set(m);
            }
        }
        outputs[k].on.flip(k % 2048);
        if (k >= 2048) outputs[k].dontCare.set((k * 7) % 2048);
    }
    const SharedCover cover = minimizeShared(outputs, Clock::now() + std::chrono::hours(1));
    EXPECT_FALSE(cover.proven);
    std::vector<TruthTable> covered(outputs.size());
    std::set<std::pair<int, int>> distinct;
    for (const SharedTerm& term : cover.terms) {
        EXPECT_TRUE(distinct.insert({term.cube.mask, term.cube.value}).second);
        TruthTable cells;
        for (unsigned m = 0; m < 2048; ++m) cells[m] = inCube(term.cube, m);
        for (const int k : term.outputs) covered[static_cast<std::size_t>(k)] |= cells;
    }
    for (std::size_t k = 0; k < outputs.size(); ++k) {
        const BooleanFunction& f = outputs[k];
        ASSERT_EQ((f.on & ~f.dontCare & ~covered[k]).count(), 0U) << "output " << k;
        ASSERT_EQ((covered[k] & ~(f.on | f.dontCare)).count(), 0U) << "output " << k;
    }
}

TEST(SharedCover, TheProductCoversEachComplement) {
    std::mt19937 random(32);
    const auto far = Clock::now() + std::chrono::hours(1);
    for (int round = 0; round < 100; ++round) {
        const int n = 1 + round % 4;
        std::vector<BooleanFunction> outputs = randomOutputs(random, n, 1 + round % 3);
        const SharedCover cover = minimizeSharedProduct(outputs, far);
        for (BooleanFunction& f : outputs) {
            for (unsigned m = 0; m < (1U << n); ++m) f.on[m] = !f.on[m] && !f.dontCare[m];
        }
        const Cost cost = checkCover(outputs, cover);
        Exhaustive exhaustive(outputs, cost);
        const Cost best = exhaustive.run();
        EXPECT_EQ(best.terms, cost.terms);
        EXPECT_EQ(best.literals, cost.literals);
    }
}

TEST(MultiOutputPrimes, EveryCubeNoLargerCubeCanReplace) {
    std::mt19937 random(5);
    for (int round = 0; round < 200; ++round) {
        const int n = round % 5;
        const std::vector<BooleanFunction> outputs = randomOutputs(random, n, 1 + round % 3);
        std::vector<TableWords> allowed;
        for (const BooleanFunction& f : outputs) allowed.push_back(tableWords(f.on | f.dontCare, n));
        const auto primes = multiOutputPrimes(allowed, n, nullptr);
        ASSERT_TRUE(primes);
        std::set<std::pair<std::pair<int, int>, std::vector<int>>> got;
        for (const MultiOutputPrime& p : *primes) got.insert({{p.cube.mask, p.cube.value}, p.outputs});
        // A prime: in some output, and every cube that contains it lies in fewer outputs.
        const auto outputsOf = [&](const Cube& cube) {
            std::vector<int> in;
            for (std::size_t k = 0; k < outputs.size(); ++k) {
                if (implicant(cube, outputs[k])) in.push_back(static_cast<int>(k));
            }
            return in;
        };
        std::set<std::pair<std::pair<int, int>, std::vector<int>>> want;
        const std::vector<Cube> cubes = allCubes(n);
        for (const Cube& cube : cubes) {
            const std::vector<int> in = outputsOf(cube);
            if (in.empty()) continue;
            const bool replaced = std::any_of(cubes.begin(), cubes.end(), [&](const Cube& wider) {
                const bool contains =
                    (wider.mask & ~cube.mask) == 0 && ((wider.value ^ cube.value) & wider.mask) == 0;
                if (!contains || (wider.mask == cube.mask)) return false;
                const std::vector<int> wide = outputsOf(wider);
                return std::includes(wide.begin(), wide.end(), in.begin(), in.end());
            });
            if (!replaced) want.insert({{cube.mask, cube.value}, in});
        }
        EXPECT_EQ(got, want) << "round " << round;
    }
}

}  // namespace
}  // namespace kmap
