// Expressions in the program's notation, on the map the interactive program
// would draw for them.
#include <memory>
#include <optional>
#include <string_view>

#include "batch/expression_check.h"
#include "batch/source.h"

namespace kmap {

namespace {

// The terms of a checked and normalised expression (or of the constant 0 or
// 1) as cubes on its map.
std::vector<Cube> expressionTerms(const MapGeometry& geometry, std::string_view expression) {
    if (const auto constant = expressionConstant(expression))
        return *constant ? std::vector<Cube>{Cube{}} : std::vector<Cube>{};
    return termCubes(geometry, expression);
}

// Each text is checked as the editor would take it, then read on its map,
// with the don't-care expressions' cells.
class ExpressionSource : public Source {
public:
    explicit ExpressionSource(const BatchOptions& options) : options_(options), settings_(options.settings) {}

    SourceResult read(std::string_view text) override {
        if (const auto error = expressionError(text)) return {{}, *error};
        SourceResult result;
        fill(result.group.outputs.emplace_back(), normalizedExpression(text));
        return result;
    }

private:
    // Fills `mapped`, a function with nothing set, with the function of a
    // checked and normalised expression (or of the constant 0 or 1) on its map.
    void fill(MappedFunction& mapped, std::string_view expression);
    // The minterms the don't-care expressions cover on this map, worked
    // out again only when the map differs from the last one.
    const TruthTable& dontCareMinterms(const MapGeometry& geometry);

    const BatchOptions& options_;
    Settings settings_;
    std::optional<MapGeometry> dontCareMap_;  // the map dontCare_ was worked out on
    TruthTable dontCare_;
};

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

}  // namespace

std::unique_ptr<Source> makeExpressionSource(const BatchOptions& options) {
    return std::make_unique<ExpressionSource>(options);
}

}  // namespace kmap
