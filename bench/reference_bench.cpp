// What a stock curses optimiser sends for screens like the program's: a menu
// and a busy map, each painted onto a cleared terminal, painted again without a
// change, updated in three cells, and redrawn from scratch.
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

#include "bench/support/curses_reference.h"
#include "console/screen.h"

namespace {

using kmap::Screen;
using kmap::ScreenMode;

// Every call sets its own colour and position, so no text depends on where an earlier call left
// the cursor or which colour it used.
void put(Screen& screen, int row, int column, int colour, std::string_view text) {
    screen.setColour(colour);
    screen.moveCursor(row, column);
    screen.writeText(text);
}

// The count is cast to an unsigned type, so a negative one would turn into a huge length and
// std::string would throw. Zero gives an empty string.
std::string repeat(char code, int count) { return std::string(static_cast<std::size_t>(count), code); }

// A double-line box from (top, left) to (bottom, right).
void doubleBox(Screen& screen, int top, int left, int bottom, int right, int colour) {
    // Columns strictly between the two sides, so right must be greater than left. For the menu's
    // box, 70 - 10 - 1 = 59, and the two corners bring the edge to the 61 columns from 10 to 70.
    const int inside = right - left - 1;
    put(screen, top, left, colour, "\xC9" + repeat('\xCD', inside) + "\xBB");
    for (int row = top + 1; row < bottom; ++row) {
        put(screen, row, left, colour, "\xBA");
        put(screen, row, right, colour, "\xBA");
    }
    put(screen, bottom, left, colour, "\xC8" + repeat('\xCD', inside) + "\xBC");
}

Screen menuScreen() {
    Screen screen;
    screen.setMode(ScreenMode::MenuMode);
    doubleBox(screen, 2, 10, 6, 70, 9);
    put(screen, 4, 26, 14, "KARNAUGH MAP GENERATOR  v1.0");
    const char* const items[] = {
        "Enter an expression", "Number of variables", "Map options", "Draw the map", "Help", "Quit"};
    // Items stand on every second row from 9 to 19. The digit and the text are separate writes
    // because they differ in colour: the last item puts "6" at column 24 and "- Quit" from column
    // 26.
    for (int i = 0; i < 6; ++i) {
        put(screen, 9 + 2 * i, 24, 12, std::string(1, static_cast<char>('1' + i)));
        put(screen, 9 + 2 * i, 26, 15, std::string("- ") + items[i]);
    }
    put(screen, 22, 2, 4, "Variables: 11   Dots: on   Frame: single");
    put(screen, 24, 2, 6, "Press a number to choose: ");
    return screen;
}

Screen mapScreen() {
    Screen screen;
    screen.setMode(ScreenMode::MapMode);
    doubleBox(screen, 1, 1, 3, 80, 9);
    put(screen, 2, 30, 15, "K A R N A U G H   M A P");
    // Column labels: one row per variable, its letter over the columns where it is 1.
    for (int variable = 0; variable < 6; ++variable) {
        const int colour = variable % 2 == 0 ? 10 : 12;
        for (int column = 7; column <= 70; ++column) {
            // The 64 columns from 7 to 70 give indexes 0 to 63, one for each combination of the
            // six column variables.
            const int index = column - 7;
            // Gray code, so neighbouring columns differ in exactly one variable. Column 9 has
            // index 2 and 2 ^ 1 = 3: bits 0 and 1 are set, which puts A on row 5 and B on row 6.
            // Column 10 has index 3 and code 2, which leaves only B.
            const int gray = index ^ (index >> 1);
            if ((gray >> variable) & 1)
                put(screen, 5 + variable, column, colour, std::string(1, 'A' + variable));
        }
    }
    // Row labels: one column per variable, its letter beside the rows where it is 1.
    for (int row = 12; row <= 43; ++row) {
        // The same Gray code for the 32 rows from 12 to 43, which need five variables, G to K in
        // columns 1 to 5. Row 14 has index 2 and code 3, so it shows G and H.
        const int index = row - 12;
        const int gray = index ^ (index >> 1);
        for (int variable = 0; variable < 5; ++variable) {
            if ((gray >> variable) & 1) {
                put(screen, row, 1 + variable, variable % 2 == 0 ? 12 : 10, std::string(1, 'G' + variable));
            }
        }
    }
    // The frame must enclose the cells exactly: a corner at column 6, 64 line characters over
    // columns 7 to 70 and a corner at column 71. The sides below use the same columns, and the
    // bottom edge lies on row 44, just under the last cell row.
    put(screen, 11, 6, 8, "\xDA" + repeat('\xC4', 64) + "\xBF");
    for (int row = 12; row <= 43; ++row) {
        put(screen, row, 6, 8, "\xB3");
        for (int column = 7; column <= 70; ++column) {
            // Every second column is set, so cells side by side differ in both character and
            // colour and a row of the grid holds no run of equal cells. That sets 32 columns in 32
            // rows, the 1024 cells named in the text on row 52.
            if ((column - 7) & 1) {
                put(screen, row, column, 15, "\xDB");
            } else {
                put(screen, row, column, 8, "\xFA");
            }
        }
        put(screen, row, 71, 8, "\xB3");
    }
    put(screen, 44, 6, 8, "\xC0" + repeat('\xC4', 64) + "\xD9");
    put(screen, 46, 3, 9, "K-MAP FOR: ");
    // Fixed sample text: the cells above come from the column pattern and not from this
    // expression.
    put(screen, 46, 14, 15, "A'B + CD'E + F'GHIJK + A'C'E'G'I'K'");
    put(screen, 52, 3, 14, "Map completed: 11 variables, 1024 of 2048 cells set.");
    put(screen, 58, 3, 7, "Press any key to continue...");
    return screen;
}

// The same screen with three scattered cells changed.
Screen changedInThree(Screen screen, int row, int column) {
    // The screen arrives by value, so the caller keeps the unchanged one to paint first. From (20,
    // 20) the changes land on (20, 20), (21, 29) and (22, 40), each in its own colour, so no two
    // share a row or a colour.
    put(screen, row, column, 11, "*");
    put(screen, row + 1, column + 9, 14, "#");
    put(screen, row + 2, column + 20, 13, "@");
    return screen;
}

struct Figures {
    std::size_t init = 0;
    std::size_t full = 0;
    std::size_t unchanged = 0;
    std::size_t update = 0;
    std::size_t redraw = 0;
};

Figures measure(const Screen& screen, const Screen& changed) {
    // One reference object serves all the figures because each paint is measured against what the
    // previous one left on the terminal. Changing the order of the calls below would change what
    // each figure means.
    kmap::bench::CursesReference curses(screen.rows());
    Figures figures;
    figures.init = curses.initBytes();
    figures.full = curses.paint(screen);
    // Painting the same screen a second time shows what a refresh costs when nothing differs.
    figures.unchanged = curses.paint(screen);
    figures.update = curses.paint(changed);
    // Uses the changed screen again, so it compares with the update just before it: the same final
    // picture, reached from scratch instead of from the old contents.
    figures.redraw = curses.repaint(changed);
    return figures;
}

}  // namespace

int main() {
    try {
        const Screen menu = menuScreen();
        const Screen map = mapScreen();
        const Figures menuFigures = measure(menu, changedInThree(menu, 9, 40));
        const Figures mapFigures = measure(map, changedInThree(map, 20, 20));

        // Both screens are measured before the first line is printed, so an exception leaves
        // standard output empty and only the error message appears.
        std::printf("ncursesw reference (xterm-256color, UTF-8), bytes per refresh\n");
        std::printf("%-12s %8s %10s %10s %10s %10s\n", "screen", "init", "full", "unchanged", "3 cells",
                    "redraw");
        const auto row = [](const char* name, const Figures& f) {
            std::printf("%-12s %8zu %10zu %10zu %10zu %10zu\n", name, f.init, f.full, f.unchanged, f.update,
                        f.redraw);
        };
        row("menu 80x25", menuFigures);
        row("map 80x60", mapFigures);
        std::printf(
            "init: start-up and the first clear, not in any other figure; full: onto the cleared "
            "terminal;\nredraw: curses told the terminal is unknown (clear and paint everything).\n");
    } catch (const std::exception& error) {
        std::fprintf(stderr, "reference_bench: %s\n", error.what());
        return 1;
    }
    return 0;
}
