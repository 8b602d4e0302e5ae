// The function of an expression built straight from its terms' cubes
// against the one read from the cells its terms cover on the map, and the
// minterms of one cube against a check of every minterm.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "batch/expression_check.h"
#include "batch/map_function.h"
#include "batch/source_table.h"
#include "map/map_geometry.h"
#include "map/terms.h"
#include "tests/support/map_cells.h"
#include "tests/support/map_test_support.h"

namespace kmap {
namespace {

using test::fixedAt;
using test::scanned;

// The cells of a checked and normalised expression (or of the constant 0 or 1).
CellSet cellsOf(const MapGeometry& geometry, std::string_view expression) {
    const auto constant = expressionConstant(expression);
    if (!constant) return coveredCells(geometry, expression);
    CellSet cells;
    if (!*constant) return cells;
    for (int r = 0; r < geometry.rowCount; ++r) {
        for (int c = 0; c < geometry.columnCount; ++c) cells.set(cellIndex(r, c));
    }
    return cells;
}

// The function as the map's cells give it.
BooleanFunction functionFromCells(const MapGeometry& geometry, std::string_view expression,
                                  const std::vector<std::string>& dontCare) {
    CellSet free;
    for (const std::string& d : dontCare) free |= cellsOf(geometry, d);
    return mapFunction(geometry, cellsOf(geometry, expression), free);
}

struct TermsCase {
    const char* expression;
    Settings settings;
    std::vector<std::string> dontCare;
};

TEST(TermsFunction, EqualsTheFunctionOfTheCoveredCells) {
    const TermsCase cases[] = {
        {"A", scanned(0), {}},
        {"a", fixedAt(1), {}},
        {"Ab + cD", fixedAt(4), {}},
        {"Ab + cD", fixedAt(4, 0), {"AB"}},
        {"ABC + b", scanned(6), {}},  // a grid larger than its variables
        {"ab + C", scanned(3.5f), {"c"}},
        {"dB + a", scanned(0), {"D + A"}},
        {"ABCD", fixedAt(2), {}},                  // letters outside the map
        {"AE + EA + E", fixedAt(4), {"E", "Ae"}},  // terms of outside letters only
        {"AB", fixedAt(0), {}},                    // no map variable at all
        {"Ab+aB+Aa", fixedAt(4), {"aA"}},          // contradictory terms
        {"+AB", fixedAt(4), {}},                   // empty terms
        {"A++B + ", fixedAt(4), {"  +  "}},
        {"   +  + ", fixedAt(4), {}},
        {"", scanned(0), {}},
        {"0", fixedAt(5), {"AB"}},
        {"1", fixedAt(5), {"aB"}},
        {"1", scanned(0), {}},
        {"AB", fixedAt(3), {"1"}},
        {"ABA + bb", fixedAt(4), {}},
        {"ABcDefgHIjK + a", fixedAt(11), {"A"}},
        {"k + Ab", scanned(11), {"K + b"}},
        {"ab + cd + ef + gh + ij + k", fixedAt(11), {"AbcDEfGhIJK", "abcdefghijk"}},
        {"GK + ge", fixedAt(7), {"kG"}},  // letters above the map's
        {"cAb + ebDHJ", scanned(0), {"j", "AbJ"}},
    };
    for (const TermsCase& c : cases) {
        SCOPED_TRACE(c.expression);
        BatchOptions options;
        options.action = BatchAction::Minimize;
        options.settings = c.settings;
        options.dontCare = c.dontCare;
        const MappedFunction mapped = makeSource(options)->read(c.expression).group.outputs.at(0);
        const BooleanFunction want = functionFromCells(mapped.geometry, c.expression, c.dontCare);
        EXPECT_EQ(mapped.function.variableCount, want.variableCount);
        EXPECT_EQ(mapped.function.on, want.on);
        EXPECT_EQ(mapped.function.dontCare, want.dontCare);
    }
}

// Random sums over 1 to 11 variables, with don't-cares of their own, on
// fixed and scanned letters: the same function, and one source kept from
// one expression to the next (its don't-cares worked out per map).
TEST(TermsFunction, EqualsTheFunctionOfTheCoveredCellsOnRandomSums) {
    std::mt19937 random(18);
    const auto sum = [&](int n) {
        std::string text;
        const int terms = static_cast<int>(random() % 6);
        for (int t = 0; t < terms; ++t) {
            if (t > 0) text += " + ";
            const int literals = 1 + static_cast<int>(random() % 5);
            for (int l = 0; l < literals; ++l) {
                const char letter = static_cast<char>('A' + random() % static_cast<unsigned>(n));
                text += random() % 2 == 0 ? letter : static_cast<char>(letter - 'A' + 'a');
            }
        }
        return text;
    };
    for (int n = 1; n <= MAX_VARIABLES; ++n) {
        for (const bool fixed : {true, false}) {
            BatchOptions options;
            options.action = BatchAction::Minimize;
            options.settings = fixed ? fixedAt(static_cast<float>(n)) : scanned(0);
            options.dontCare = {sum(n), sum(n)};
            const auto source = makeSource(options);
            for (int round = 0; round < 20; ++round) {
                const std::string expression = sum(n);
                SCOPED_TRACE(expression);
                const MappedFunction mapped = source->read(expression).group.outputs.at(0);
                const BooleanFunction want = functionFromCells(mapped.geometry, expression, options.dontCare);
                EXPECT_EQ(mapped.function.on, want.on);
                EXPECT_EQ(mapped.function.dontCare, want.dontCare);
            }
        }
    }
}

TEST(TermsFunction, CubeMintermsAreTheMintermsInsideTheCube) {
    std::mt19937 random(11);
    for (int n = 0; n <= MAX_INPUTS; ++n) {
        for (int round = 0; round < 30; ++round) {
            Cube cube;
            for (int i = 0; i < n; ++i) {
                const unsigned pick = random() % 3;  // free, true or false
                if (pick == 0) continue;
                cube.mask |= static_cast<std::uint16_t>(1U << i);
                if (pick == 1) cube.value |= static_cast<std::uint16_t>(1U << i);
            }
            TruthTable want;
            for (unsigned m = 0; m < (1U << n); ++m) want[m] = (m & cube.mask) == cube.value;
            EXPECT_EQ(cubeMinterms(cube, n), want)
                << n << " variables, mask " << cube.mask << " value " << cube.value;
        }
    }
}

}  // namespace
}  // namespace kmap
