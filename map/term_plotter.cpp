// The term plotter: counts, for every map column and every map row, how many
// of the term's literals hold there, then paints each cell whose two counts
// add up to the term's literal count. It polls for Escape after every step.
#include <string_view>

#include "app/keys.h"
#include "app/program.h"
#include "console/console.h"
#include "map/map.h"

namespace kmap {

namespace {

constexpr std::string_view PLOTTING = "NOW PLOTTING... ";
constexpr std::string_view BLOCK{&glyph::FULL_BLOCK, 1};

// One poll; true when it read Escape. Any other key is dropped.
bool escapePressed(Program& program) {
    getKey(program);
    return program.key.code == KEY_ESCAPE;
}

// Adds map variable j's literal to the counts of its axis. Every label index
// up to the column count is counted, also for a row variable.
bool countVariable(Program& program, int j) {
    const TermState& term = program.term;
    auto& axis = program.counts.entries[j % 2];
    const int k = j / 2;
    for (int i = 0; i < program.geometry.columnCount; ++i) {
        const int* flags =
            grayDigit(program.tables, i, k) == '1' ? term.trueFlags.data() : term.complementFlags.data();
        if (flags[j] == 1) ++axis[i];
        if (escapePressed(program)) return true;
    }
    return false;
}

// Fills the counts for the term; true when Escape was pressed.
bool countLiterals(Program& program) {
    const int columns = program.geometry.columnCount;
    for (auto& axis : program.counts.entries) {
        for (int i = 0; i < columns; ++i) axis[i] = 0;
    }
    const TermState& term = program.term;
    for (int j = 0; j < program.geometry.variableCount; ++j) {
        if (term.trueFlags[j] != 1 && term.complementFlags[j] != 1) continue;
        if (countVariable(program, j)) return true;
    }
    return false;
}

// Paints the covered cells row by row; true when Escape was pressed.
bool paintCells(Program& program) {
    Console& console = program.console;
    const MapGeometry& geometry = program.geometry;
    const auto& columnCounts = program.counts.entries[0];
    const auto& rowCounts = program.counts.entries[1];
    const int literals = program.term.literalCount;
    for (int r = 0; r < geometry.rowCount; ++r) {
        const int columnNeeds = literals - rowCounts[r];  // what a column must add for a covered cell
        for (int c = 0; c < geometry.columnCount; ++c) {
            if (columnCounts[c] == columnNeeds) {
                const ScreenPosition cell = cellPosition(geometry, r, c);
                console.moveCursor(cell.row, cell.column);
                console.setColour(colour::WHITE);
                console.writeText(BLOCK);
            }
            if (escapePressed(program)) return true;
        }
    }
    return false;
}

}  // namespace

bool plotTerm(Program& program) {
    if (countLiterals(program)) return true;
    Console& console = program.console;
    blankRows(console, STATUS_ROW, STATUS_CELLS);
    console.setColour(colour::LIGHT_GREEN);
    console.moveCursor(STATUS_ROW, 1);
    console.writeLine(PLOTTING);
    return paintCells(program);
}

}  // namespace kmap
