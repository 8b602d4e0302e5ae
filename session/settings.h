// The three settings of the run, as the grid settings commands keep them.
#pragma once

#include "session/constants.h"

namespace kmap {

struct Settings {
    float gridType = 1;              // the axis labels: see gridLabels
    float gridSize = MAX_VARIABLES;  // 0: automatic sizing
    float fixedFlag = 1;             // 1: the first grid-size letters; otherwise the letters used
};

// How the map labels its axes, by the grid type. A fraction typed at the
// prompt stays in the Settings: it draws digits, but no headings.
enum class GridLabels {
    Letters,     // 1: each variable's letter, upper case where it is 1 ("Upper & Lower")
    Digits,      // 0: the digits 0 and 1, each variable's heading beside them ("0's & 1's")
    BareDigits,  // any other value: the digits without headings; the menu names it as it names 1
};

inline GridLabels gridLabels(float gridType) {
    if (gridType == 1) return GridLabels::Letters;
    return gridType == 0 ? GridLabels::Digits : GridLabels::BareDigits;
}

}  // namespace kmap
