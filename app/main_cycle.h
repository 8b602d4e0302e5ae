// The endless cycle of menu, editing and map; it ends only through quit.
#pragma once

#include "map/map_screen.h"

namespace kmap {

struct Program;
struct Session;

[[noreturn]] void runMainCycle(Program& program);

// The map of the session's expression: its geometry, computed once here, the
// map screen and the scan of its terms.
MapOutcome drawMap(Program& program);
// After a completed map its expression becomes the last expression and the
// editor starts empty; an aborted one stays for further editing. Then the
// closing message and the wait for a key.
void closeMap(Session& session, MapOutcome outcome);

}  // namespace kmap
