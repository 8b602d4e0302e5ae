// Answers one expression in the batch mode: its finished map (as text, SVG
// or TeX, with or without its minimal cover drawn on it), or a minimal sum
// of products or product of sums of what the map shows.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "batch/batch_options.h"
#include "batch/cover_map.h"
#include "console/cp437.h"
#include "console/screen_console.h"
#include "map/map_geometry.h"

namespace kmap {

struct MapAnswer {
    std::string text;    // what goes to standard output, lines ended by "\n"
    bool proven = true;  // false when the time limit cut the minimisation short
};

class MapAnswerer {
public:
    MapAnswerer(const BatchOptions& options, GlyphSet glyphs, bool colours);
    // The answer for a checked and normalised expression.
    MapAnswer answer(std::string_view expression);

private:
    MapAnswer printedMap(std::string_view expression);
    MapAnswer minimized(std::string_view expression);
    // The minimal sum, or with --pos the minimal product, of the map's function.
    Cover minimalCover(const MapGeometry& geometry, std::string_view expression, const CellSet& covered,
                       const CellSet& dontCare) const;
    // The picture in the chosen format.
    std::string written(const MapPicture& picture);
    // The cells the don't-care expression covers on this map, worked out
    // again only when the map differs from the last one.
    const CellSet& dontCareCells(const MapGeometry& geometry);

    const BatchOptions& options_;
    GlyphSet glyphs_;
    bool colours_;
    ScreenConsole console_;                   // the map is drawn here, then read back
    std::optional<MapGeometry> dontCareMap_;  // the map dontCare_ was worked out on
    CellSet dontCare_;
};

}  // namespace kmap
