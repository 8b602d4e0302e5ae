// Expressions in the program's notation, on the map the interactive program
// would draw for them.
#include "batch/expression_source.h"

#include "batch/expression_check.h"

namespace kmap {

namespace {

// The terms of a checked and normalised expression (or of the constant 0 or
// 1) as cubes on its map.
std::vector<Cube> expressionTerms(const MapGeometry& geometry, std::string_view expression) {
    if (const auto constant = expressionConstant(expression))
        return *constant ? std::vector<Cube>{Cube{}} : std::vector<Cube>{};
    return termCubes(geometry, expression);
}

}  // namespace

ExpressionSource::ExpressionSource(const BatchOptions& options)
    : options_(options), settings_(options.settings) {}

SourceResult ExpressionSource::read(std::string_view text) {
    if (const auto error = expressionError(text)) return {{}, *error};
    SourceResult result;
    fill(result.functions.emplace_back(), normalizedExpression(text));
    return result;
}

MappedFunction ExpressionSource::function(std::string_view expression) {
    MappedFunction mapped;
    fill(mapped, expression);
    return mapped;
}

// The function is the union of the terms' cubes: a term covers a cell
// exactly when the cell's minterm is in its cube.
void ExpressionSource::fill(MappedFunction& mapped, std::string_view expression) {
    // A constant has no letters: its map is the map of no letters.
    mapped.gridType = settings_.gridType;
    mapped.geometry = computeMapGeometry(settings_, expressionConstant(expression) ? "" : expression);
    std::vector<Cube> terms = expressionTerms(mapped.geometry, expression);
    mapped.function = termsFunction(mapped.geometry.variableCount, terms, dontCareMinterms(mapped.geometry));
    mapped.text = expression;
    // A cover to fall back on when the time limit leaves none better.
    if (options_.action == BatchAction::Minimize || options_.cover) mapped.ownTerms = std::move(terms);
}

const TruthTable& ExpressionSource::dontCareMinterms(const MapGeometry& geometry) {
    if (options_.dontCare.empty()) return dontCare_;  // never set
    if (dontCareMap_ != geometry) {
        dontCare_.reset();
        for (const auto& expression : options_.dontCare) {
            for (const Cube& cube : expressionTerms(geometry, expression))
                dontCare_ |= cubeMinterms(cube, geometry.variableCount);
        }
        dontCareMap_ = geometry;
    }
    return dontCare_;
}

std::unique_ptr<LineSource> makeExpressionSource(const BatchOptions& options) {
    return std::make_unique<ExpressionSource>(options);
}

}  // namespace kmap
