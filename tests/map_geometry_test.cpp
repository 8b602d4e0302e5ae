#include <gtest/gtest.h>

#include <string>

#include "tests/support/map_test_support.h"

namespace kmap {
namespace {

using test::fixedAt;
using test::MapRun;
using test::scanned;

// The map variables' letters, slots 0 to variableCount - 1, as one string.
std::string mapLetters(const MapGeometry& geometry) {
    std::string out;
    for (int i = 0; i < geometry.variableCount; ++i) out += geometry.letters[i];
    return out;
}

// Every slot from variableCount to 10 holds the middle dot; slot 11 stays empty.
void expectDotsAfterLetters(const MapGeometry& geometry) {
    for (int i = geometry.variableCount; i < MAX_VARIABLES; ++i) {
        EXPECT_EQ(geometry.letters[i], std::string(1, glyph::MIDDLE_DOT)) << "slot " << i;
    }
    EXPECT_EQ(geometry.letters[MAX_VARIABLES], "");
}

struct SplitRow {
    int n, columnVariables, rowVariables, columnBits, rowBits, rows, columns, frameTop, frameLeft;
};

constexpr SplitRow SPLIT_TABLE[] = {
    {0, 0, 0, 0, 0, 1, 1, 5, 1},    {1, 1, 0, 1, 0, 1, 2, 6, 1},     {2, 1, 1, 1, 1, 2, 2, 6, 2},
    {3, 2, 1, 2, 1, 2, 4, 7, 2},    {4, 2, 2, 2, 2, 4, 4, 7, 3},     {5, 3, 2, 3, 2, 4, 8, 8, 3},
    {6, 3, 3, 3, 3, 8, 8, 8, 4},    {7, 4, 3, 4, 3, 8, 16, 9, 4},    {8, 4, 4, 4, 4, 16, 16, 9, 5},
    {9, 5, 4, 5, 4, 16, 32, 10, 5}, {10, 5, 5, 5, 5, 32, 32, 10, 6}, {11, 6, 5, 6, 5, 32, 64, 11, 6},
};

void expectSplit(const MapGeometry& g, const SplitRow& row) {
    EXPECT_EQ(g.variableCount, row.n);
    EXPECT_EQ(g.gridVariableCount, row.n);
    EXPECT_EQ(g.columnVariableCount, row.columnVariables);
    EXPECT_EQ(g.rowVariableCount, row.rowVariables);
    EXPECT_EQ(g.columnBits, row.columnBits);
    EXPECT_EQ(g.rowBits, row.rowBits);
    EXPECT_EQ(g.rowCount, row.rows);
    EXPECT_EQ(g.columnCount, row.columns);
    EXPECT_EQ(g.frameTop, row.frameTop);
    EXPECT_EQ(g.frameLeft, row.frameLeft);
}

TEST(MapGeometry, FixedSizeGivesTheFirstLettersAndTheSplitOfEachCount) {
    for (const SplitRow& row : SPLIT_TABLE) {
        SCOPED_TRACE(row.n);
        MapRun run("K + a", fixedAt(static_cast<float>(row.n)));
        run.computeGeometry();
        expectSplit(run.geometry, row);
        EXPECT_EQ(mapLetters(run.geometry), std::string("ABCDEFGHIJK").substr(0, row.n));
        expectDotsAfterLetters(run.geometry);
    }
}

TEST(MapGeometry, ScannedLettersOfEachCountGiveTheSameSplit) {
    const std::string order = "kJiHgFeDcBa";  // mixed case, reverse order
    for (const SplitRow& row : SPLIT_TABLE) {
        SCOPED_TRACE(row.n);
        // The letters twice, so repeats are seen; only "+" and blanks for none.
        const std::string letters = order.substr(0, row.n);
        MapRun run(row.n == 0 ? "+ +" : letters + " + " + letters, scanned(0));
        run.computeGeometry();
        expectSplit(run.geometry, row);
        EXPECT_EQ(mapLetters(run.geometry), std::string("KJIHGFEDCBA").substr(0, row.n));
    }
}

struct EdgeCase {
    const char* name;
    Settings settings;
    const char* expression;
    const char* letters;
    int variableCount, gridVariableCount, rows, columns, frameTop, frameLeft;
};

const EdgeCase EDGE_CASES[] = {
    {"default settings", Settings{}, "Ab + cD", "ABCDEFGHIJK", 11, 11, 32, 64, 11, 6},
    {"fixed four ignores the expression", fixedAt(4), "FG", "ABCD", 4, 4, 4, 4, 7, 3},
    {"first occurrence order", scanned(0), "dB + a", "DBA", 3, 3, 2, 4, 7, 2},
    {"grid size is a lower bound", scanned(6), "dB + a", "DBA", 3, 6, 8, 8, 7, 2},
    {"letters found win over a smaller size", scanned(2), "ABCD", "ABCD", 4, 4, 4, 4, 7, 3},
    {"repeated letters count once", scanned(0), "AbcA", "ABC", 3, 3, 2, 4, 7, 2},
    {"no letters, automatic size", scanned(0), "+ + ", "", 0, 0, 1, 1, 5, 1},
    {"no letters, size three", scanned(3), "+ + ", "", 0, 3, 2, 4, 5, 1},
    {"fractional fixed size counts its whole part", fixedAt(3.5F), "AbcD", "ABC", 3, 3, 2, 4, 7, 2},
    {"fractional lower bound counts its whole part", scanned(3.9F), "dB", "DB", 2, 3, 2, 4, 6, 2},
    {"fraction below one is automatic", scanned(0.5F), "dB", "DB", 2, 2, 2, 2, 6, 2},
    {"fixed flag other than one scans", Settings{1, 4, 0.5F}, "dB", "DB", 2, 4, 4, 4, 6, 2},
    {"fixed flag with size zero", fixedAt(0), "AB", "", 0, 0, 1, 1, 5, 1},
    {"letters past the eleventh ignored", scanned(0), "KJIHGFEDCBA + LmN", "KJIHGFEDCBA", 11, 11, 32, 64, 11,
     6},
};

TEST(MapGeometry, EdgeCases) {
    for (const EdgeCase& edge : EDGE_CASES) {
        SCOPED_TRACE(edge.name);
        MapRun run(edge.expression, edge.settings);
        run.computeGeometry();
        const MapGeometry& g = run.geometry;
        EXPECT_EQ(mapLetters(g), edge.letters);
        EXPECT_EQ(g.variableCount, edge.variableCount);
        EXPECT_EQ(g.gridVariableCount, edge.gridVariableCount);
        EXPECT_EQ(g.rowCount, edge.rows);
        EXPECT_EQ(g.columnCount, edge.columns);
        EXPECT_EQ(g.frameTop, edge.frameTop);
        EXPECT_EQ(g.frameLeft, edge.frameLeft);
        expectDotsAfterLetters(g);
    }
}

TEST(MapGeometry, SplitOfTheLabelledVariablesWithALargerGrid) {
    MapRun run("dB + a", scanned(6));
    run.computeGeometry();
    const MapGeometry& g = run.geometry;
    EXPECT_EQ(g.columnVariableCount, 2);  // D and A
    EXPECT_EQ(g.rowVariableCount, 1);     // B
    EXPECT_EQ(g.columnBits, 3);
    EXPECT_EQ(g.rowBits, 3);
}

TEST(MapGeometry, EachMapResetsThePreviousLetters) {
    MapRun run("ABCDEFG", scanned(0));
    run.computeGeometry();
    ASSERT_EQ(run.geometry.variableCount, 7);
    run.session.expression = "dB";
    run.computeGeometry();
    EXPECT_EQ(mapLetters(run.geometry), "DB");
    expectDotsAfterLetters(run.geometry);
}

}  // namespace
}  // namespace kmap
