// A proven answer is the same whatever the time limit and the load: the
// cover search counts its work instead of timing its steps. Each case runs
// while other threads keep the processor busy, so that a step bounded by
// time would end elsewhere.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "minimize/cover_schedule.h"
#include "minimize/cover_solver.h"
#include "minimize/minimizer.h"
#include "minimize/prime_cover.h"
#include "minimize/shared_cover.h"

namespace kmap {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int HOG_THREADS = 2;

// Threads that spin for as long as the object lives.
class CpuHog {
public:
    CpuHog() {
        for (int i = 0; i < HOG_THREADS; ++i) {
            threads_.emplace_back([this] {
                std::uint64_t x = 1;
                while (!stop_.load(std::memory_order_relaxed)) x = x * 6364136223846793005ULL + 1;
                sink_.store(x, std::memory_order_relaxed);
            });
        }
    }
    CpuHog(const CpuHog&) = delete;
    CpuHog& operator=(const CpuHog&) = delete;
    ~CpuHog() {
        stop_ = true;
        for (std::thread& t : threads_) t.join();
    }

private:
    std::atomic<bool> stop_{false};
    std::atomic<std::uint64_t> sink_{0};
    std::vector<std::thread> threads_;
};

// A function of eight variables, its ON cells as four words from cell 0,
// named by how many cells are ON.
struct Table {
    const char* name;
    std::array<std::uint64_t, 4> words;
};

BooleanFunction functionOf(const Table& table) {
    BooleanFunction f{8, {}, {}};
    for (int m = 0; m < 256; ++m) {
        if (((table.words[m / 64] >> (m % 64)) & 1) != 0) f.on.set(m);
    }
    return f;
}

// Random tables on which the search used to keep a different one of several
// minimal covers at a limit of 3 s than at 30 s (its steps were shares of
// the time): 41 terms and 221 literals, and 30 terms and 127 literals.
const Table TABLES[] = {
    {"Seventy", {0x6da6effc7fef75b7, 0xfe2fe7e9f3effff8, 0x7fc4fbeff8fdf7be, 0x9efd3ee763a61d5f}},
    {"Ninety", {0xfffffffff5d6ffff, 0xffb9bffefbbffffe, 0xfedfdfbdfbbf7eff, 0xbfff77feff7fffd7}},
};

class RepeatedTables : public ::testing::TestWithParam<Table> {};

TEST_P(RepeatedTables, TheProvenAnswerIsTheSameAtEveryTimeLimitUnderLoad) {
    const BooleanFunction f = functionOf(GetParam());
    const CpuHog hog;
    std::vector<Cover> answers;
    for (const auto limit : {std::chrono::seconds(3), std::chrono::seconds(30), std::chrono::seconds(7200)}) {
        answers.push_back(minimizeSum(f, Clock::now() + limit));
        ASSERT_TRUE(answers.back().proven) << "limit " << limit.count() << " s";
    }
    for (const Cover& answer : answers) {
        ASSERT_EQ(answer.cubes.size(), answers[0].cubes.size());
        for (std::size_t k = 0; k < answer.cubes.size(); ++k) {
            EXPECT_EQ(answer.cubes[k].mask, answers[0].cubes[k].mask);
            EXPECT_EQ(answer.cubes[k].value, answers[0].cubes[k].value);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Tables, RepeatedTables, ::testing::ValuesIn(TABLES),
                         [](const auto& info) { return std::string(info.param.name); });

// Symmetric functions of seven variables (ON by the number of ones, some
// variables complemented) with don't-cares, whose covering LP lies a whole
// term or more below the fewest terms: the cutting planes of the branch and
// cut prove them, the same cover at every limit. Their ON cells and
// don't-cares, with the fewest terms and literals (as MILP solvers prove
// them on the same primes).
struct SymmetricCase {
    const char* name;
    std::vector<int> on;
    std::vector<int> dontCare;
    std::size_t terms;
    int literals;
};

const SymmetricCase SYMMETRIC[] = {
    {"TwentyEightTerms",
     {1,   2,   3,   7,   8,   10,  11,  13,  14,  15,  16,  19,  20,  21,  22,  25,  26,  27,
      28,  32,  33,  35,  37,  38,  39,  40,  41,  42,  44,  45,  47,  49,  50,  51,  52,  55,
      56,  57,  58,  59,  61,  62,  63,  64,  65,  66,  67,  69,  71,  72,  73,  74,  76,  77,
      78,  79,  81,  82,  83,  84,  87,  88,  90,  91,  93,  94,  95,  96,  97,  98,  100, 101,
      102, 103, 104, 108, 109, 110, 112, 113, 114, 115, 119, 120, 121, 122, 124, 125, 126},
     {4, 9, 17, 31, 34, 43, 46, 48, 53, 70, 89, 107, 117, 118, 127},
     28,
     127},
    {"ThirtyFourTerms",
     {0,   1,   2,   4,   7,   8,   9,   10,  11,  12,  13,  14,  16,  17,  19,  20,  21,  22,
      25,  26,  27,  28,  29,  30,  31,  32,  35,  37,  38,  40,  41,  44,  47,  48,  50,  52,
      55,  56,  57,  58,  59,  60,  61,  62,  64,  65,  66,  67,  69,  70,  73,  74,  75,  76,
      78,  79,  81,  82,  84,  85,  86,  87,  91,  93,  95,  96,  97,  98,  100, 103, 104, 105,
      106, 107, 108, 110, 113, 114, 115, 116, 117, 118, 121, 122, 123, 124, 125, 126, 127},
     {18, 23, 42, 49, 63, 68, 77, 83, 94, 109, 112},
     34,
     176},
};

class SymmetricFunctions : public ::testing::TestWithParam<SymmetricCase> {};

TEST_P(SymmetricFunctions, ProvenMinimalAndTheSameAtEveryLimit) {
    const SymmetricCase& c = GetParam();
    BooleanFunction f{7, {}, {}};
    for (int m : c.on) f.on.set(m);
    for (int m : c.dontCare) f.dontCare.set(m);
    const CpuHog hog;
    std::vector<Cover> answers;
    for (const auto limit : {std::chrono::seconds(60), std::chrono::seconds(7200)}) {
        answers.push_back(minimizeSum(f, Clock::now() + limit));
        ASSERT_TRUE(answers.back().proven) << "limit " << limit.count() << " s";
    }
    for (const Cover& answer : answers) {
        ASSERT_EQ(answer.cubes.size(), c.terms);
        int literals = 0;
        for (std::size_t k = 0; k < answer.cubes.size(); ++k) {
            literals += literalCount(answer.cubes[k]);
            EXPECT_EQ(answer.cubes[k].mask, answers[0].cubes[k].mask);
            EXPECT_EQ(answer.cubes[k].value, answers[0].cubes[k].value);
        }
        EXPECT_EQ(literals, c.literals);
    }
}

INSTANTIATE_TEST_SUITE_P(Functions, SymmetricFunctions, ::testing::ValuesIn(SYMMETRIC),
                         [](const auto& info) { return std::string(info.param.name); });

// A random covering problem too large to prove with little work.
CoverProblem randomProblem(std::uint32_t seed) {
    std::mt19937 random(seed);
    constexpr int ROWS = 400;
    constexpr int COLUMNS = 600;
    CoverProblem p;
    p.rowCount = ROWS;
    std::uniform_int_distribution<int> row(0, ROWS - 1);
    std::uniform_int_distribution<int> size(3, 9);
    std::uniform_int_distribution<int> literals(2, 8);
    for (int c = 0; c < COLUMNS; ++c) {
        std::vector<int> rows;
        for (int k = size(random); k > 0; --k) rows.push_back(row(random));
        std::sort(rows.begin(), rows.end());
        rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
        p.columnRows.push_back(rows);
        p.columnCosts.push_back(TERM_COST + literals(random));
    }
    for (int r = 0; r < ROWS; ++r) p.columnRows[r % COLUMNS].push_back(r);  // every row in some column
    for (std::vector<int>& rows : p.columnRows) {
        std::sort(rows.begin(), rows.end());
        rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    }
    return p;
}

TEST(CoverWork, ASearchStoppedByItsWorkGivesTheSameCoverWhateverTheDeadlineAndLoad) {
    for (std::uint32_t seed : {1U, 2U, 3U}) {
        const CoverProblem p = randomProblem(seed);
        for (long long work : {100'000LL, 2'000'000LL}) {
            const CoverSolution alone = solveCover(p, Clock::now() + std::chrono::hours(1), work);
            CoverSolution loaded;
            {
                const CpuHog hog;
                loaded = solveCover(p, Clock::now() + std::chrono::hours(2), work);
            }
            EXPECT_FALSE(alone.proven) << "seed " << seed << " work " << work;
            EXPECT_EQ(alone.proven, loaded.proven);
            EXPECT_EQ(alone.columns, loaded.columns) << "seed " << seed << " work " << work;
        }
    }
}

TEST(CoverWork, APassedDeadlineStopsTheSearchUnprovenWhateverItsWork) {
    const CoverProblem p = randomProblem(4);
    const CoverSolution solution = solveCover(p, Clock::now() - std::chrono::seconds(1), 1'000'000'000LL);
    EXPECT_FALSE(solution.proven);
    std::vector<char> covered(static_cast<std::size_t>(p.rowCount), 0);
    for (int c : solution.columns) {
        for (int r : p.columnRows[c]) covered[r] = 1;
    }
    EXPECT_EQ(std::count(covered.begin(), covered.end(), 1), p.rowCount);
}

// The cheapest cover by trying every subset of columns, and its number of columns.
std::pair<CoverCost, int> cheapestBySubsets(const CoverProblem& p) {
    const int columns = static_cast<int>(p.columnRows.size());
    std::pair<CoverCost, int> best{-1, 0};
    for (std::uint32_t subset = 0; subset < (1U << columns); ++subset) {
        std::vector<char> covered(static_cast<std::size_t>(p.rowCount), 0);
        CoverCost cost = 0;
        for (int c = 0; c < columns; ++c) {
            if (((subset >> c) & 1) == 0) continue;
            cost += p.columnCosts[c];
            for (int r : p.columnRows[c]) covered[r] = 1;
        }
        if (std::count(covered.begin(), covered.end(), 1) != p.rowCount) continue;
        if (best.first < 0 || cost < best.first) best = {cost, std::popcount(subset)};
    }
    return best;
}

TEST(CoverRounds, TheCheapestCoverAndItsTermsTheSameAtEveryDeadline) {
    std::mt19937 random(11);
    std::uniform_int_distribution<int> literals(1, 6);
    for (int k = 0; k < 200; ++k) {
        CoverProblem p;
        p.rowCount = 4 + k % 8;
        const int columns = 4 + k % 11;
        std::uniform_int_distribution<int> row(0, p.rowCount - 1);
        for (int c = 0; c < columns; ++c) {
            std::vector<int> rows;
            for (int j = 1 + static_cast<int>(random() % 4); j > 0; --j) rows.push_back(row(random));
            std::sort(rows.begin(), rows.end());
            rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
            p.columnRows.push_back(rows);
            p.columnCosts.push_back(TERM_COST + literals(random));
        }
        for (int r = 0; r < p.rowCount; ++r) p.columnRows[r % columns].push_back(r);
        for (std::vector<int>& rows : p.columnRows) {
            std::sort(rows.begin(), rows.end());
            rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
        }
        const auto [optimum, terms] = cheapestBySubsets(p);
        const RoundsCover soon = coverInRounds(p, Clock::now() + std::chrono::seconds(30));
        const RoundsCover late = coverInRounds(p, Clock::now() + std::chrono::hours(2));
        ASSERT_TRUE(soon.solution.proven) << "problem " << k;
        CoverCost cost = 0;
        for (int c : soon.solution.columns) cost += p.columnCosts[c];
        EXPECT_EQ(cost, optimum) << "problem " << k;
        EXPECT_EQ(soon.termCount, terms) << "problem " << k;
        EXPECT_EQ(soon.solution.columns, late.solution.columns) << "problem " << k;
        EXPECT_EQ(soon.termCount, late.termCount) << "problem " << k;
    }
}

// The 24 outputs of a 7-input ROM of the Berkeley PLA set (max128, its first
// input the highest bit of a minterm), each as two words from cell 0. The
// joint search used to keep a different one of several minimal covers at a
// limit of 3 s than at 30 s under load (its steps were shares of the time).
constexpr std::uint64_t ROM_OUTPUTS[24][2] = {
    {0x0000000000000000, 0x0000000000000000}, {0x0000000000000000, 0x0000000000000000},
    {0x0000000000000000, 0xfffffffff0000000}, {0xfffff80000000000, 0x000000000fffffff},
    {0x000007ffffffffc0, 0xffff80000fffffc0}, {0xfe0007fffc00003f, 0xff807fe00ffe003f},
    {0x0000000000000003, 0x0000000000000000}, {0xfffffffffffffffc, 0x00000003ffffffff},
    {0x00007ffffffffffc, 0xfffffffc00000000}, {0xffff800000fffffc, 0xfffffffc000000ff},
    {0x07ff800fff001ffc, 0x0001fffc001fff00}, {0xf81f81f03f07e07c, 0x01fe03fc0fe03f03},
    {0xffffffffffffffff, 0xffffffffffffffff}, {0x0000000000000000, 0xffffffffff000000},
    {0xfffffc0000000000, 0x0000000000ffffff}, {0x000003fffff00000, 0xfffc000000fffffe},
    {0xffe003ff800ffe00, 0x0003ffe000fff001}, {0xf81f03e07c0f81f0, 0xfe03f81fc0fc0fc1},
    {0xffffffffffffffff, 0xffffffffffffffff}, {0xffffffffffffffff, 0xffffffffffffffff},
    {0xffffffffffffffff, 0x0001ffffffffffff}, {0xffffffffffffffff, 0xfffe000000000fff},
    {0x0003ffffffffffff, 0xfffe0000fffff000}, {0xfffc00001fffffff, 0x01fe01ff007ff000},
};

TEST(SharedRepeat, TheProvenJointCoverIsTheSameAtEveryTimeLimitUnderLoad) {
    std::vector<BooleanFunction> outputs;
    for (const auto& words : ROM_OUTPUTS) {
        BooleanFunction f{7, {}, {}};
        for (int m = 0; m < 128; ++m) {
            if (((words[m / 64] >> (m % 64)) & 1) != 0) f.on.set(m);
        }
        outputs.push_back(f);
    }
    const CpuHog hog;
    std::vector<SharedCover> answers;
    for (const auto limit : {std::chrono::seconds(3), std::chrono::seconds(30), std::chrono::seconds(7200)}) {
        answers.push_back(minimizeShared(outputs, Clock::now() + limit));
        ASSERT_TRUE(answers.back().proven) << "limit " << limit.count() << " s";
    }
    for (const SharedCover& answer : answers) {
        ASSERT_EQ(answer.terms.size(), answers[0].terms.size());
        for (std::size_t k = 0; k < answer.terms.size(); ++k) {
            EXPECT_EQ(answer.terms[k].cube.mask, answers[0].terms[k].cube.mask) << "term " << k;
            EXPECT_EQ(answer.terms[k].cube.value, answers[0].terms[k].cube.value) << "term " << k;
            EXPECT_EQ(answer.terms[k].outputs, answers[0].terms[k].outputs) << "term " << k;
        }
    }
}

}  // namespace
}  // namespace kmap
