// The renderer on a terminal without back-colour erase, replayed on a small
// model of one: every cell of the terminal gets the program's background
// (black, and red behind the size note), the margins too, while a terminal with it gets the same bytes as
// ever.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "terminal/renderer.h"
#include "terminal/terminal_view.h"

namespace kmap {
namespace {

// Lies outside the colour numbers 0 to 7 that control() stores, so a painted cell, black included,
// never equals it.
constexpr int DEFAULT = -1;  // the terminal's own background

// The backgrounds a terminal shows after the renderer's bytes: cursor moves,
// background colours, erases (with or without back-colour erase) and text.
class TerminalModel {
public:
    TerminalModel(int rows, int columns, bool backColourErase)
        : columns_(columns), erase_(backColourErase), cells_(rows * columns, DEFAULT) {}

    // Takes the bytes in order and keeps cursor, colour and cells between calls, so a second frame
    // lands on top of the first.
    void play(std::string_view bytes) {
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            const char ch = bytes[i];
            if (ch == '\x1b' && i + 1 < bytes.size() && bytes[i + 1] == '[') {
                // The final byte of a control sequence lies in 0x40 to 0x7e. For ESC [ 3 ; 5 H the
                // scan stops at H and passes on "3;5".
                std::size_t end = i + 2;
                while (end < bytes.size() && (bytes[end] < 0x40 || bytes[end] > 0x7e)) ++end;
                control(bytes.substr(i + 2, end - i - 2), bytes[end]);
                // The loop's own increment then steps past the final byte, so no part of the
                // sequence is drawn as text.
                i = end;
            } else if (ch == '\r') {
                column_ = 1;
            } else if (ch != '\a' && (static_cast<unsigned char>(ch) & 0xC0) != 0x80) {
                // Continuation bytes of UTF-8 are left out by the test above, so a character of
                // several bytes paints one cell and moves the cursor once.
                cell(row_, column_) = background_;  // a character (the lead byte of UTF-8)
                // The cursor stays in the last column instead of wrapping, so cell() is not asked
                // for a column past the row's end.
                column_ = std::min(column_ + 1, columns_);
            }
        }
    }
    // The cells that show the terminal's own background.
    int unpainted() const {
        int count = 0;
        for (const int background : cells_) count += background == DEFAULT;
        return count;
    }

private:
    void control(std::string_view parameters, char final) {
        // Starts with one zero, so a sequence without parameters still has numbers[0]; "3;5"
        // becomes 3 and 5.
        std::vector<int> numbers{0};
        for (const char ch : parameters) {
            if (ch == ';') numbers.push_back(0);
            if (ch >= '0' && ch <= '9') numbers.back() = numbers.back() * 10 + (ch - '0');
        }
        // Private modes, marked by a leading question mark, paint nothing and must not be taken
        // for the plain sequences below.
        if (parameters.starts_with('?')) return;
        // This is the whole difference between the two kinds of terminal: an erase leaves either
        // the current background or the terminal's own.
        const int fill = erase_ ? background_ : DEFAULT;
        switch (final) {
            case 'H':
                // Positions count from 1, so a missing or zero row means the first one.
                row_ = std::max(numbers[0], 1);
                column_ = numbers.size() > 1 ? numbers[1] : 1;
                break;
            case 'G':
                column_ = std::max(numbers[0], 1);
                break;
            case 'm':
                for (const int n : numbers) {
                    // The numbers apply from left to right: "0;41" first resets the background and
                    // then sets it to 1.
                    if (n == 0) background_ = DEFAULT;
                    if (n >= 40 && n <= 47) background_ = n - 40;
                }
                break;
            case 'J':
                // The parameter is not looked at: each such erase fills the whole screen, and the
                // cursor stays where it is.
                for (int& background : cells_) background = fill;
                break;
            case 'K':
                for (int column = column_; column <= columns_; ++column) cell(row_, column) = fill;
                break;
            default:
                break;
        }
    }
    // Turns the 1-based position into an index into the cells, stored row by row: with 80 columns,
    // row 2, column 1 is index 80.
    int& cell(int row, int column) { return cells_[(row - 1) * columns_ + (column - 1)]; }

    int columns_;
    bool erase_;
    std::vector<int> cells_;
    int row_ = 1, column_ = 1, background_ = DEFAULT;
};

// Black and red both count as painted here, since the check only looks for cells left at DEFAULT.
TEST(RendererBackground, EveryCellIsBlackWithoutBackColourErase) {
    const struct {
        const char* name;
        ScreenMode mode;
        int rows, columns;
    } cases[] = {
        {"menu, the terminal's size", ScreenMode::MenuMode, MENU_ROWS, SCREEN_COLUMNS},
        {"menu, a larger terminal", ScreenMode::MenuMode, 40, 100},
        {"map, a smaller terminal with the size note", ScreenMode::MapMode, 30, 90},
        {"map, narrower and shorter", ScreenMode::MapMode, 24, 70},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Screen screen;
        screen.setMode(c.mode);
        screen.setColour(colour::YELLOW);
        screen.moveCursor(3, 5);
        screen.writeText("Ab + cD");
        const View view = fitView(screen.rows(), c.rows, c.columns, {});
        for (const bool erase : {true, false}) {
            Renderer renderer;
            renderer.setBackColourErase(erase);
            renderer.setTerminalSize(c.rows, c.columns);
            // A new model for each setting begins with all cells unpainted, so nothing carries
            // over from the round before.
            TerminalModel terminal(c.rows, c.columns, erase);
            terminal.play(renderer.frame(screen, view));
            EXPECT_EQ(terminal.unpainted(), 0) << (erase ? "with" : "without") << " back-colour erase";
            // The model keeps its cells, so an erase in the repaint can turn them back to DEFAULT,
            // and the renderer has to paint them again.
            renderer.invalidate();  // a repaint, after a Ctrl-L
            terminal.play(renderer.frame(screen, view));
            EXPECT_EQ(terminal.unpainted(), 0) << "after a repaint";
        }
        // The counter-check: if this left no cell unpainted, the zero counts above would prove
        // nothing.
        Renderer unaware;  // told nothing: the bytes of a terminal with back-colour erase
        TerminalModel terminal(c.rows, c.columns, false);
        terminal.play(unaware.frame(screen, view));
        EXPECT_GT(terminal.unpainted(), 0) << "the model shows the fault the renderer avoids";
    }
}

// Naming the size and the erase support must not change the output, so a renderer that was told
// neither serves as the reference.
TEST(RendererBackground, ATerminalWithBackColourEraseGetsTheSameBytes) {
    Screen screen;
    screen.moveCursor(10, 10);
    screen.writeText("x");
    Renderer plain;
    Renderer told;
    told.setBackColourErase(true);
    told.setTerminalSize(50, 120);
    EXPECT_EQ(told.frame(screen, View{}), plain.frame(screen, View{}));
}

// The name "screen" alone means no back-colour erase, also with a suffix, but inside tmux the same
// name means it is there. An unset name counts as having it.
TEST(RendererBackground, KnownFromTheTerminalsName) {
    const struct {
        const char* term;
        bool insideTmux;
        bool erase;
    } cases[] = {
        {"screen", false, false},
        {"screen-256color", false, false},
        {"screen.xterm-256color", false, false},
        {"screen", true, true},
        {"tmux-256color", false, true},
        {"xterm-256color", false, true},
        {"rxvt-unicode-256color", false, true},
        {"linux", false, true},
        {nullptr, false, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hasBackColourErase(c.term, c.insideTmux), c.erase) << (c.term ? c.term : "unset");
    }
}

}  // namespace
}  // namespace kmap
