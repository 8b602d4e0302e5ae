// Shared pieces of the in-process map tests: a program on the scripted
// console, a way to run a map, and readers that turn screen cells back into
// readable text and colour strings.
#pragma once

#include <cstddef>
#include <string>

#include "app/program.h"
#include "console/console.h"
#include "console/scripted_console.h"
#include "map/map.h"
#include "session/session.h"

namespace kmap::test {

// One program on its own scripted console.
struct MapRun {
    explicit MapRun(std::string expression, Settings settings = {}) {
        session.expression = std::move(expression);
        session.settings = settings;
    }
    ScriptedConsole console;
    Program program{console};
    Session& session = program.session;
    MapWork& work = program.map;

    const Screen& screen() const { return console.screen(); }
    void computeGeometry() { work.geometry = computeMapGeometry(session.settings, session.expression); }
    void drawScreen() { drawMapScreen(console, session.settings, session.expression, work.geometry); }
    // Draws the map screen and scans the expression, as the main cycle does.
    MapOutcome draw() {
        drawScreen();
        return scanTerms(session, work);
    }
    // Lets the plotter read Escape at poll number `poll`, counted from 1.
    void escapeAtPoll(std::size_t poll) {
        console.addEmptyPolls(poll - 1);
        console.addKeys({std::string(1, KEY_ESCAPE)});
    }
};

inline Settings fixedAt(float gridSize, float gridType = 1) { return {gridType, gridSize, 1}; }
inline Settings scanned(float gridSize, float gridType = 1) { return {gridType, gridSize, 0}; }

// UTF-8 for the code page 437 codes the map draws; ASCII as it is.
inline std::string glyphText(std::uint8_t code) {
    switch (code) {
        case 179:
            return "│";
        case 186:
            return "║";
        case 187:
            return "╗";
        case 188:
            return "╝";
        case 191:
            return "┐";
        case 192:
            return "└";
        case 196:
            return "─";
        case 200:
            return "╚";
        case 201:
            return "╔";
        case 205:
            return "═";
        case 217:
            return "┘";
        case 218:
            return "┌";
        case 219:
            return "█";
        case 250:
            return "·";
        default:
            return code < 128 ? std::string(1, static_cast<char>(code)) : "?";
    }
}

// Columns first to last of a screen row, as UTF-8.
inline std::string text(const Screen& screen, int row, int first = 1, int last = SCREEN_COLUMNS) {
    std::string out;
    for (int column = first; column <= last; ++column) out += glyphText(screen.cell(row, column).code);
    return out;
}

// A whole row as text, trailing blanks dropped.
inline std::string trimmedText(const Screen& screen, int row) {
    std::string out = text(screen, row);
    out.erase(out.find_last_not_of(' ') + 1);
    return out;
}

// The foreground colours of columns first to last, one hex digit per cell.
inline std::string colours(const Screen& screen, int row, int first = 1, int last = SCREEN_COLUMNS) {
    std::string out;
    for (int column = first; column <= last; ++column)
        out += "0123456789abcdef"[screen.cell(row, column).foreground];
    return out;
}

// `text` repeated `times` times.
inline std::string repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

// Number of cells in the grid that hold the full block.
inline int paintedCells(const MapRun& run) {
    const Screen& screen = run.screen();
    const MapGeometry& geometry = run.work.geometry;
    int count = 0;
    for (int r = 0; r < geometry.rowCount; ++r) {
        for (int c = 0; c < geometry.columnCount; ++c) {
            const ScreenPosition cell = cellPosition(geometry, r, c);
            if (screen.cell(cell.row, cell.column).code == static_cast<std::uint8_t>(glyph::FULL_BLOCK))
                ++count;
        }
    }
    return count;
}

}  // namespace kmap::test
