// The term plotter: counts, for every map column and every map row, how many
// of the term's literals hold there, then paints each cell whose two counts
// add up to the term's literal count. It polls for Escape after every step.
#include <string_view>

#include "console/console.h"
#include "map/below_grid.h"
#include "map/map_screen.h"
#include "map/terms.h"
#include "session/keys.h"
#include "session/session.h"

namespace kmap {

namespace {

constexpr std::string_view PLOTTING = "NOW PLOTTING... ";
constexpr std::string_view BLOCK{&glyph::FULL_BLOCK, 1};

// One poll; true when it read Escape. Any other key is dropped.
bool escapePressed(Session& session) {
    getKey(session);
    return session.key.code == KEY_ESCAPE;
}

// Fills the counts for the term, polling after each line; true when Escape was pressed.
bool countLiterals(Session& session, const MapGeometry& geometry, MapWork& work) {
    return countTermLines(geometry, work.term, work.counts, [&session] { return escapePressed(session); });
}

// Paints the covered cells row by row, polling after each cell; true when
// Escape was pressed.
bool paintCells(Session& session, const MapGeometry& geometry, const MapWork& work) {
    Console& console = session.console;
    return walkTermCells(geometry, work.term, work.counts, [&](int r, int c, bool covered) {
        if (covered) paintCell(console, geometry, r, c);
        return escapePressed(session);
    });
}

}  // namespace

void paintCell(Console& console, const MapGeometry& geometry, int mapRow, int mapColumn) {
    const ScreenPosition cell = cellPosition(geometry, mapRow, mapColumn);
    console.moveCursor(cell.row, cell.column);
    console.setColour(colour::WHITE);
    console.writeText(BLOCK);
}

bool plotTerm(Session& session, const MapGeometry& geometry, MapWork& work) {
    if (countLiterals(session, geometry, work)) return true;
    Console& console = session.console;
    blankRows(console, STATUS_ROW, STATUS_CELLS);
    console.setColour(colour::LIGHT_GREEN);
    console.moveCursor(STATUS_ROW, 1);
    console.writeLine(PLOTTING);
    return paintCells(session, geometry, work);
}

}  // namespace kmap
