// The part of the screen a terminal shows. On a terminal smaller than the
// screen the view is what fits, less one row that names the size needed, and
// the cursor and page keys scroll it.
#pragma once

#include <string_view>

#include "terminal/renderer.h"

namespace kmap {

// How far the view is scrolled: screen rows above it, screen columns left of it.
struct ViewScroll {
    int top = 0;
    int left = 0;
    friend bool operator==(const ViewScroll&, const ViewScroll&) = default;
};

// The view of a screen of `screenRows` rows on a terminal of `terminalRows`
// by `terminalColumns`, scrolled by `scroll` (clamped onto the screen). The
// cursor fields are left at their defaults.
View fitView(int screenRows, int terminalRows, int terminalColumns, ViewScroll scroll);

// The scroll after `key` (a console key) on `view` of a screen of
// `screenRows` rows; `scroll` itself when the key does not scroll or the
// whole screen fits.
ViewScroll scrollFor(std::string_view key, const View& view, int screenRows, ViewScroll scroll);

}  // namespace kmap
