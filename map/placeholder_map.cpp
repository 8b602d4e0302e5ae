// Temporary bodies so the program links while map generation is written.
#include "app/program.h"
#include "map/map.h"

namespace kmap {
void computeMapGeometry(Program&) {}
void drawMapScreen(Program&) {}
ScreenPosition cellPosition(const MapGeometry& g, int r, int c) { return {g.frameTop + 1 + r, g.frameLeft + 1 + c}; }
MapOutcome scanTerms(Program&) { return MapOutcome::Completed; }
bool plotTerm(Program&) { return false; }
void finishMap(Program&, MapOutcome) {}
}  // namespace kmap
