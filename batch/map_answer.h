// Answers one expression in the batch mode: its finished map as text, or a
// minimal sum of products or product of sums of what the map shows.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "batch/batch_options.h"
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
    std::string printedMap(std::string_view expression);
    MapAnswer minimized(std::string_view expression);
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
