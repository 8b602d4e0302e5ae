// Shared pieces of the end-to-end map tests: the expected map screens, built
// on the independent model of the sample map, and a cell-by-cell comparison
// of the terminal's screen with them.
#pragma once

#include <string>
#include <vector>

#include "pty_terminal.h"
#include "terminal_checks.h"
#include "tests/support/expected_map_screen.h"
#include "tests/support/longest_expression.h"

namespace kmap::e2e {

inline constexpr std::string_view ANY_KEY_PROMPT = "PRESS <ANY KEY> TO CONTINUE...";
inline constexpr std::string_view MENU_PROMPT =
    "ENTER EXPRESSION (COMMANDS: 1=USE LAST, 2=SET TYPE, 3=SET SIZE, <ESC>=QUIT)";

// The cells of one row of UTF-8 text.
inline std::vector<std::string> splitCells(const std::string& text) {
    std::vector<std::string> cells;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        cells.push_back(text.substr(i, length));
        i += length;
    }
    return cells;
}

// "Ab+cD" over and over, joined by "+", as long as the line editor allows:
// a long map whose cells are exactly those of "Ab + cD".
inline std::string longSampleExpression() {
    std::string expression = "Ab+cD";
    while (expression.size() + 6 <= 319) expression += "+Ab+cD";
    return expression;
}

using test::longestExpression;

// The expression line of the map screen, rows 46 on: "K-MAP FOR: " in light
// blue, then the expression in white, running on over the rows.
inline void setExpressionLine(test::ExpectedScreen& screen, const std::string& expression) {
    const std::string line = "K-MAP FOR: " + expression;
    for (int row = 46; row <= 50; ++row) {
        screen.text[row].clear();
        screen.colours[row].clear();
    }
    for (std::size_t i = 0; i < line.size(); ++i) {
        const int row = 46 + static_cast<int>(i / 80);
        test::put(screen, row, std::string(1, line[i]), i < 11 ? '9' : 'f');
    }
    for (int row = 46; row <= 50; ++row) test::padRow(screen, row);
}

// The sample map screen with another expression of the same cells.
inline test::ExpectedScreen sampleScreenFor(const std::string& expression) {
    test::ExpectedScreen screen = test::sampleMapScreen();
    setExpressionLine(screen, expression);
    return screen;
}

inline int colourDigit(char digit) { return digit <= '9' ? digit - '0' : digit - 'a' + 10; }

// Where the terminal differs from `expected`: glyphs everywhere, foreground
// colours where the expected cell is not blank (a terminal keeps no colour
// for a blank). Empty when they agree; at most `limit` differences listed.
inline std::string screenDifferences(const PtyTerminal& term, const test::ExpectedScreen& expected,
                                     int limit = 12) {
    std::string report;
    int found = 0;
    if (term.rows() != 60 || term.columns() != 80) return "the terminal is not 80 x 60";
    for (int row = 1; row <= 60; ++row) {
        const std::vector<std::string> cells = splitCells(expected.text[row]);
        if (cells.size() != 80 || expected.colours[row].size() != 80)
            return "bad expected row " + std::to_string(row);
        for (int column = 1; column <= 80; ++column) {
            const std::string& glyph = cells[column - 1];
            const std::string shown = term.cellText(row, column);
            bool same = shown == glyph;
            std::string what;
            if (!same) {
                what.append("'").append(shown).append("' instead of '").append(glyph).append("'");
            } else if (glyph != " ") {
                const CellColour fg = term.foreground(row, column);
                const int wanted = PC_TO_ANSI[colourDigit(expected.colours[row][column - 1])];
                same = fg.indexed && !fg.isDefault && fg.index == wanted;
                if (!same) {
                    what.append("colour ").append(std::to_string(fg.index));
                    what.append(" instead of ").append(std::to_string(wanted));
                }
            }
            if (!same && ++found <= limit) {
                report.append("(").append(std::to_string(row)).append(",").append(std::to_string(column));
                report.append("): ").append(what).append("\n");
            }
        }
    }
    if (found > limit) report += std::to_string(found - limit) + " more\n";
    if (!report.empty()) {
        report += "screen:\n";
        for (int row = 1; row <= 60; ++row) report += term.rowText(row) + "\n";
    }
    return report;
}

// Waits until the screen equals `expected`; the differences when it does not.
inline std::string waitForScreen(PtyTerminal& term, const test::ExpectedScreen& expected,
                                 std::chrono::milliseconds timeout = STATE_CEILING) {
    if (term.waitFor([&] { return screenDifferences(term, expected, 1).empty(); }, timeout)) return {};
    return screenDifferences(term, expected);
}

// The first `count` cells of the editing area (rows 21 to 24) as text.
inline std::string editingArea(const PtyTerminal& term, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += term.cellText(21 + i / 80, 1 + i % 80);
    return text;
}

// The glyphs of the editor's spinner frames.
inline bool isSpinner(const std::string& cell) {
    return cell == " " || cell == "░" || cell == "▒" || cell == "▓" || cell == "█";
}

// True when the editing area holds exactly `expression` and then the spinner.
inline bool editingAreaHolds(const PtyTerminal& term, const std::string& expression) {
    const int length = static_cast<int>(expression.size());
    if (editingArea(term, length) != expression) return false;
    if (length < 320 && !isSpinner(term.cellText(21 + length / 80, 1 + length % 80))) return false;
    for (int i = length + 1; i < 320; ++i) {
        if (term.cellText(21 + i / 80, 1 + i % 80) != " ") return false;
    }
    return true;
}

}  // namespace kmap::e2e
