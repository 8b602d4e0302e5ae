// The state that lives for the whole run: the session every floor shares and
// the map's working records.
#pragma once

#include "console/console.h"
#include "map/map.h"
#include "session/session.h"

namespace kmap {

struct Program {
    explicit Program(Console& console) : session(console) {}

    Session session;
    MapWork map;
};

}  // namespace kmap
