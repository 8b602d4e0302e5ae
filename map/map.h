// Map generation: the records it works on and its operations.
#pragma once

#include <array>
#include <bitset>
#include <string>
#include <string_view>

#include "session/constants.h"

namespace kmap {

class Console;
struct Session;
struct Settings;

// Which variables the map shows, how the grid is split and where it stands.
// Computed from INT(grid size), so every field is a whole number.
struct MapGeometry {
    // Slots 0 to variableCount - 1: the map variables' upper-case letters;
    // slots up to 10: the middle dot; slot 11 is never written.
    std::array<std::string, MAX_VARIABLES + 1> letters{};
    int variableCount = 0;
    int gridVariableCount = 0;
    int rowVariableCount = 0;
    int columnVariableCount = 0;
    int rowBits = 0;
    int columnBits = 0;
    int rowCount = 1;
    int columnCount = 1;
    int frameTop = 5;
    int frameLeft = 1;
    friend bool operator==(const MapGeometry&, const MapGeometry&) = default;
};

// The product term being read.
struct TermState {
    std::string text;  // the letters shown after "WORKING ON: "
    std::array<int, MAX_VARIABLES + 1> trueFlags{};
    std::array<int, MAX_VARIABLES + 1> complementFlags{};
    int literalCount = 0;
    int textEnded = 0;
};

// For each map column (axis 0) and map row (axis 1), how many of the term's
// literals hold on that line.
struct AxisMatchCounts {
    std::array<std::array<int, GRAY_TABLE_LOADED + 1>, 2> entries{};
};

// The map's working records, one of each for the whole run; each map resets
// what it uses.
struct MapWork {
    MapWork() { term.text.reserve(MAX_EXPRESSION_LENGTH); }

    MapGeometry geometry;
    TermState term;
    AxisMatchCounts counts;
};

enum class MapOutcome { Completed, Aborted };

struct ScreenPosition {
    int row = 1;
    int column = 1;
};

// The geometry of the map of `expression` under `settings`.
MapGeometry computeMapGeometry(const Settings& settings, std::string_view expression);

// The cells a whole expression covers on that geometry, the same way the
// plotter decides a covered cell.
using CellSet = std::bitset<2048>;
inline constexpr int MAP_CELL_STRIDE = 64;  // index of map row r, map column c: r * 64 + c
inline int cellIndex(int mapRow, int mapColumn) { return mapRow * MAP_CELL_STRIDE + mapColumn; }
// The widest map has 64 columns and 32 rows.
static_assert(MAP_CELL_STRIDE == GRAY_TABLE_LOADED && CellSet().size() == GRAY_TABLE_SLOTS);
CellSet coveredCells(const MapGeometry& geometry, std::string_view expression);

// Opens the map screen: header, geometry, headings, labels and the empty
// grid. Leaves colour 9 and the cursor at row 46, column 1.
void drawMapScreen(Console& console, const Settings& settings, std::string_view expression,
                   MapGeometry& geometry);
// Screen row and column of map row r, map column c: inside the frame, under
// the labels of column c and beside those of row r.
inline ScreenPosition cellPosition(const MapGeometry& geometry, int mapRow, int mapColumn) {
    return {geometry.frameTop + 1 + mapRow, geometry.frameLeft + 1 + mapColumn};
}
// Paints the block of map row r, map column c in white, as the plotter marks a covered cell.
void paintCell(Console& console, const MapGeometry& geometry, int mapRow, int mapColumn);
// Writes the expression line and plots its terms one by one.
MapOutcome scanTerms(Session& session, MapWork& work);
// Counts and paints the term in work.term; true when Escape was pressed.
bool plotTerm(Session& session, MapWork& work);
// Closing message, the expression bookkeeping, the any-key prompt and the wait.
void finishMap(Session& session, MapOutcome outcome);

}  // namespace kmap
