// The map as one standalone SVG 1.1 document: headings and axis labels, the
// grid with one <rect> per cell (data-row, data-column, data-value), the
// don't-cares, and with a cover each term's loops in its colour (one rounded
// <rect data-term> per piece) and a legend of the terms under the map.
#pragma once

#include <string>
#include <vector>

#include "picture/cover_map.h"

namespace kmap {

// Pixels per cell width of the picture.
inline constexpr int SVG_CELL_PIXELS = 20;

std::string svgDocument(const MapPicture& picture);
// The maps of several outputs in one document, one under another, each
// under its name.
std::string svgDocument(const std::vector<NamedPicture>& pictures);

}  // namespace kmap
