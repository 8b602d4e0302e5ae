// The map on the screen: the map screen with its labels and frame, the term
// scanner, the plotter and the closing of a map. The geometry they draw is
// computed once per map by the caller (map/map_geometry.h).
#pragma once

#include "map/map_geometry.h"
#include "map/terms.h"
#include "session/constants.h"
#include "session/settings.h"

namespace kmap {

class Console;
struct Session;

// The map's working records, one of each for the whole run; each map resets
// what it uses.
struct MapWork {
    MapWork() { term.text.reserve(MAX_EXPRESSION_LENGTH); }

    TermState term;
    AxisMatchCounts counts;
};

enum class MapOutcome { Completed, Aborted };

// Opens the map screen of `geometry`: header, headings (with GridLabels::Digits
// only), labels and the empty grid. Leaves colour 9 and the cursor at row 46,
// column 1.
void drawMapScreen(Console& console, GridLabels labels, const MapGeometry& geometry);
// Paints the block of map row r, map column c in white, as the plotter marks a covered cell.
void paintCell(Console& console, const MapGeometry& geometry, int mapRow, int mapColumn);
// Writes the expression line and plots its terms one by one.
MapOutcome scanTerms(Session& session, const MapGeometry& geometry, MapWork& work);
// Counts and paints the term in work.term; true when Escape was pressed.
bool plotTerm(Session& session, const MapGeometry& geometry, MapWork& work);
// The closing message, the any-key prompt and the wait.
void finishMap(Session& session, MapOutcome outcome);

}  // namespace kmap
