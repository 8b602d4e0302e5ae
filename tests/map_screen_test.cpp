#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/map_test_support.h"
#include "tests/support/screen_text.h"

namespace kmap {
namespace {

using test::colours;
using test::fixedAt;
using test::MapRun;
using test::repeat;
using test::scanned;
using test::text;

// One screen row over a range of columns: its glyphs and their colours.
struct RowExpectation {
    int row;
    std::string glyphs;
    std::string colourDigits;
};

struct ScreenCase {
    const char* name;
    Settings settings;
    const char* expression;
    int firstColumn, lastColumn;
    std::vector<RowExpectation> rows;
};

const std::vector<ScreenCase>& screenCases() {
    static const std::vector<ScreenCase> cases = {
        {"four variables, digits",
         fixedAt(4, 0),
         "Ab + cD",
         1,
         8,
         {{4, "        ", "77777777"},
          {5, "  A0110 ", "77fcaac7"},
          {6, "  C0011 ", "77fccaa7"},
          {7, "BD┌────┐", "ff888888"},
          {8, "00│····│", "cc888888"},
          {9, "10│····│", "ac888888"},
          {10, "11│····│", "aa888888"},
          {11, "01│····│", "ca888888"},
          {12, "  └────┘", "77888888"},
          {13, "        ", "77777777"}}},
        {"four variables, letters",
         fixedAt(4, 1),
         "Ab + cD",
         1,
         8,
         {{5, "   aAAa ", "777caac7"},
          {6, "   ccCC ", "777ccaa7"},
          {7, "  ┌────┐", "77888888"},
          {8, "bd│····│", "cc888888"},
          {9, "Bd│····│", "ac888888"},
          {10, "BD│····│", "aa888888"},
          {11, "bD│····│", "ca888888"},
          {12, "  └────┘", "77888888"}}},
        {"grid type 0.5: digits without headings",
         fixedAt(4, 0.5F),
         "Ab",
         1,
         8,
         {{5, "   0110 ", "777caac7"},
          {6, "   0011 ", "777ccaa7"},
          {7, "  ┌────┐", "77888888"},
          {8, "00│····│", "cc888888"},
          {11, "01│····│", "ca888888"}}},
        {"no variables",
         scanned(0, 0),
         "+ +",
         1,
         4,
         {{4, "    ", "7777"},
          {5, "┌─┐ ", "8887"},
          {6, "│·│ ", "8887"},
          {7, "└─┘ ", "8887"},
          {8, "    ", "7777"}}},
        {"one variable, digits",
         scanned(0, 0),
         "A",
         1,
         5,
         {{5, "A01  ", "fca77"}, {6, "┌──┐ ", "88887"}, {7, "│··│ ", "88887"}, {8, "└──┘ ", "88887"}}},
        {"one variable, letters", scanned(0, 1), "A", 1, 4, {{5, " aA ", "7ca7"}, {6, "┌──┐", "8888"}}},
        {"two variables, digits",
         scanned(0, 0),
         "aB",
         1,
         5,
         {{5, " A01 ", "7fca7"},
          {6, "B┌──┐", "f8888"},
          {7, "0│··│", "c8888"},
          {8, "1│··│", "a8888"},
          {9, " └──┘", "78888"}}},
        {"more grid than variables",
         scanned(6, 0),
         "dB + a",
         1,
         11,
         {{5, " D01100110 ", "7fcaaccaac7"},
          {6, " A00111100 ", "7fccaaaacc7"},
          {7, "B┌────────┐", "f8888888888"},
          {8, "0│········│", "c8888888888"},
          {9, "1│········│", "a8888888888"},
          {10, "1│········│", "a8888888888"},
          {11, "0│········│", "c8888888888"},
          {12, "0│········│", "c8888888888"},
          {15, "0│········│", "c8888888888"},
          {16, " └────────┘", "78888888888"}}},
        {"fractional fixed size draws the whole part",
         fixedAt(3.5F, 0),
         "ABCD",
         1,
         8,
         {{5, " A0110  ", "7fcaac77"},
          {6, " C0011  ", "7fccaa77"},
          {7, "B┌────┐ ", "f8888887"},
          {8, "0│····│ ", "c8888887"},
          {9, "1│····│ ", "a8888887"},
          {10, " └────┘ ", "78888887"}}},
    };
    return cases;
}

TEST(MapScreen, LabelsHeadingsAndFrameCellByCell) {
    for (const ScreenCase& screenCase : screenCases()) {
        SCOPED_TRACE(screenCase.name);
        MapRun run(screenCase.expression, screenCase.settings);
        run.drawScreen();
        for (const RowExpectation& row : screenCase.rows) {
            SCOPED_TRACE(row.row);
            EXPECT_EQ(text(run.screen(), row.row, screenCase.firstColumn, screenCase.lastColumn), row.glyphs);
            EXPECT_EQ(colours(run.screen(), row.row, screenCase.firstColumn, screenCase.lastColumn),
                      row.colourDigits);
        }
    }
}

TEST(MapScreen, HeaderBox) {
    MapRun run("A");
    run.drawScreen();
    const Screen& screen = run.screen();
    EXPECT_EQ(text(screen, 1), "╔" + repeat("═", 75) + "╗   ");
    EXPECT_EQ(text(screen, 2),
              "║ VORTELLIQUANDRAGRAPHON - VERSION 1.11   KARNAUGH MAP PLOTTER   - MAR 1993 ║   ");
    EXPECT_EQ(text(screen, 3), "╚" + repeat("═", 75) + "╝   ");
    EXPECT_EQ(colours(screen, 1, 1, 77), repeat("9", 77));
    EXPECT_EQ(colours(screen, 2, 1, 77), "9" + repeat("e", 39) + repeat("f", 36) + "9");
    EXPECT_EQ(colours(screen, 3, 1, 77), repeat("9", 77));
    EXPECT_EQ(text(screen, 4), repeat(" ", 80));
}

TEST(MapScreen, LeavesMapModeColourNineAndTheCursorOnRow46) {
    for (const Settings settings : {Settings{}, fixedAt(4, 0), scanned(0, 0)}) {
        MapRun run("Ab + cD", settings);
        run.console.setColour(colour::YELLOW);
        run.drawScreen();
        EXPECT_EQ(run.screen().mode(), ScreenMode::MapMode);
        EXPECT_EQ(run.screen().foreground(), colour::LIGHT_BLUE);
        EXPECT_EQ(run.screen().cursorRow(), 46);
        EXPECT_EQ(run.screen().cursorColumn(), 1);
        EXPECT_EQ(run.screen().clampedMoves(), 0);
        EXPECT_EQ(run.screen().scrolls(), 0);
    }
}

TEST(MapScreen, ElevenVariablesWithDigits) {
    MapRun run("Ab + cD", fixedAt(11, 0));
    run.drawScreen();
    const Screen& screen = run.screen();
    const std::string blanks9 = repeat(" ", 9);
    const std::string zeros8 = repeat("0", 8);
    EXPECT_EQ(text(screen, 5), "     A" + repeat("0110", 16) + "          ");
    EXPECT_EQ(text(screen, 6, 6, 70), "C" + repeat("00111100", 8));
    EXPECT_EQ(text(screen, 7, 6, 70), "E" + repeat("0000111111110000", 4));
    EXPECT_EQ(text(screen, 8, 6, 70), "G" + repeat(zeros8 + repeat("1", 16) + zeros8, 2));
    EXPECT_EQ(text(screen, 9, 6, 70), "I" + repeat("0", 16) + repeat("1", 32) + repeat("0", 16));
    EXPECT_EQ(text(screen, 10, 6, 70), "K" + repeat("0", 32) + repeat("1", 32));
    EXPECT_EQ(colours(screen, 10, 6, 70), "f" + repeat("c", 32) + repeat("a", 32));
    EXPECT_EQ(text(screen, 11), "BDFHJ┌" + repeat("─", 64) + "┐" + blanks9);
    EXPECT_EQ(colours(screen, 11, 1, 71), "fffff" + repeat("8", 66));
    const std::pair<int, const char*> rowLabels[] = {{12, "00000"}, {13, "10000"}, {14, "11000"},
                                                     {15, "01000"}, {16, "01100"}, {43, "00001"}};
    for (const auto& [row, labels] : rowLabels) {
        EXPECT_EQ(text(screen, row), labels + ("│" + repeat("·", 64) + "│") + blanks9) << row;
    }
    EXPECT_EQ(colours(screen, 13, 1, 71), "acccc" + repeat("8", 66));
    EXPECT_EQ(text(screen, 44), "     └" + repeat("─", 64) + "┘" + blanks9);
    EXPECT_EQ(text(screen, 45), repeat(" ", 80));
}

TEST(MapScreen, ElevenVariablesWithLetters) {
    MapRun run("Ab + cD");
    run.drawScreen();
    const Screen& screen = run.screen();
    EXPECT_EQ(text(screen, 5, 1, 71), "      " + repeat("aAAa", 16) + " ");
    EXPECT_EQ(colours(screen, 5, 7, 70), repeat("caac", 16));
    EXPECT_EQ(text(screen, 10, 6, 70), " " + repeat("k", 32) + repeat("K", 32));
    EXPECT_EQ(text(screen, 11, 1, 6), "     ┌");
    EXPECT_EQ(text(screen, 12, 1, 6), "bdfhj│");
    EXPECT_EQ(text(screen, 13, 1, 6), "Bdfhj│");
    EXPECT_EQ(colours(screen, 13, 1, 5), "acccc");
    EXPECT_EQ(text(screen, 43, 1, 6), "bdfhJ│");
    EXPECT_EQ(colours(screen, 43, 1, 5), "cccca");
}

TEST(MapScreen, CellPositionsLineUpWithTheLabels) {
    struct Case {
        Settings settings;
        int r, c, row, column;
    };
    const Case cases[] = {
        {fixedAt(4), 0, 0, 8, 4},   {fixedAt(4), 3, 0, 11, 4},    {fixedAt(4), 2, 3, 10, 7},
        {Settings{}, 0, 0, 12, 7},  {Settings{}, 31, 63, 43, 70}, {scanned(0), 0, 0, 6, 2},
        {scanned(6), 7, 7, 15, 10},
    };
    for (const Case& cell : cases) {
        MapRun run(cell.settings.gridSize == 6 ? "dB + a" : "+", cell.settings);
        run.drawScreen();
        const ScreenPosition position = cellPosition(run.geometry, cell.r, cell.c);
        EXPECT_EQ(position.row, cell.row);
        EXPECT_EQ(position.column, cell.column);
        EXPECT_EQ(run.screen().cell(position.row, position.column).code,
                  static_cast<std::uint8_t>(glyph::MIDDLE_DOT));
    }
}

}  // namespace
}  // namespace kmap
