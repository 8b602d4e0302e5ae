// The menu screen as showMenu draws it: every row's text and colours, the last
// expression and the settings rows.
#include <gtest/gtest.h>

#include <string>

#include "map/map_screen.h"
#include "menu/menu.h"
#include "session/session.h"
#include "tests/support/map_test_support.h"
#include "tests/support/screen_text.h"
#include "tests/support/scripted_console.h"

namespace kmap {
namespace {

using test::colours;
using test::repeat;
using test::text;
using test::trimmedText;

struct MenuRun {
    ScriptedConsole console;
    Session session{console};
    const Screen& screen() const { return console.screen(); }
    const Screen& show() {
        showMenu(console, session.settings, session.lastExpression);
        return console.screen();
    }
};

// A row's text and one hex colour digit per cell, both up to its last column.
struct RowCase {
    int row;
    std::string text;
    std::string colours;
};

TEST(MenuScreen, EveryRowAtStartUpWithItsColours) {
    const std::string separator = repeat("─", 66);
    const RowCase rows[] = {
        {1, "╔" + repeat("═", 75) + "╗", std::string(77, '9')},
        {2, "║ VORTELLIQUANDRAGRAPHON - Version 1.11  Karnaugh map plotter    - March 93 ║",
         std::string(1, '9') + std::string(39, 'e') + std::string(25, 'f') + std::string(11, '7') + "9"},
        {3, "╚" + repeat("═", 75) + "╝", std::string(77, '9')},
        {4, "", ""},
        {5, "VALID OPERATORS:  <null> = AND  examples: AbCdEfGhI, ABCdefGHI",
         std::string(17, '4') + std::string(45, 'c')},
        {6, "                       + = OR   examples: a+b+C+d+e, F+G+H+i+j", std::string(62, 'c')},
        {7, "", ""},
        {8, "VALID VARIABLES:  A B C D E F G H I J K    (uncomplemented form)",
         std::string(17, '6') + std::string(47, 'e')},
        {9, "                  a b c d e f g h i j k    (complemented form/NOTs)", std::string(67, 'e')},
        {10, "", ""},
        {11, separator, std::string(66, '2')},
        {12, "Sample expression: ABcDefgHIjkL + AbCd + EFgh + IjKl + Hi + J + F",
         std::string(19, 'a') + std::string(46, 'f')},
        {13, separator, std::string(66, '2')},
        {14, "", ""},
        {15, "LAST EXPR: NONE", std::string(11, '9') + "ffff"},
        {16, "GRID TYPE: Upper & Lower", std::string(11, '9') + std::string(13, 'f')},
        {17, "GRID SIZE: 11 VARIABLES - FIXED", std::string(10, '9') + std::string(21, 'f')},
        {18, "", ""},
        {19, "ENTER EXPRESSION (COMMANDS: 1=USE LAST, 2=SET TYPE, 3=SET SIZE, <ESC>=QUIT)",
         std::string(17, '7') + std::string(58, '8')},
    };
    MenuRun run;
    const Screen& screen = run.show();
    EXPECT_EQ(screen.mode(), ScreenMode::MenuMode);
    for (const RowCase& c : rows) {
        SCOPED_TRACE(c.row);
        const std::string shown = trimmedText(screen, c.row);
        EXPECT_EQ(shown, c.text);
        const int width = static_cast<int>(c.colours.size());
        if (width > 0) {
            EXPECT_EQ(colours(screen, c.row, 1, width), c.colours);
        }
        // Past its last column a row is blank in light grey.
        if (width < SCREEN_COLUMNS) {
            EXPECT_EQ(colours(screen, c.row, width + 1, SCREEN_COLUMNS), std::string(80 - width, '7'));
        }
    }
    for (int row = 20; row <= MENU_ROWS; ++row) EXPECT_EQ(trimmedText(screen, row), "") << row;
}

TEST(MenuScreen, HelpRowsLineUp) {
    MenuRun run;
    const Screen& screen = run.show();
    const auto at = [&](int row, int column) { return static_cast<char>(screen.cell(row, column).code); };
    EXPECT_EQ(at(5, 26), '=');
    EXPECT_EQ(at(6, 26), '=');
    EXPECT_EQ(at(8, 19), 'A');
    EXPECT_EQ(at(9, 19), 'a');
    EXPECT_EQ(at(8, 39), 'K');
    EXPECT_EQ(at(9, 39), 'k');
    EXPECT_EQ(at(8, 44), '(');
    EXPECT_EQ(at(9, 44), '(');
    EXPECT_EQ(at(2, 77), static_cast<char>(glyph::DOUBLE_VERTICAL));
}

TEST(MenuScreen, LeavesCursorAtRow20InDarkGrey) {
    MenuRun run;
    const Screen& screen = run.show();
    EXPECT_EQ(screen.cursorRow(), 20);
    EXPECT_EQ(screen.cursorColumn(), 1);
    EXPECT_EQ(screen.foreground(), colour::DARK_GREY);
    EXPECT_EQ(screen.background(), colour::BLACK);
}

TEST(MenuScreen, LastExpressionUpTo60CharactersIsShownWhole) {
    const std::string sixty = repeat("AbCdE+", 10);
    const std::pair<std::string, std::string> cases[] = {
        {"", "NONE"},
        {"AB + c", "AB + c"},
        {sixty, sixty},
        {sixty + "K", sixty + "..."},
        {sixty + repeat("k", 259), sixty + "..."},
    };
    for (const auto& [last, shown] : cases) {
        SCOPED_TRACE(last.size());
        MenuRun run;
        run.session.lastExpression = last;
        const Screen& screen = run.show();
        EXPECT_EQ(trimmedText(screen, 15), "LAST EXPR: " + shown);
        EXPECT_EQ(colours(screen, 15, 12, 11 + static_cast<int>(shown.size())),
                  std::string(shown.size(), 'f'));
        EXPECT_EQ(trimmedText(screen, 16), "GRID TYPE: Upper & Lower");  // nothing wrapped
    }
}

TEST(MenuScreen, GridTypeRow) {
    const std::pair<float, const char*> cases[] = {
        {0.0f, "GRID TYPE: 0's & 1's"},
        {1.0f, "GRID TYPE: Upper & Lower"},
        {0.5f, "GRID TYPE: Upper & Lower"},
        {0.001f, "GRID TYPE: Upper & Lower"},
    };
    for (const auto& [gridType, shown] : cases) {
        MenuRun run;
        run.session.settings.gridType = gridType;
        EXPECT_EQ(trimmedText(run.show(), 16), shown) << gridType;
    }
}

struct SizeCase {
    float gridSize;
    float fixedFlag;
    const char* shown;
};

TEST(MenuScreen, GridSizeRow) {
    const SizeCase cases[] = {
        {0, 1, "GRID SIZE: AUTOMATIC SIZING"},
        {0, 0, "GRID SIZE: AUTOMATIC SIZING"},
        {1, 1, "GRID SIZE: 1 VARIABLE - FIXED"},
        {1, 0, "GRID SIZE: 1 VARIABLE"},
        {4, 1, "GRID SIZE: 4 VARIABLES - FIXED"},
        {4, 0, "GRID SIZE: 4 VARIABLES"},
        {11, 1, "GRID SIZE: 11 VARIABLES - FIXED"},
        {11, 0.5f, "GRID SIZE: 11 VARIABLES"},
        {2.5f, 1, "GRID SIZE: 2.5 VARIABLES - FIXED"},
        {1.5f, 0, "GRID SIZE: 1.5 VARIABLES"},
        {0.5f, 1, "GRID SIZE: - FIXED"},
        {0.5f, 0, "GRID SIZE:"},
        {0.5f, 0.5f, "GRID SIZE:"},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.gridSize) + " fixed " + std::to_string(c.fixedFlag));
        MenuRun run;
        run.session.settings.gridSize = c.gridSize;
        run.session.settings.fixedFlag = c.fixedFlag;
        const Screen& screen = run.show();
        const std::string shown = c.shown;
        EXPECT_EQ(trimmedText(screen, 17), shown);
        EXPECT_EQ(colours(screen, 17, 1, 10), std::string(10, '9'));
        if (shown.size() > 10) {
            EXPECT_EQ(colours(screen, 17, 11, static_cast<int>(shown.size())),
                      std::string(shown.size() - 10, 'f'));
        }
    }
}

// The menu is drawn afresh in the 25-row layout, whatever was on the screen.
TEST(MenuScreen, ReplacesTheMapScreenCompletely) {
    MenuRun run;
    drawMapScreen(run.console, gridLabels(run.session.settings.gridType),
                  computeMapGeometry(run.session.settings, "AB"));
    run.console.setColour(colour::LIGHT_RED);
    run.console.moveCursor(22, 5);
    run.console.writeText("stale");
    const Screen& screen = run.show();
    EXPECT_EQ(screen.mode(), ScreenMode::MenuMode);
    EXPECT_EQ(screen.rows(), MENU_ROWS);
    MenuRun fresh;
    const Screen& clean = fresh.show();
    for (int row = 1; row <= MENU_ROWS; ++row) {
        for (int column = 1; column <= SCREEN_COLUMNS; ++column) {
            ASSERT_EQ(screen.cell(row, column), clean.cell(row, column)) << row << "," << column;
        }
    }
}

}  // namespace
}  // namespace kmap
