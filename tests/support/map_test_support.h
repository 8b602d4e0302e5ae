// Shared pieces of the in-process map tests: a program on the scripted
// console, a way to run a map, and a count of its painted cells.
#pragma once

#include <cstddef>
#include <string>

#include "app/main_cycle.h"
#include "app/program.h"
#include "console/console.h"
#include "map/map_geometry.h"
#include "map/map_screen.h"
#include "session/session.h"
#include "tests/support/scripted_console.h"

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
    MapGeometry& geometry = program.geometry;
    MapWork& work = program.map;

    const Screen& screen() const { return console.screen(); }
    void computeGeometry() { geometry = computeMapGeometry(session.settings, session.expression); }
    void drawScreen() {
        computeGeometry();
        drawMapScreen(console, gridLabels(session.settings.gridType), geometry);
    }
    // Draws the map screen and scans the expression, as the main cycle does.
    MapOutcome draw() { return drawMap(program); }
    // Lets the plotter read Escape at poll number `poll`, counted from 1.
    void escapeAtPoll(std::size_t poll) {
        console.addEmptyPolls(poll - 1);
        console.addKeys({std::string(1, KEY_ESCAPE)});
    }
};

inline Settings fixedAt(float gridSize, float gridType = 1) { return {gridType, gridSize, 1}; }
inline Settings scanned(float gridSize, float gridType = 1) { return {gridType, gridSize, 0}; }

// Number of cells in the grid that hold the full block.
inline int paintedCells(const MapRun& run) {
    const Screen& screen = run.screen();
    const MapGeometry& geometry = run.geometry;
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
