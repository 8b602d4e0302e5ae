// The rectangles of a term on the map, from the Gray-code labels alone: runs
// of lines with wrap-around, the rectangles of a cube against the cells the
// map itself covers for the same term, and the pieces of a wrapping rectangle.
#include "picture/map_rectangles.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "batch/map_function.h"
#include "map/map_geometry.h"
#include "map/terms.h"
#include "picture/cover_text.h"
#include "session/settings.h"
#include "tests/support/cover_cases.h"
#include "tests/support/map_cells.h"

namespace kmap {
namespace {

std::vector<bool> lines(const std::string& pattern) {
    std::vector<bool> out;
    for (const char ch : pattern) out.push_back(ch == '#');
    return out;
}

TEST(LineRuns, JoinTheRunsThroughTheLastAndTheFirstLine) {
    const struct {
        const char* pattern;
        std::vector<LineRun> runs;
    } cases[] = {
        {"....", {}},
        {"####", {{0, 4}}},
        {".##.", {{1, 2}}},
        {"#..#", {{3, 2}}},
        {"#...", {{0, 1}}},
        {"...#", {{3, 1}}},
        {".##..##.", {{1, 2}, {5, 2}}},
        {"##....##", {{6, 4}}},
        {"#.#.#.#.", {{0, 1}, {2, 1}, {4, 1}, {6, 1}}},
        {"##.##.##", {{3, 2}, {6, 4}}},
        {"#", {{0, 1}}},
    };
    for (const auto& c : cases) EXPECT_EQ(lineRuns(lines(c.pattern)), c.runs) << c.pattern;
}

MapGeometry fixedMap(int variables) {
    return computeMapGeometry(Settings{1, static_cast<float>(variables), 1}, "");
}

// The cube of a product term over the map's variables, e.g. "Ab" on a map of A to D.
Cube cubeOf(const MapGeometry& geometry, const std::string& term) {
    Cube cube;
    for (const char ch : term) {
        const char upper = ch >= 'a' ? static_cast<char>(ch - 'a' + 'A') : ch;
        for (int slot = 0; slot < geometry.variableCount; ++slot) {
            if (geometry.letters[slot][0] != upper) continue;
            cube.mask |= static_cast<std::uint16_t>(1U << slot);
            if (ch == upper) cube.value |= static_cast<std::uint16_t>(1U << slot);
        }
    }
    return cube;
}

CellSet rectangleCells(const MapGeometry& map, const std::vector<MapRectangle>& rectangles) {
    CellSet cells;
    for (const auto& rectangle : rectangles) {
        for (int r = 0; r < map.rowCount; ++r) {
            for (int c = 0; c < map.columnCount; ++c) {
                if (containsCell(map, rectangle, r, c)) cells.set(cellIndex(r, c));
            }
        }
    }
    return cells;
}

TEST(CubeRectangles, OfTheTextbookGroupsOfAFourByFourMap) {
    // Columns: A is a A A a, C is c c C C; rows: B is b B B b, D is d d D D.
    const MapGeometry map = fixedMap(4);
    const struct {
        const char* term;
        std::vector<MapRectangle> rectangles;  // rows, then columns
    } cases[] = {
        {"bd", {{{0, 1}, {0, 4}}}},    // the top row
        {"ac", {{{0, 4}, {0, 1}}}},    // the left column
        {"ab", {{{3, 2}, {3, 2}}}},    // the four corners
        {"aB", {{{1, 2}, {3, 2}}}},    // wraps from the right edge to the left
        {"bC", {{{3, 2}, {2, 2}}}},    // wraps from the bottom to the top
        {"cd", {{{0, 2}, {0, 2}}}},    // a square
        {"A", {{{0, 4}, {1, 2}}}},     // the middle columns
        {"", {{{0, 4}, {0, 4}}}},      // everything
        {"ABCD", {{{2, 1}, {2, 1}}}},  // one cell
    };
    for (const auto& c : cases) {
        const auto rectangles = cubeRectangles(map, cubeOf(map, c.term));
        EXPECT_EQ(rectangles, c.rectangles) << c.term;
        const CellSet expected = *c.term == '\0' ? test::allCells(map) : coveredCells(map, c.term);
        EXPECT_TRUE(rectangleCells(map, rectangles) == expected) << c.term;
    }
}

TEST(CubeRectangles, SplitWhereTheGrayOrderParts) {
    // Eight columns (A, C, E): A is a A A a a A A a, so A takes two runs.
    const MapGeometry map = fixedMap(6);
    EXPECT_EQ(cubeRectangles(map, cubeOf(map, "A")),
              (std::vector<MapRectangle>{{{0, 8}, {1, 2}}, {{0, 8}, {5, 2}}}));
    // a on the columns and b on the rows: two column runs (one wrapping) by two row runs.
    EXPECT_EQ(cubeRectangles(map, cubeOf(map, "ab")).size(), 4U);
}

// Every term over the map's variables: its rectangles hold exactly the cells
// the map covers for it, and no two of them share a cell.
TEST(CubeRectangles, HoldTheCellsOfTheTermOnEveryMapSize) {
    std::mt19937 random(16);
    for (int variables = 1; variables <= 11; ++variables) {
        const MapGeometry map = fixedMap(variables);
        for (int trial = 0; trial < 200; ++trial) {
            std::string term;
            for (int v = 0; v < variables; ++v) {
                const auto choice = random() % 3;
                if (choice == 1) term += static_cast<char>('A' + v);
                if (choice == 2) term += static_cast<char>('a' + v);
            }
            if (term.empty()) continue;  // no literal: the whole map, as the test above shows
            const auto rectangles = cubeRectangles(map, cubeOf(map, term));
            std::size_t cellCount = 0;
            for (const auto& rectangle : rectangles) {
                cellCount += static_cast<std::size_t>(rectangle.rows.count * rectangle.columns.count);
            }
            const CellSet cells = rectangleCells(map, rectangles);
            ASSERT_TRUE(cells == coveredCells(map, term)) << term << " on " << variables << " variables";
            ASSERT_EQ(cellCount, cells.count()) << term;
        }
    }
}

// A grid larger than its variables: the digits without a variable leave the term whole.
TEST(CubeRectangles, IgnoreTheDigitsThatCarryNoVariable) {
    const MapGeometry map = computeMapGeometry(Settings{1, 4, 0}, "aB");  // letters A, B on a 4x4 grid
    ASSERT_EQ(map.variableCount, 2);
    const auto rectangles = cubeRectangles(map, cubeOf(map, "aB"));
    EXPECT_TRUE(rectangleCells(map, rectangles) == coveredCells(map, "aB"));
    // a: columns 3 and 0 (the second column digit is free); B: rows 1 and 2.
    EXPECT_EQ(rectangles, (std::vector<MapRectangle>{{{1, 2}, {3, 2}}}));
}

TEST(RectanglePieces, EndOpenAtTheEdgesARectangleWrapsAround) {
    const MapGeometry map = fixedMap(4);
    const struct {
        MapRectangle rectangle;
        std::vector<RectanglePiece> pieces;
    } cases[] = {
        {{{1, 2}, {0, 1}}, {{1, 0, 2, 1, false, false, false, false}}},
        {{{1, 2}, {3, 2}},
         {{1, 3, 2, 1, false, false, false, true}, {1, 0, 2, 1, false, false, true, false}}},
        {{{3, 2}, {0, 4}},
         {{3, 0, 1, 4, false, true, false, false}, {0, 0, 1, 4, true, false, false, false}}},
        {{{3, 2}, {3, 2}},
         {{3, 3, 1, 1, false, true, false, true},
          {3, 0, 1, 1, false, true, true, false},
          {0, 3, 1, 1, true, false, false, true},
          {0, 0, 1, 1, true, false, true, false}}},
    };
    for (const auto& c : cases) {
        const auto pieces = rectanglePieces(map, c.rectangle);
        ASSERT_EQ(pieces.size(), c.pieces.size());
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            const RectanglePiece& got = pieces[i];
            const RectanglePiece& want = c.pieces[i];
            EXPECT_EQ(std::tie(got.row, got.column, got.rowCount, got.columnCount, got.openTop,
                               got.openBottom, got.openLeft, got.openRight),
                      std::tie(want.row, want.column, want.rowCount, want.columnCount, want.openTop,
                               want.openBottom, want.openLeft, want.openRight))
                << "piece " << i;
        }
    }
}

}  // namespace
}  // namespace kmap
