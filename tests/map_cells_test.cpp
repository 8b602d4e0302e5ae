// The pure queries of the map: the axis of each slot, the label digits and
// letters, the minterm of a cell and the cell of a minterm.
#include "tests/support/map_cells.h"

#include <gtest/gtest.h>

#include <string>

#include "map/map_geometry.h"
#include "map/terms.h"
#include "session/settings.h"

namespace kmap {
namespace {

// Bit k of the reflected Gray code of line j, worked out here on its own.
bool grayBit(int line, int k) { return (((line ^ (line >> 1)) >> k) & 1) != 0; }

Settings fixedAt(float gridSize) { return {1, gridSize, 1}; }
Settings scanned(float gridSize) { return {1, gridSize, 0}; }

TEST(MapCells, SlotsAlternateBetweenTheAxes) {
    struct Case {
        int slot;
        MapAxis axis;
        int position;
    };
    const Case cases[] = {{0, MapAxis::Columns, 0}, {1, MapAxis::Rows, 0}, {2, MapAxis::Columns, 1},
                          {3, MapAxis::Rows, 1},    {9, MapAxis::Rows, 4}, {10, MapAxis::Columns, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        EXPECT_EQ(slotAxis(c.slot), c.axis);
        EXPECT_EQ(axisPosition(c.slot), c.position);
        EXPECT_EQ(axisSlot(c.axis, c.position), c.slot);
    }
}

// The letter labels of the README's map of four variables: "aAAa" and
// "ccCC" across, "bBBb" and "ddDD" down.
TEST(MapCells, LabelLettersOfTheFourVariableMap) {
    const MapGeometry geometry = computeMapGeometry(fixedAt(4), "Ab + cD");
    const std::pair<int, std::string> cases[] = {{0, "aAAa"}, {2, "ccCC"}, {1, "bBBb"}, {3, "ddDD"}};
    for (const auto& [slot, labels] : cases) {
        std::string shown;
        for (int line = 0; line < 4; ++line) shown += labelLetter(geometry, slot, line);
        EXPECT_EQ(shown, labels) << "slot " << slot;
    }
    EXPECT_EQ(axisVariableCount(geometry, MapAxis::Columns), 2);
    EXPECT_EQ(axisVariableCount(geometry, MapAxis::Rows), 2);
    EXPECT_EQ(axisLineCount(geometry, MapAxis::Columns), 4);
    EXPECT_EQ(labelDigit(2, 0), '1');
    EXPECT_EQ(labelDigit(2, 1), '1');
    EXPECT_EQ(labelDigit(3, 0), '0');
}

// Each map variable is true in a cell where the Gray code of the cell's line
// on its axis has a 1 at its position; the grid's extra digits carry none.
TEST(MapCells, CellMintermReadsEveryVariableFromItsLine) {
    const MapGeometry geometries[] = {computeMapGeometry(fixedAt(11), ""), computeMapGeometry(fixedAt(4), ""),
                                      computeMapGeometry(fixedAt(1), ""),
                                      computeMapGeometry(scanned(7), "cA + b")};
    for (const MapGeometry& geometry : geometries) {
        SCOPED_TRACE(geometry.variableCount);
        for (int r = 0; r < geometry.rowCount; ++r) {
            for (int c = 0; c < geometry.columnCount; ++c) {
                unsigned expected = 0;
                for (int slot = 0; slot < geometry.variableCount; ++slot) {
                    const int line = slot % 2 == 0 ? c : r;
                    if (grayBit(line, slot / 2)) expected |= 1U << slot;
                }
                ASSERT_EQ(cellMinterm(geometry, r, c), expected) << r << ", " << c;
            }
        }
    }
}

// On a grid sized to its variables every cell has its own minterm, and
// mintermCell finds the cell again.
TEST(MapCells, MintermCellIsTheInverseOfCellMinterm) {
    for (int n = 0; n <= MAX_VARIABLES; ++n) {
        SCOPED_TRACE(n);
        const MapGeometry geometry = computeMapGeometry(fixedAt(static_cast<float>(n)), "");
        for (int r = 0; r < geometry.rowCount; ++r) {
            for (int c = 0; c < geometry.columnCount; ++c) {
                const MapCell cell{r, c};
                ASSERT_EQ(mintermCell(geometry, cellMinterm(geometry, r, c)), cell);
            }
        }
    }
}

// On a grid larger than its variables a minterm lands on several cells;
// mintermCell gives the one whose extra Gray digits are 0.
TEST(MapCells, MintermCellOnALargerGridTakesTheLineWithTheOtherDigitsZero) {
    const MapGeometry geometry = computeMapGeometry(scanned(6), "ABC + b");
    ASSERT_EQ(geometry.variableCount, 3);
    ASSERT_EQ(geometry.rowCount, 8);
    ASSERT_EQ(geometry.columnCount, 8);
    for (unsigned m = 0; m < 8; ++m) {
        SCOPED_TRACE(m);
        const MapCell cell = mintermCell(geometry, m);
        EXPECT_EQ(cellMinterm(geometry, cell.row, cell.column), m);
        EXPECT_EQ(grayBit(cell.row, 1), false) << "row digits past B are 0";
        EXPECT_EQ(grayBit(cell.row, 2), false);
        EXPECT_EQ(grayBit(cell.column, 2), false) << "column digits past C are 0";
    }
    // A, C on the columns (positions 0 and 1), B on the rows: minterm 5 is A and C true, B false.
    EXPECT_EQ(mintermCell(geometry, 5), (MapCell{0, 2}));
    EXPECT_EQ(mintermLine(geometry, MapAxis::Rows, 2), 1);
}

// The cells a literal covers are those whose minterm holds it.
TEST(MapCells, CoveredCellsOfALiteralAreTheCellsWhoseMintermHoldsIt) {
    const MapGeometry geometry = computeMapGeometry(fixedAt(5), "");
    for (int slot = 0; slot < geometry.variableCount; ++slot) {
        const std::string upper(1, static_cast<char>('A' + slot));
        const std::string lower(1, static_cast<char>('a' + slot));
        const CellSet trueCells = coveredCells(geometry, upper);
        const CellSet falseCells = coveredCells(geometry, lower);
        for (int r = 0; r < geometry.rowCount; ++r) {
            for (int c = 0; c < geometry.columnCount; ++c) {
                const bool holds = ((cellMinterm(geometry, r, c) >> slot) & 1U) != 0;
                EXPECT_EQ(trueCells[cellIndex(r, c)], holds) << upper << " " << r << ", " << c;
                EXPECT_EQ(falseCells[cellIndex(r, c)], !holds) << lower << " " << r << ", " << c;
            }
        }
    }
}

}  // namespace
}  // namespace kmap
