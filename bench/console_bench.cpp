// The terminal backend's output and idle cost:
//  1. bytes sent for a full paint of a busy 80 x 60 map screen (an 11-variable
//     map half painted), and 2. for a small update of three cells, each against
//     the lower bound below (targets: at most 1.1 and 1.5 times the bound), with
//     a stock curses screen's bytes for scale;
//  3. bytes sent by a frame where nothing changed (target 0);
//  4. CPU used while the program sits in the wait operation for 5 seconds in a
//     pseudo-terminal, the spinner changing one cell every 80 polls (target
//     under 1% of one core).
//
// The lower bound is the model of bench/support/lower_bound.h.
#include <chrono>
#include <cstdio>
#include <exception>
#include <string>

#include "bench/support/curses_reference.h"
#include "bench/support/lower_bound.h"
#include "bench/support/pty_run.h"
#include "console/console.h"
#include "console/cp437.h"
#include "terminal/renderer.h"
#include "terminal/terminal_console.h"

namespace {

using namespace kmap;
using bench::Bound;
using bench::lowerBound;
using bench::Pen;

constexpr int SPINNER_POLLS = 80;
constexpr double IDLE_SECONDS = 5.0;

void put(Screen& screen, int row, int column, const std::string& text, int foreground) {
    screen.setColour(foreground);
    screen.moveCursor(row, column);
    screen.writeText(text);
}

// A busy map screen of 11 variables: header box, axis labels, frame, the
// dotted grid with about half its cells painted white, and the text below.
Screen busyMapScreen() {
    Screen screen;
    screen.setMode(ScreenMode::MapMode);
    const std::string line(78, glyph::DOUBLE_HORIZONTAL);
    put(screen, 1, 1, glyph::DOUBLE_TOP_LEFT + line + glyph::DOUBLE_TOP_RIGHT, colour::LIGHT_BLUE);
    put(screen, 2, 1, std::string(1, glyph::DOUBLE_VERTICAL), colour::LIGHT_BLUE);
    put(screen, 2, 3, "KARNAUGH MAP PLOTTER", colour::YELLOW);
    put(screen, 2, 50, "ELEVEN VARIABLES", colour::WHITE);
    put(screen, 2, 80, std::string(1, glyph::DOUBLE_VERTICAL), colour::LIGHT_BLUE);
    put(screen, 3, 1, glyph::DOUBLE_BOTTOM_LEFT + line + glyph::DOUBLE_BOTTOM_RIGHT, colour::LIGHT_BLUE);
    const char columnLetters[] = "acegik";
    for (int axis = 0; axis < 6; ++axis) {  // Gray-code column labels, letter by letter
        for (int c = 0; c < 64; ++c) {
            const bool upper = ((c >> (5 - axis)) ^ (c >> (6 - axis))) & 1;
            const char letter = static_cast<char>(upper ? columnLetters[axis] - 32 : columnLetters[axis]);
            put(screen, 5 + axis, 7 + c, std::string(1, letter),
                upper ? colour::LIGHT_GREEN : colour::LIGHT_RED);
        }
    }
    const std::string rule(64, glyph::HORIZONTAL);
    put(screen, 11, 6, glyph::TOP_LEFT + rule + glyph::TOP_RIGHT, colour::DARK_GREY);
    const char rowLetters[] = "bdfhj";
    for (int r = 0; r < 32; ++r) {
        for (int axis = 0; axis < 5; ++axis) {
            const bool upper = ((r >> (4 - axis)) ^ (r >> (5 - axis))) & 1;
            const char letter = static_cast<char>(upper ? rowLetters[axis] - 32 : rowLetters[axis]);
            put(screen, 12 + r, 1 + axis, std::string(1, letter),
                upper ? colour::LIGHT_GREEN : colour::LIGHT_RED);
        }
        put(screen, 12 + r, 6, std::string(1, glyph::VERTICAL), colour::DARK_GREY);
        for (int c = 0; c < 64; ++c) {
            const bool painted = ((r * 7 + c * 3) / 5 + r / 3) % 2 == 0;
            put(screen, 12 + r, 7 + c, std::string(1, painted ? glyph::FULL_BLOCK : glyph::MIDDLE_DOT),
                painted ? colour::WHITE : colour::DARK_GREY);
        }
        put(screen, 12 + r, 71, std::string(1, glyph::VERTICAL), colour::DARK_GREY);
    }
    put(screen, 44, 6, glyph::BOTTOM_LEFT + rule + glyph::BOTTOM_RIGHT, colour::DARK_GREY);
    put(screen, 46, 1, "K-MAP FOR: ABcDefgHIjkL + AbCd + EFgh + IjKl + Hi + J + F", colour::LIGHT_CYAN);
    put(screen, 52, 1, "WORKING ON: AbCd", colour::LIGHT_MAGENTA);
    put(screen, 54, 1, "NOW COMPILING...", colour::YELLOW);
    put(screen, 58, 1, "TERM 2 OF 7", colour::LIGHT_GREY);
    return screen;
}

// Paints three grid cells that still show a dot, on three rows, as plotting does.
void threeCellUpdate(Screen& screen) {
    for (const int row : {20, 25, 33}) {
        int column = 30;
        while (screen.cell(row, column).code != static_cast<std::uint8_t>(glyph::MIDDLE_DOT)) ++column;
        put(screen, row, column, std::string(1, glyph::FULL_BLOCK), colour::WHITE);
    }
}

void printRow(const char* what, std::size_t bytes, const Bound& bound, double target) {
    const double ratio = static_cast<double>(bytes) / static_cast<double>(bound.total());
    std::printf(
        "%-22s %6zu bytes, bound %6zu (cells %zu, colours %zu, moves %zu, erase %zu): %.3fx (target <= "
        "%.1fx) %s\n",
        what, bytes, bound.total(), bound.cells, bound.colours, bound.moves, bound.erase, ratio, target,
        ratio <= target ? "ok" : "OVER");
}

// The program's idle loop: polls, waits, and turns the spinner every 80 polls.
void idleLoop() {
    std::string error;
    auto console = TerminalConsole::open(0, 1, error);
    if (!console) std::exit(2);
    console->writeText("ENTER EXPRESSION");
    const char frames[] = {glyph::LIGHT_SHADE, glyph::MEDIUM_SHADE, glyph::DARK_SHADE, glyph::FULL_BLOCK};
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(IDLE_SECONDS);
    long polls = 0;
    while (std::chrono::steady_clock::now() < end) {
        if (console->pollKey().empty()) console->waitForKey();
        if (++polls % SPINNER_POLLS == 0) {
            console->moveCursor(3, 1);
            console->writeText(std::string(1, frames[(polls / SPINNER_POLLS) % 4]));
        }
    }
    console->endProgram();
}

}  // namespace

int main() {
    Screen screen = busyMapScreen();
    const View view{.rows = MAP_ROWS};
    Renderer renderer;
    Pen pen;
    const std::size_t fullBytes = renderer.frame(screen, view).size();
    const Bound fullBound = lowerBound(screen, screen, true, pen);
    const Screen before = screen;
    threeCellUpdate(screen);
    const std::size_t smallBytes = renderer.frame(screen, view).size();
    const Bound smallBound = lowerBound(before, screen, false, pen);
    const std::size_t idleBytes = renderer.frame(screen, view).size();

    std::printf("console bench: bytes per frame, busy 11-variable map screen (80x60)\n");
    printRow("full paint", fullBytes, fullBound, 1.1);
    printRow("three-cell update", smallBytes, smallBound, 1.5);
    std::printf("%-22s %6zu bytes (target 0) %s\n", "nothing changed", idleBytes,
                idleBytes == 0 ? "ok" : "OVER");
    try {
        bench::CursesReference curses(MAP_ROWS);
        const std::size_t cursesFull = curses.paint(before);
        const std::size_t cursesSmall = curses.paint(screen);
        std::printf(
            "for scale, ncursesw:   full paint %zu bytes (%.2fx), three-cell update %zu bytes (%.2fx)\n",
            cursesFull, static_cast<double>(cursesFull) / static_cast<double>(fullBound.total()), cursesSmall,
            static_cast<double>(cursesSmall) / static_cast<double>(smallBound.total()));
    } catch (const std::exception& error) {
        std::printf("ncursesw reference not available: %s\n", error.what());
    }

    const bench::PtyRun idle = bench::runInPty(MAP_ROWS, SCREEN_COLUMNS, idleLoop);
    const double share = 100.0 * idle.cpuSeconds / idle.wallSeconds;
    std::printf(
        "idle in the wait operation for %.1f s (spinner every %d polls): CPU %.3f s = %.2f%% of a core "
        "(target < 1%%) %s; %zu bytes sent\n",
        idle.wallSeconds, SPINNER_POLLS, idle.cpuSeconds, share, share < 1.0 ? "ok" : "OVER", idle.bytes);
    return 0;
}
