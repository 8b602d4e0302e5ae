// The printed map: the map screen's rows from the column labels to the
// bottom of the frame, each cell as the map shows it, and with a cover each
// term's tag in its cells and one legend line per term below the frame.
#pragma once

#include <string>

#include "console/cp437.h"
#include "console/screen_console.h"
#include "picture/cover_map.h"

namespace kmap {

// Draws the picture's map on `console` and reads it back: lines ended by
// "\n", in colour when `colours` is set. A cell that a term covers shows the
// tag of the first such term; the others show a block, a dot or "x".
std::string printedMapText(ScreenConsole& console, const MapPicture& picture, GlyphSet glyphs, bool colours);

}  // namespace kmap
