// The state that lives for the whole run: the session every floor shares,
// the geometry of the map being drawn and the map's working records.
#pragma once

#include "console/console.h"
#include "map/map_geometry.h"
#include "map/map_screen.h"
#include "session/session.h"

namespace kmap {

struct Program {
    explicit Program(Console& console) : session(console) {}

    Session session;
    MapGeometry geometry;  // computed once per map, read by everything that draws it
    MapWork map;
};

}  // namespace kmap
