// The map as a complete LaTeX document that needs only the article class and
// TikZ: the same picture as the SVG, in one tikzpicture that defines its own
// colours, so that it can be pasted into another document as it is.
#pragma once

#include <string>

#include "picture/cover_map.h"

namespace kmap {

std::string texDocument(const MapPicture& picture);
// The tikzpicture environment alone.
std::string tikzPicture(const MapPicture& picture);

}  // namespace kmap
