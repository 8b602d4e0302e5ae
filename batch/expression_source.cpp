// Expressions in the program's notation, on the map the interactive program
// would draw for them.
#include "batch/expression_source.h"

#include "batch/expression_check.h"

namespace kmap {

namespace {

CellSet allCells(const MapGeometry& geometry) {
    CellSet all;
    for (int r = 0; r < geometry.rowCount; ++r) {
        for (int c = 0; c < geometry.columnCount; ++c) all.set(cellIndex(r, c));
    }
    return all;
}

// The cells a checked and normalised expression (or the constant 0 or 1) covers.
CellSet expressionCells(const MapGeometry& geometry, std::string_view expression) {
    if (const auto constant = expressionConstant(expression))
        return *constant ? allCells(geometry) : CellSet{};
    return coveredCells(geometry, expression);
}

}  // namespace

ExpressionSource::ExpressionSource(const BatchOptions& options)
    : options_(options), settings_(options.settings) {}

SourceResult ExpressionSource::read(std::string_view text) {
    if (const auto error = expressionError(text)) return {{}, *error};
    return {{function(normalizedExpression(text))}, {}};
}

MappedFunction ExpressionSource::function(std::string_view expression) {
    // A constant has no letters: its map is the map of no letters.
    MappedFunction mapped = emptyFunction(settings_, expressionConstant(expression) ? "" : expression);
    const CellSet covered = expressionCells(mapped.geometry, expression);
    mapped.function = mapFunction(mapped.geometry, covered, dontCareCells(mapped.geometry));
    mapped.text = expression;
    // A cover to fall back on when the time limit leaves none better.
    if (options_.action == BatchAction::Minimize || options_.cover) {
        if (const auto constant = expressionConstant(expression)) {
            if (*constant) mapped.ownTerms.push_back(Cube{});
        } else {
            mapped.ownTerms = termCubes(mapped.geometry, expression);
        }
    }
    return mapped;
}

const CellSet& ExpressionSource::dontCareCells(const MapGeometry& geometry) {
    if (dontCareMap_ != geometry) {
        dontCare_.reset();
        for (const auto& expression : options_.dontCare) dontCare_ |= expressionCells(geometry, expression);
        dontCareMap_ = geometry;
    }
    return dontCare_;
}

std::unique_ptr<LineSource> makeExpressionSource(const BatchOptions& options) {
    return std::make_unique<ExpressionSource>(options);
}

}  // namespace kmap
