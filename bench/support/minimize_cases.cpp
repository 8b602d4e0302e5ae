// Case generation for the minimiser benchmark. Each set has its own seed, so
// adding cases to one leaves the others as they were.
#include "bench/support/minimize_cases.h"

#include <algorithm>
#include <bit>
#include <numeric>
#include <random>

#include "tests/support/random_function.h"

namespace kmap::bench {

namespace {

constexpr unsigned TYPED_SEED = 2026;
constexpr unsigned DENSE_SEED = 2027;
constexpr unsigned CLASSIC_SEED = 2028;
constexpr unsigned SYMMETRIC_SEED = 2029;
constexpr int SYMMETRIC_COUNT = 350;
constexpr int SYMMETRIC_VARIABLES = 7;
constexpr int TYPED_COUNT = 300;
constexpr int DENSE_COUNT = 100;
constexpr int MAX_TERMS = 12;
constexpr int MAX_LITERALS = 6;
constexpr int TYPED_WIDTHS[] = {4, 6, 8, 11};

// One product term of 1 to 6 literals on distinct variables below n.
Cube randomCube(std::mt19937& random, int n) {
    std::vector<int> variables(static_cast<std::size_t>(n));
    std::iota(variables.begin(), variables.end(), 0);
    std::shuffle(variables.begin(), variables.end(), random);
    const int literals = std::uniform_int_distribution<int>(1, std::min(MAX_LITERALS, n))(random);
    Cube cube;
    for (int k = 0; k < literals; ++k) {
        cube.mask |= std::uint16_t(1 << variables[k]);
        if (random() & 1) cube.value |= std::uint16_t(1 << variables[k]);
    }
    return cube;
}

std::string termText(const Cube& cube) {
    std::string text;
    for (int i = 0; i < MAX_INPUTS; ++i) {
        if (cube.mask & (1 << i)) text += static_cast<char>(((cube.value >> i) & 1 ? 'A' : 'a') + i);
    }
    return text;
}

MinimizeCase typedCase(std::mt19937& random, int n, int index) {
    MinimizeCase c{"typed " + std::to_string(index), {n, {}, {}}, ""};
    const int terms = std::uniform_int_distribution<int>(1, MAX_TERMS)(random);
    for (int t = 0; t < terms; ++t) {
        const Cube cube = randomCube(random, n);
        if (t > 0) c.expression += " + ";
        c.expression += termText(cube);
        for (int m = 0; m < (1 << n); ++m) {
            if ((m & cube.mask) == cube.value) c.function.on.set(m);
        }
    }
    return c;
}

BooleanFunction threshold(int atLeast) {
    BooleanFunction f{MAX_INPUTS, {}, {}};
    for (int m = 0; m < TRUTH_TABLE_SIZE; ++m) {
        if (std::popcount(static_cast<unsigned>(m)) >= atLeast) f.on.set(m);
    }
    return f;
}

}  // namespace

std::vector<MinimizeCase> typedCases() {
    std::mt19937 random(TYPED_SEED);
    std::vector<MinimizeCase> cases;
    for (int i = 0; i < TYPED_COUNT; ++i) cases.push_back(typedCase(random, TYPED_WIDTHS[i % 4], i));
    return cases;
}

std::vector<MinimizeCase> denseCases() {
    std::mt19937 random(DENSE_SEED);
    std::vector<MinimizeCase> cases;
    for (int i = 0; i < DENSE_COUNT; ++i) {
        const int n = 8 + i % 4;
        const int onPercent = 10 + 10 * ((i / 4) % 9);
        cases.push_back({std::to_string(n) + " variables " + std::to_string(onPercent) + "%",
                         test::randomFunction(random, n, onPercent, 0), ""});
    }
    return cases;
}

std::vector<MinimizeCase> classicCases() {
    std::mt19937 random(CLASSIC_SEED);
    std::vector<MinimizeCase> cases;
    BooleanFunction parity{MAX_INPUTS, {}, {}};
    for (int m = 0; m < TRUTH_TABLE_SIZE; ++m) {
        if (std::popcount(static_cast<unsigned>(m)) % 2 == 1) parity.on.set(m);
    }
    cases.push_back({"parity of 11", parity, ""});
    cases.push_back({"majority of 11", threshold(6), ""});
    for (int k : {2, 3, 4, 8, 9, 10})
        cases.push_back({"at least " + std::to_string(k) + " of 11", threshold(k), ""});
    BooleanFunction bounded = threshold(4);
    for (int m = 0; m < TRUTH_TABLE_SIZE; ++m) {
        if (std::popcount(static_cast<unsigned>(m)) >= 8) bounded.dontCare.set(m);
    }
    cases.push_back({"4 to 7 of 11, more don't care", bounded, ""});
    cases.push_back({"9 variables 30% ON 40% don't care", test::randomFunction(random, 9, 30, 40), ""});
    cases.push_back({"10 variables 20% ON 30% don't care", test::randomFunction(random, 10, 20, 30), ""});
    cases.push_back({"11 variables 10% ON 50% don't care", test::randomFunction(random, 11, 10, 50), ""});
    return cases;
}

std::vector<std::string> typedLines(int count) {
    std::mt19937 random(TYPED_SEED);
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) lines.push_back(typedCase(random, MAX_INPUTS, i).expression);
    return lines;
}

std::vector<MinimizeCase> symmetricCases() {
    std::mt19937 random(SYMMETRIC_SEED);
    std::vector<MinimizeCase> cases;
    constexpr int cells = 1 << SYMMETRIC_VARIABLES;
    for (int i = 0; i < SYMMETRIC_COUNT; ++i) {
        // The ON counts of ones: a random nonempty proper subset of 0 to 7.
        unsigned counts = 0;
        while (counts == 0 || counts == (1U << (SYMMETRIC_VARIABLES + 1)) - 1)
            counts = random() & ((1U << (SYMMETRIC_VARIABLES + 1)) - 1);
        std::vector<int> variables(SYMMETRIC_VARIABLES);
        std::iota(variables.begin(), variables.end(), 0);
        std::shuffle(variables.begin(), variables.end(), random);
        unsigned flipped = 0;
        const int complemented = std::uniform_int_distribution<int>(0, 3)(random);
        for (int k = 0; k < complemented; ++k) flipped |= 1U << variables[k];
        const int dcPercent = std::uniform_int_distribution<int>(5, 15)(random);
        MinimizeCase c{"symmetric " + std::to_string(i), {SYMMETRIC_VARIABLES, {}, {}}, ""};
        std::uniform_int_distribution<int> percent(0, 99);
        for (int m = 0; m < cells; ++m) {
            if (percent(random) < dcPercent) {
                c.function.dontCare.set(m);
            } else if (((counts >> std::popcount(static_cast<unsigned>(m) ^ flipped)) & 1) != 0) {
                c.function.on.set(m);
            }
        }
        cases.push_back(c);
    }
    return cases;
}

}  // namespace kmap::bench
