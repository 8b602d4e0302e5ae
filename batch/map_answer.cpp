#include "batch/map_answer.h"

#include <chrono>

#include "batch/cover_text.h"
#include "batch/map_function.h"
#include "batch/printed_map.h"
#include "batch/svg_writer.h"
#include "batch/tex_writer.h"
#include "map/map_geometry.h"
#include "minimize/minimizer.h"

namespace kmap {

MapAnswerer::MapAnswerer(const BatchOptions& options, GlyphSet glyphs, bool colours)
    : options_(options), glyphs_(glyphs), colours_(colours) {}

MapAnswer MapAnswerer::answer(std::string_view expression) {
    if (options_.action == BatchAction::Print) return printedMap(expression);
    return minimized(expression);
}

const CellSet& MapAnswerer::dontCareCells(const MapGeometry& geometry) {
    if (!options_.dontCare) return dontCare_;  // stays empty
    if (dontCareMap_ != geometry) {
        dontCare_ = coveredCells(geometry, *options_.dontCare);
        dontCareMap_ = geometry;
    }
    return dontCare_;
}

Cover MapAnswerer::minimalCover(const MapGeometry& geometry, std::string_view expression,
                                const CellSet& covered, const CellSet& dontCare) const {
    const BooleanFunction function = mapFunction(geometry, covered, dontCare);
    const auto limit = std::chrono::duration<double>(options_.timeLimitSeconds);
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::duration_cast<std::chrono::steady_clock::duration>(limit);
    if (options_.productOfSums) return minimizeProduct(function, deadline);
    // The expression's own terms are the answer when there is no time for more.
    return minimizeSum(function, deadline, termCubes(geometry, expression));
}

std::string MapAnswerer::written(const MapPicture& picture) {
    switch (options_.format) {
        case OutputFormat::Svg:
            return svgDocument(picture);
        case OutputFormat::Tex:
            return texDocument(picture);
        case OutputFormat::Text:
            break;
    }
    return printedMapText(console_, picture, glyphs_, colours_);
}

MapAnswer MapAnswerer::printedMap(std::string_view expression) {
    const MapGeometry geometry = computeMapGeometry(options_.settings, expression);
    const CellSet covered = coveredCells(geometry, expression);
    const CellSet& dontCare = dontCareCells(geometry);
    MapPicture picture = mapPicture(expression, geometry, options_.settings.gridType, covered, dontCare);
    bool proven = true;
    if (options_.cover) {
        const Cover cover = minimalCover(geometry, expression, covered, dontCare);
        addCover(picture, orderedTerms(cover, mapLetters(geometry), options_.productOfSums),
                 options_.productOfSums);
        proven = cover.proven;
    }
    return {written(picture), proven};
}

MapAnswer MapAnswerer::minimized(std::string_view expression) {
    const MapGeometry geometry = computeMapGeometry(options_.settings, expression);
    const CellSet covered = coveredCells(geometry, expression);
    const Cover cover = minimalCover(geometry, expression, covered, dontCareCells(geometry));
    const VariableLetters letters = mapLetters(geometry);
    const std::string text = options_.productOfSums ? productText(cover, letters) : sumText(cover, letters);
    return {text + "\n", cover.proven};
}

}  // namespace kmap
