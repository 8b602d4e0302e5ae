// --explain against the test's own enumeration: the prime implicants that
// cover an ON minterm (every cube inside ON and don't-care that no cube of
// one literal fewer is, and that holds an ON minterm), in the printed order,
// and the essential ones with the lowest ON minterm only each covers; on
// every function of 3 and 4 variables and on random ones with don't-cares
// up to 6; with --pos the same of the complement. The counts of the
// reductions add up, and with no cyclic core the primes they took cover.
// The JSON keys, and the cap of the lists.
#include "batch/explain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <nlohmann/json.hpp>
#include <random>
#include <vector>

#include "batch/map_function.h"
#include "batch/pipeline.h"
#include "tests/support/random_function.h"

namespace kmap {
namespace {

std::chrono::steady_clock::time_point farDeadline() {
    return std::chrono::steady_clock::now() + std::chrono::hours(1);
}

// Bit m of the mask: minterm m (variable i in bit i).
using Cells = std::uint64_t;

Cells cellsOf(const Cube& cube, int n) {
    Cells cells = 0;
    for (int m = 0; m < (1 << n); ++m) {
        if ((m & cube.mask) == cube.value) cells |= Cells{1} << m;
    }
    return cells;
}

// The textbook number of minterm m: variable 0 the most significant bit.
unsigned textbookOf(unsigned m, int n) {
    unsigned index = 0;
    for (int i = 0; i < n; ++i) {
        if (((m >> i) & 1U) != 0) index |= 1U << (n - 1 - i);
    }
    return index;
}

struct WantedPrime {
    Cube cube;
    bool essential;
    unsigned only;
};

// Every prime of `allowed` holding a minterm of `on`, by trying every cube.
std::vector<WantedPrime> wantedPrimes(Cells on, Cells allowed, int n) {
    std::vector<WantedPrime> primes;
    for (unsigned mask = 0; mask < (1U << n); ++mask) {
        for (unsigned value = mask;; value = (value - 1) & mask) {
            const Cube cube{static_cast<std::uint16_t>(mask), static_cast<std::uint16_t>(value)};
            const Cells cells = cellsOf(cube, n);
            bool prime = (cells & ~allowed) == 0 && (cells & on) != 0;
            for (unsigned bits = mask; bits != 0 && prime; bits &= bits - 1) {
                const unsigned drop = bits & (~bits + 1);
                const Cube wider{static_cast<std::uint16_t>(mask & ~drop),
                                 static_cast<std::uint16_t>(value & ~drop)};
                prime = (cellsOf(wider, n) & ~allowed) != 0;
            }
            if (prime) primes.push_back({cube, false, 0});
            if (value == 0) break;
        }
    }
    // Essential: the only prime of some ON minterm; its lowest such, in the textbook numbering.
    for (WantedPrime& prime : primes) {
        unsigned lowest = ~0U;
        const Cells mine = cellsOf(prime.cube, n) & on;
        for (int m = 0; m < (1 << n); ++m) {
            if (((mine >> m) & 1) == 0) continue;
            int holders = 0;
            for (const WantedPrime& other : primes)
                holders += ((cellsOf(other.cube, n) >> m) & 1) != 0 ? 1 : 0;
            if (holders == 1) lowest = std::min(lowest, textbookOf(static_cast<unsigned>(m), n));
        }
        prime.essential = lowest != ~0U;
        prime.only = prime.essential ? lowest : 0;
    }
    return primes;
}

VariableLetters firstLetters() {
    VariableLetters letters{};
    for (int i = 0; i < MAX_INPUTS; ++i) letters[i] = static_cast<char>('A' + i);
    return letters;
}

// Checks the explanation of the sum of products of the function whose ON
// set is `on` and whose ON and don't-care is `allowed`.
void expectExplained(const Explanation& got, Cells on, Cells allowed, int n, bool productOfSums) {
    const VariableLetters letters = firstLetters();
    std::vector<WantedPrime> want = wantedPrimes(on, allowed, n);
    std::sort(want.begin(), want.end(), [&](const WantedPrime& a, const WantedPrime& b) {
        return printKey(a.cube, letters, productOfSums) < printKey(b.cube, letters, productOfSums);
    });
    ASSERT_EQ(got.primes.size(), want.size());
    int essentials = 0;
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got.primes[i].cube.mask, want[i].cube.mask) << i;
        EXPECT_EQ(got.primes[i].cube.value, want[i].cube.value) << i;
        EXPECT_EQ(got.primes[i].essential, want[i].essential) << i;
        if (want[i].essential) {
            EXPECT_EQ(got.primes[i].onlyMinterm, want[i].only) << i;
            EXPECT_TRUE(got.primes[i].taken) << i;
        }
        essentials += want[i].essential ? 1 : 0;
    }
    EXPECT_EQ(got.essentials, essentials);
    EXPECT_EQ(got.onMinterms, std::popcount(on));
    if (want.empty()) return;
    // Every essential prime is taken; the minterms and primes add up.
    EXPECT_TRUE(got.reductionsFinished);
    EXPECT_GE(got.taken, essentials);
    EXPECT_GE(got.mintermsDominated, 0);
    EXPECT_GE(got.primesDominated, 0);
    EXPECT_LE(got.mintermsDominated + got.coreMinterms, got.onMinterms);
    EXPECT_EQ(got.taken + got.primesDominated + got.corePrimes, static_cast<int>(want.size()));
    EXPECT_EQ(got.coreMinterms == 0, got.corePrimes == 0);
    // A core has no minterm of one prime left, so it has two primes at least.
    if (got.coreMinterms > 0) {
        EXPECT_GE(got.corePrimes, 2);
    }
    int taken = 0;
    Cells covered = 0;
    for (const ExplainedPrime& prime : got.primes) {
        if (!prime.taken) continue;
        ++taken;
        covered |= cellsOf(prime.cube, n);
    }
    EXPECT_EQ(taken, got.taken);
    // With no core left, what the reductions took covers every ON minterm
    // (a dominated minterm is covered with the one that dominates it).
    if (got.coreMinterms == 0) {
        EXPECT_EQ(on & ~covered, 0U);
    }
}

BooleanFunction functionOf(Cells on, Cells dontCare, int n) {
    BooleanFunction f{n, {}, {}};
    for (int m = 0; m < (1 << n); ++m) {
        if (((dontCare >> m) & 1) != 0) {
            f.dontCare.set(m);
        } else if (((on >> m) & 1) != 0) {
            f.on.set(m);
        }
    }
    return f;
}

TEST(Explain, EveryFunctionOfThreeAndFourVariables) {
    const VariableLetters letters = firstLetters();
    for (const int n : {3, 4}) {
        const Cells all = (Cells{1} << (1 << n)) - 1;
        for (Cells on = 0; on <= all; ++on) {
            const BooleanFunction f = functionOf(on, 0, n);
            expectExplained(explainMinimization(f, false, letters, farDeadline()), on, on, n, false);
            if (HasFailure()) {
                FAIL() << "n " << n << " on " << on;
            }
        }
    }
}

TEST(Explain, RandomFunctionsWithDontCaresUpToSixVariablesAndTheirProducts) {
    const VariableLetters letters = firstLetters();
    std::mt19937 random(29);
    int cores = 0;
    for (int trial = 0; trial < 600; ++trial) {
        const int n = 2 + trial % 5;
        const BooleanFunction f = test::randomFunction(random, n, 40, trial % 3 == 0 ? 0 : 20);
        const Cells all = n == 6 ? ~Cells{0} : (Cells{1} << (1 << n)) - 1;
        const Cells on = f.on.to_ullong() & ~f.dontCare.to_ullong();
        const Cells dontCare = f.dontCare.to_ullong();
        const Explanation sum = explainMinimization(f, false, letters, farDeadline());
        expectExplained(sum, on, on | dontCare, n, false);
        cores += sum.coreMinterms > 0 ? 1 : 0;
        // The product's primes are the prime implicates: the complement's prime implicants.
        const Cells off = all & ~on & ~dontCare;
        expectExplained(explainMinimization(f, true, letters, farDeadline()), off, off | dontCare, n, true);
        if (HasFailure()) FAIL() << "trial " << trial;
    }
    EXPECT_GT(cores, 10);  // the functions do leave cyclic cores
}

TEST(Explain, TheCyclicCoreOfTheClassicFunction) {
    // Σm(0, 1, 5, 7, 8, 10, 14, 15): eight primes of three literals in one
    // cycle, no essential one, nothing to reduce.
    BooleanFunction f{4, {}, {}};
    for (const unsigned index : {0U, 1U, 5U, 7U, 8U, 10U, 14U, 15U}) f.on.set(textbookMinterm(index, 4));
    const Explanation e = explainMinimization(f, false, firstLetters(), farDeadline());
    EXPECT_EQ(e.primes.size(), 8U);
    EXPECT_EQ(e.essentials, 0);
    EXPECT_EQ(e.taken, 0);
    EXPECT_EQ(e.coreMinterms, 8);
    EXPECT_EQ(e.corePrimes, 8);
}

// The JSON keys the steps add, after the answer's own.
TEST(ExplainJson, PrimesAllAndCheckAfterTheAnswersKeys) {
    BatchOptions options;
    options.action = BatchAction::Minimize;
    options.format = OutputFormat::Json;
    options.settings.gridSize = 4;
    options.explain = true;
    options.all = true;
    options.check = "b + CD + aD";
    options.dontCare = {"abcd + abCd + aBcD"};
    BatchPipeline pipeline(options, WriterContext{});
    const PipelineOutput output =
        pipeline.answerText("abcD + abCD + aBCD + Abcd + AbcD + AbCd + AbCD + ABCD", 0);
    ASSERT_EQ(output.error, "");
    const nlohmann::json json = nlohmann::json::parse(output.text);
    const nlohmann::json primes = nlohmann::json::parse(R"([
        {"term": "b", "minterms": [0, 1, 2, 3, 8, 9, 10, 11], "essential": true},
        {"term": "aD", "minterms": [1, 3, 5, 7], "essential": false},
        {"term": "CD", "minterms": [3, 7, 11, 15], "essential": true}])");
    EXPECT_EQ(json["primes"], primes);
    EXPECT_EQ(json["primes_omitted"], 0);
    EXPECT_EQ(json["essential_count"], 2);
    EXPECT_EQ(json["reductions"]["taken"], 2);
    EXPECT_EQ(json["reductions"]["core_minterms"], 0);
    EXPECT_EQ(json["all"], nlohmann::json::parse(R"(["b + CD"])"));
    EXPECT_EQ(json["all_count"], 1);
    EXPECT_EQ(json["check"]["equal"], true);
    EXPECT_EQ(json["check"]["minimal"], false);
    EXPECT_EQ(json["check"]["redundant"], nlohmann::json::parse(R"(["aD"])"));
    EXPECT_EQ(output.checkStatus, 3);
    // The answer's keys stand first, as without the steps.
    EXPECT_EQ(output.text.rfind(R"({"variables":["A","B","C","D"],"form":"sum","expression":"b + CD",)", 0),
              0U);
}

TEST(ExplainText, TheListsStopAtTwoHundredPrimes) {
    // The 8-variable parity has 128 primes, all essential; with 9, 256.
    BatchOptions options;
    options.action = BatchAction::Minimize;
    options.settings.gridSize = 9;
    options.source = SourceKind::Formula;
    options.explain = true;
    BatchPipeline pipeline(options, WriterContext{});
    const std::string text = pipeline.answerText("A^B^C^D^E^F^G^H^I", 0).text;
    EXPECT_NE(text.find("prime implicants that cover an ON minterm (256), each with its minterms"),
              std::string::npos);
    EXPECT_NE(text.find("\n  and 56 more\nessential (256), each"), std::string::npos);
    EXPECT_NE(text.find("\n  and 56 more\nreductions: took the 256 essential primes;"), std::string::npos);
}

TEST(ExplainText, TheTermsColumnAsWideAsTheWidestTermShows) {
    // An overline is a character of two bytes that takes no column: the
    // minterms still stand in one column.
    BatchOptions options;
    options.action = BatchAction::Minimize;
    options.settings.gridSize = 3;
    options.explain = true;
    options.naming.notation = Notation::Overbar;
    BatchPipeline pipeline(options, WriterContext{});
    const std::string bar = "\xCC\x85";
    const std::string text = pipeline.answerText("ab + BC", 0).text;
    EXPECT_EQ(text.substr(0, text.find("essential")),
              "prime implicants that cover an ON minterm (3), each with its minterms (ON and don't-care):\n"
              "  A" +
                  bar + "B" + bar +
                  "  0, 1\n"
                  "  A" +
                  bar +
                  "C  1, 3\n"
                  "  BC  3, 7\n");
}

}  // namespace
}  // namespace kmap
