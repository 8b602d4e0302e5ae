// The three settings of the run, as the grid settings commands keep them.
#pragma once

#include "session/constants.h"

namespace kmap {

struct Settings {
    float gridType = 1;              // 0: digit labels; otherwise letter labels
    float gridSize = MAX_VARIABLES;  // 0: automatic sizing
    float fixedFlag = 1;             // 1: the first grid-size letters; otherwise the letters used
};

}  // namespace kmap
