// Drives the terminal console through a fixed scenario for the end-to-end tests.
// Row 1: a double box in light blue; row 2: a full block in each of the sixteen
// colours; row 3: "READY". Then every key is reported on row 5 as
// "KEY <count>: <hex bytes>". Keys that do more: "l" reads a line after
// "NAME? " on row 7 and shows it on row 8 as "GOT <text>"; "m" switches to the
// map screen and marks its corners; "b" beeps; "a" crashes (abort); "e" ends
// the program with the console cursor at row 10, column 5.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "console/console.h"
#include "terminal/terminal_console.h"

namespace {

using namespace kmap;

void drawStart(Console& console) {
    console.setColour(colour::LIGHT_BLUE);
    console.moveCursor(1, 1);
    console.writeText(std::string{glyph::DOUBLE_TOP_LEFT, glyph::DOUBLE_HORIZONTAL, glyph::DOUBLE_TOP_RIGHT,
                                  ' ', glyph::LIGHT_SHADE, glyph::MEDIUM_SHADE, glyph::DARK_SHADE, ' ',
                                  glyph::MIDDLE_DOT});
    console.moveCursor(2, 1);
    for (int c = 0; c < 16; ++c) {
        console.setColour(c);
        console.writeText(std::string(1, glyph::FULL_BLOCK));
    }
    console.setColour(colour::LIGHT_GREY);
    console.moveCursor(3, 1);
    console.writeText("READY");
}

void report(Console& console, int count, const std::string& key) {
    std::string text = "KEY " + std::to_string(count) + ":";
    for (const char ch : key) {
        char hex[4];
        std::snprintf(hex, sizeof hex, " %02X", static_cast<unsigned char>(ch));
        text += hex;
    }
    console.setColour(colour::YELLOW);
    console.moveCursor(5, 1);
    console.writeText(text + std::string(SCREEN_COLUMNS - text.size(), ' '));
}

void readName(Console& console) {
    console.setColour(colour::LIGHT_GREEN);
    console.moveCursor(7, 1);
    console.writeText("NAME? ");
    const std::string name = console.readLine();
    console.moveCursor(8, 1);
    console.writeText("GOT " + name);
}

void drawMap(Console& console) {
    console.setScreenMode(ScreenMode::MapMode);
    console.setColour(colour::WHITE);
    console.moveCursor(1, 1);
    console.writeText("MAP TOP");
    console.moveCursor(MAP_ROWS, 1);
    console.writeText("MAP BOTTOM");
    console.moveCursor(MAP_ROWS, SCREEN_COLUMNS);
    console.writeText("#");
}

}  // namespace

int main() {
    std::string error;
    auto console = TerminalConsole::open(STDIN_FILENO, STDOUT_FILENO, error);
    if (!console) {
        std::fprintf(stderr, "console_driver: %s\n", error.c_str());
        return 1;
    }
    drawStart(*console);
    int count = 0;
    for (;;) {
        const std::string key = console->pollKey();
        if (key.empty()) {
            console->waitForKey();
            continue;
        }
        report(*console, ++count, key);
        if (key == "l") readName(*console);
        if (key == "m") drawMap(*console);
        if (key == "b") console->beep();
        if (key == "a") std::abort();
        if (key == "e") {
            console->moveCursor(10, 5);
            console->endProgram();
        }
    }
}
