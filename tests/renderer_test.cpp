#include "terminal/renderer.h"

#include <gtest/gtest.h>

#include <string>

#include "console/ansi_colours.h"
#include "console/console.h"

namespace kmap {
namespace {

const std::string BEGIN = "\x1b[?2026h";
const std::string END = "\x1b[?2026l";
const std::string FULL_START = "\x1b[?25l\x1b[0;37;40m\x1b[2J";

void put(Screen& screen, int row, int column, const std::string& text, int foreground, int background = 0) {
    screen.setColour(foreground, background);
    screen.moveCursor(row, column);
    screen.writeText(text);
}

// A renderer that has already painted the blank screen.
struct Painted {
    Screen screen;
    Renderer renderer;
    View view;
    Painted() { renderer.frame(screen, view); }
    std::string frame() { return renderer.frame(screen, view); }
};

TEST(Renderer, FirstFrameBlanksTheTerminalOnce) {
    Screen screen;
    Renderer renderer;
    EXPECT_EQ(renderer.frame(screen, View{}), FULL_START);
    EXPECT_EQ(renderer.frame(screen, View{}), "") << "nothing changed: nothing sent";
}

TEST(Renderer, SendsOnlyTheChangedCells) {
    Painted p;
    put(p.screen, 3, 5, "A", colour::YELLOW);
    EXPECT_EQ(p.frame(), "\x1b[3;5H\x1b[93mA");
    put(p.screen, 3, 6, "B", colour::YELLOW);
    put(p.screen, 3, 9, std::string(1, glyph::FULL_BLOCK), colour::YELLOW, colour::BLUE);
    // Rewriting the two blanks between is cheaper than a cursor move.
    EXPECT_EQ(p.frame(), "B  \x1b[44m\xe2\x96\x88");
    put(p.screen, 3, 40, "C", colour::YELLOW, colour::BLUE);
    EXPECT_EQ(p.frame(), "\x1b[40GC") << "a far cell on the same row: an absolute column";
    put(p.screen, 7, 1, "D", colour::YELLOW, colour::BLUE);
    EXPECT_EQ(p.frame(), "\x1b[7HD");
    EXPECT_EQ(p.frame(), "");
}

TEST(Renderer, WritingTheSameContentAgainSendsNothing) {
    Painted p;
    put(p.screen, 10, 10, "same", colour::WHITE);
    p.frame();
    put(p.screen, 10, 10, "same", colour::WHITE);
    put(p.screen, 12, 1, "   ", colour::LIGHT_RED);  // blanks in another colour look the same
    EXPECT_EQ(p.frame(), "");
}

TEST(Renderer, ColoursChangeOnlyWhenNeededAndInOneSequence) {
    Painted p;
    put(p.screen, 2, 1, "X", colour::LIGHT_RED);
    put(p.screen, 2, 2, " ", colour::CYAN);
    put(p.screen, 2, 3, "Y", colour::LIGHT_RED);
    put(p.screen, 2, 4, "Z", colour::WHITE, colour::RED);
    put(p.screen, 2, 5, "W", colour::WHITE, colour::BLACK);
    EXPECT_EQ(p.frame(), "\x1b[2H\x1b[91mX Y\x1b[97;41mZ\x1b[40mW");
}

TEST(Renderer, PcColoursMapToAnsiColours) {
    const int foregrounds[16] = {30, 34, 32, 36, 31, 35, 33, 37, 90, 94, 92, 96, 91, 95, 93, 97};
    const int backgrounds[8] = {40, 44, 42, 46, 41, 45, 43, 47};
    for (int pc = 0; pc < 16; ++pc) EXPECT_EQ(ansiForeground(pc), foregrounds[pc]) << "PC colour " << pc;
    for (int pc = 0; pc < 8; ++pc) EXPECT_EQ(ansiBackground(pc), backgrounds[pc]) << "PC colour " << pc;
}

TEST(Renderer, FullRepaintSendsEveryVisibleCellAgain) {
    Painted p;
    put(p.screen, 1, 1, "ab", colour::GREEN);
    put(p.screen, 25, 80, std::string(1, glyph::MIDDLE_DOT), colour::LIGHT_GREY);
    p.frame();
    p.renderer.invalidate();
    EXPECT_EQ(p.frame(), FULL_START + "\x1b[1H\x1b[32mab\x1b[25;80H\x1b[37m\xc2\xb7");
}

TEST(Renderer, ModeSwitchRepaintsTheLargerScreen) {
    Painted p;
    p.screen.setMode(ScreenMode::MapMode);
    put(p.screen, 60, 1, "z", colour::LIGHT_GREY);
    p.view.rows = MAP_ROWS;
    EXPECT_EQ(p.frame(), FULL_START + "\x1b[60Hz");
}

TEST(Renderer, CursorShowsOnlyForLineInput) {
    Painted p;
    p.screen.moveCursor(5, 10);
    p.view.cursorVisible = true;
    p.view.cursorRow = 5;
    p.view.cursorColumn = 10;
    EXPECT_EQ(p.frame(), "\x1b[5;10H\x1b[?25h");
    put(p.screen, 5, 10, "k", colour::LIGHT_GREY);
    p.view.cursorColumn = 11;
    EXPECT_EQ(p.frame(), "\x1b[?25lk\x1b[?25h") << "hidden while drawing, back at the input point";
    p.view.cursorVisible = false;
    EXPECT_EQ(p.frame(), "\x1b[?25l");
}

TEST(Renderer, SmallTerminalShowsAPartAndSaysWhatSizeIsNeeded) {
    Painted p;
    p.screen.setMode(ScreenMode::MapMode);
    put(p.screen, 30, 41, "q", colour::WHITE);
    p.view = View{.rows = 23, .columns = 60, .top = 20, .left = 30, .statusRow = 24, .status = "enlarge"};
    EXPECT_EQ(p.frame(), FULL_START + "\x1b[10;11H\x1b[97mq\x1b[24H\x1b[41menlarge\x1b[40m\x1b[K");
}

// A note as wide as the terminal leaves the cursor on its last character:
// an erase to the end of the row would take that character away.
TEST(Renderer, ASizeNoteThatFillsTheRowIsNotErased) {
    for (const bool backColourErase : {true, false}) {
        SCOPED_TRACE(backColourErase);
        Painted p;
        p.renderer.setBackColourErase(backColourErase);
        p.renderer.setTerminalSize(5, 10);
        p.view = View{.rows = 4, .columns = 10, .statusRow = 5, .status = "80x60"};
        const std::string note = p.frame();
        EXPECT_NE(note.find("m80x60\x1b[40m" + std::string(backColourErase ? "\x1b[K" : "     ")),
                  std::string::npos)
            << testing::PrintToString(note);
        p.view.status = "80x60 need";
        EXPECT_EQ(p.frame(), "\x1b[5H\x1b[41m80x60 need\x1b[40m");
    }
}

TEST(Renderer, AsciiGlyphsWithoutUtf8) {
    Screen screen;
    Renderer renderer(GlyphSet::Ascii);
    renderer.frame(screen, View{});
    put(screen, 1, 1, std::string{glyph::DOUBLE_TOP_LEFT, glyph::DOUBLE_HORIZONTAL, glyph::MIDDLE_DOT}, 7);
    EXPECT_EQ(renderer.frame(screen, View{}), "\x1b[1H+-.");
}

TEST(Renderer, SynchronizedOutputWrapsOnlyLargeFramesWhenTheTerminalKnowsIt) {
    // A frame of a whole row of letters is above the size where the pair pays.
    const std::string row(SCREEN_COLUMNS, 'x');
    const struct {
        bool synchronized;
        int rows;  // rows of letters changed in the frame
        bool wrapped;
    } cases[] = {{false, 10, false}, {true, 1, false}, {true, 10, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.synchronized) + " " + std::to_string(c.rows));
        Painted p;
        p.renderer.setSynchronized(c.synchronized);
        for (int r = 1; r <= c.rows; ++r) put(p.screen, r, 1, row, colour::WHITE);
        const std::string frame = p.frame();
        EXPECT_EQ(frame.rfind(BEGIN, 0) == 0, c.wrapped);
        EXPECT_EQ(frame.size() >= END.size() && frame.substr(frame.size() - END.size()) == END, c.wrapped);
        EXPECT_EQ(p.renderer.lastFrameSynchronized(), c.wrapped);
        EXPECT_EQ(frame.find(BEGIN, 1), std::string::npos);
    }
}

TEST(Renderer, BellsRungBeforeAFrameMakeOneBell) {
    Painted p;
    p.renderer.ringBell();
    p.renderer.ringBell();
    p.renderer.ringBell();
    put(p.screen, 2, 2, "A", colour::WHITE);
    EXPECT_EQ(p.frame(), "\x1b[2;2H\x1b[97mA\a");
    EXPECT_EQ(p.frame(), "") << "a bell rings once";
    p.renderer.ringBell();
    EXPECT_EQ(p.frame(), "\a") << "a bell alone is a frame";
}

TEST(Renderer, FarewellPlacesTheCursorAndClearsTheSizeNote) {
    const View menu{};
    const View map{.rows = MAP_ROWS};
    const View small{.rows = 23, .columns = 60, .top = 20, .statusRow = 24, .status = "enlarge"};
    const struct {
        const char* what;
        View view;
        int terminalRows, row, column;
        std::string bytes;
    } cases[] = {
        {"inside the screen", menu, 60, 10, 5, "\x1b[10;5H"},
        {"below the menu", menu, 60, MENU_ROWS + 1, 1, "\x1b[26H"},
        {"below a map that fills the terminal", map, 60, MAP_ROWS + 1, 1, "\x1b[60H\n"},
        {"the last cell of a map", map, 60, 60, 80, "\x1b[60;80H"},
        {"below the view of a small terminal", small, 24, MAP_ROWS + 1, 1,
         "\x1b[24H\x1b[0m\x1b[2K\x1b[24H\n"},
        {"inside the view of a small terminal", small, 24, 30, 7, "\x1b[24H\x1b[0m\x1b[2K\x1b[10;7H"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Renderer::farewell(c.view, c.terminalRows, 80, c.row, c.column), c.bytes) << c.what;
    }
}

}  // namespace
}  // namespace kmap
