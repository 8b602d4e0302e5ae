// The cells a whole expression covers, computed without a console, against
// what the plotter paints on the scripted console for the same expression.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>

#include "map/map_geometry.h"
#include "map/terms.h"
#include "tests/support/map_cells.h"
#include "tests/support/map_test_support.h"

namespace kmap {
namespace {

using test::fixedAt;
using test::MapRun;
using test::scanned;

// The grid cells that hold the block on the screen, as a cell set.
CellSet paintedSet(const MapRun& run) {
    const MapGeometry& geometry = run.geometry;
    CellSet cells;
    for (int r = 0; r < geometry.rowCount; ++r) {
        for (int c = 0; c < geometry.columnCount; ++c) {
            const ScreenPosition at = cellPosition(geometry, r, c);
            if (run.screen().cell(at.row, at.column).code == static_cast<std::uint8_t>(glyph::FULL_BLOCK))
                cells.set(cellIndex(r, c));
        }
    }
    return cells;
}

struct CoverCase {
    const char* expression;
    Settings settings;
    std::size_t covered;  // counted by hand from the terms
};

TEST(CoveredCells, AgreeWithWhatThePlotterPaints) {
    const CoverCase cases[] = {
        {"Ab + cD", fixedAt(4), 7},
        {"ABC + b", scanned(6), 40},
        {"dB + a", scanned(0), 5},
        {"ABcDefgHIjK + a", fixedAt(11), 1025},
        {"k + Ab", scanned(11), 1280},
        {"aBc", scanned(4, 0), 2},
        {"ABCDEF + abcdef", fixedAt(6), 2},
        {"ab + C", scanned(3.5f), 5},
        {"ABCD", fixedAt(2), 1},
        {"AB", fixedAt(0), 0},                   // no map variable at all
        {"AE + EA + E", fixedAt(4), 8},          // letters outside the map
        {"A[b", fixedAt(4), 4},                  // codes 91 to 96 match no letter
        {"Ab+aB+Aa", fixedAt(4), 8},             // a contradictory term
        {"Ab + bA + aA + BbA", fixedAt(6), 16},  // contradictions, and a term met twice
        {"+AB", fixedAt(4), 4},                  // empty terms
        {"AB+", fixedAt(4), 4},
        {"A++B", fixedAt(4), 12},
        {"   +  + ", fixedAt(4), 0},
        {"ABA + bb", fixedAt(4), 12},  // repeated literals count once
        // Left uncovered: (3/4)^5 of the half that k leaves, 243 of 2048.
        {"ab + cd + ef + gh + ij + k", fixedAt(11), 2048 - 243},
    };
    for (const CoverCase& c : cases) {
        SCOPED_TRACE(c.expression);
        MapRun run(c.expression, c.settings);
        ASSERT_EQ(run.draw(), MapOutcome::Completed);
        const MapGeometry geometry = computeMapGeometry(c.settings, c.expression);
        EXPECT_EQ(geometry.rowCount, run.geometry.rowCount);
        EXPECT_EQ(geometry.columnCount, run.geometry.columnCount);
        const CellSet painted = paintedSet(run);
        const CellSet covered = coveredCells(geometry, c.expression);
        EXPECT_EQ(covered, painted);
        EXPECT_EQ(covered.count(), c.covered);
    }
}

// The worked example, cell by cell: Ab covers (0,1) (0,2) (3,1) (3,2) and cD
// covers (2,0) (2,1) (3,0) (3,1).
TEST(CoveredCells, WorkedExampleCellByCell) {
    const CellSet covered = coveredCells(computeMapGeometry(fixedAt(4), "Ab + cD"), "Ab + cD");
    CellSet expected;
    for (const auto& [r, c] : {std::pair{0, 1}, {0, 2}, {3, 1}, {3, 2}, {2, 0}, {2, 1}, {3, 0}}) {
        expected.set(cellIndex(r, c));
    }
    EXPECT_EQ(covered, expected);
}

}  // namespace
}  // namespace kmap
