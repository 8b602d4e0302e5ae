// Expressions in the program's notation, each on the map the interactive
// program would draw for it, with the don't-care expressions' cells.
#pragma once

#include <optional>
#include <string_view>

#include "batch/source.h"

namespace kmap {

class ExpressionSource : public LineSource {
public:
    explicit ExpressionSource(const BatchOptions& options);
    // Checks the text as the editor would take it, then reads it.
    SourceResult read(std::string_view text) override;
    // The function of a checked and normalised expression (or of the
    // constant 0 or 1) on its map.
    MappedFunction function(std::string_view expression);

private:
    // Fills `mapped`, a function with nothing set, as function() does.
    void fill(MappedFunction& mapped, std::string_view expression);
    // The minterms the don't-care expressions cover on this map, worked
    // out again only when the map differs from the last one.
    const TruthTable& dontCareMinterms(const MapGeometry& geometry);

    const BatchOptions& options_;
    Settings settings_;
    std::optional<MapGeometry> dontCareMap_;  // the map dontCare_ was worked out on
    TruthTable dontCare_;
};

}  // namespace kmap
