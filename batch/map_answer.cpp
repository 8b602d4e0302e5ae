#include "batch/map_answer.h"

#include <chrono>

#include "batch/cover_text.h"
#include "batch/map_function.h"
#include "console/console.h"
#include "console/text_output.h"
#include "map/map_geometry.h"
#include "map/map_screen.h"
#include "minimize/minimizer.h"

namespace kmap {

namespace {

// How a don't-care cell is drawn.
constexpr char DONT_CARE_MARK = 'x';

// Marks a don't-care cell where the plotter would paint its block.
void markDontCare(Console& console, const MapGeometry& geometry, int r, int c) {
    const ScreenPosition cell = cellPosition(geometry, r, c);
    console.moveCursor(cell.row, cell.column);
    console.setColour(colour::LIGHT_CYAN);
    console.writeText(std::string_view(&DONT_CARE_MARK, 1));
}

}  // namespace

MapAnswerer::MapAnswerer(const BatchOptions& options, GlyphSet glyphs, bool colours)
    : options_(options), glyphs_(glyphs), colours_(colours) {}

MapAnswer MapAnswerer::answer(std::string_view expression) {
    if (options_.action == BatchAction::Print) return {printedMap(expression), true};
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

std::string MapAnswerer::printedMap(std::string_view expression) {
    const MapGeometry geometry = computeMapGeometry(options_.settings, expression);
    drawMapScreen(console_, options_.settings.gridType, geometry);
    const CellSet covered = coveredCells(geometry, expression);
    const CellSet& dontCare = dontCareCells(geometry);
    for (int r = 0; r < geometry.rowCount; ++r) {
        for (int c = 0; c < geometry.columnCount; ++c) {
            const int cell = cellIndex(r, c);
            if (dontCare[cell]) {
                markDontCare(console_, geometry, r, c);
            } else if (covered[cell]) {
                paintCell(console_, geometry, r, c);
            }
        }
    }
    // From the top row of column labels (or the frame's top when the map has
    // no variables) to the frame's bottom.
    std::string text;
    for (int row = FIRST_LABEL_ROW; row <= frameBottom(geometry); ++row) {
        text += screenRowText(console_.screen(), row, glyphs_, colours_);
        text += '\n';
    }
    return text;
}

MapAnswer MapAnswerer::minimized(std::string_view expression) {
    const MapGeometry geometry = computeMapGeometry(options_.settings, expression);
    const CellSet covered = coveredCells(geometry, expression);
    const CellSet& dontCare = dontCareCells(geometry);
    const BooleanFunction function = mapFunction(geometry, covered, dontCare);
    const auto limit = std::chrono::duration<double>(options_.timeLimitSeconds);
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::duration_cast<std::chrono::steady_clock::duration>(limit);
    const VariableLetters letters = mapLetters(geometry);
    if (options_.productOfSums) {
        const Cover cover = minimizeProduct(function, deadline);
        return {productText(cover, letters) + "\n", cover.proven};
    }
    const Cover cover = minimizeSum(function, deadline);
    return {sumText(cover, letters) + "\n", cover.proven};
}

}  // namespace kmap
