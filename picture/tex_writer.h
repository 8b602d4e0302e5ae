// The map as a complete LaTeX document that needs only the article class and
// TikZ: the same picture as the SVG, in one tikzpicture that defines its own
// colours, so that it can be pasted into another document as it is.
#pragma once

#include <string>
#include <vector>

#include "picture/cover_map.h"

namespace kmap {

std::string texDocument(const MapPicture& picture);
// The maps of several outputs in one document, each under its name.
std::string texDocument(const std::vector<NamedPicture>& pictures);
// The tikzpicture environment alone.
std::string tikzPicture(const MapPicture& picture);

}  // namespace kmap
