// The batch mode's stages called one at a time, as the tests and the
// benchmarks take them: an expression's function on its map without the
// command line's check, a group's answers, and what the options'
// source reads.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "batch/batch_options.h"
#include "batch/expression_check.h"
#include "batch/map_answer.h"
#include "batch/map_function.h"
#include "batch/source.h"
#include "batch/source_table.h"

namespace kmap::test {

// The function of an expression (or of the constant 0 or 1) on the map the
// settings give it, with the options' don't-care expressions, as the
// expression source reads a checked line; here any letters are taken, as
// the interactive map takes them.
inline MappedFunction mappedExpression(const BatchOptions& options, std::string_view expression) {
    const auto constant = expressionConstant(expression);
    MappedFunction mapped;
    mapped.gridType = options.settings.gridType;
    mapped.geometry = computeMapGeometry(options.settings, constant ? "" : expression);
    const auto terms = [&](std::string_view text) {
        if (const auto value = expressionConstant(text))
            return *value ? std::vector<Cube>{Cube{}} : std::vector<Cube>{};
        return termCubes(mapped.geometry, text);
    };
    TruthTable dontCare;
    for (const auto& text : options.dontCare) {
        for (const Cube& cube : terms(text)) dontCare |= cubeMinterms(cube, mapped.geometry.variableCount);
    }
    std::vector<Cube> own = terms(expression);
    mapped.function = termsFunction(mapped.geometry.variableCount, own, dontCare);
    mapped.text = expression;
    if (options.action == BatchAction::Minimize || options.cover) mapped.ownTerms = std::move(own);
    return mapped;
}

// The answers the options ask for, for a whole group, from the answerer
// the options choose.
inline AnswerGroup answeredGroup(const FunctionGroup& functions, const BatchOptions& options) {
    AnswerGroup group;
    for (const MappedFunction& mapped : functions.outputs) group.answers.emplace_back().mapped = mapped;
    group.inputNames = functions.inputNames;
    groupAnswerer(options)(group, options);
    return group;
}

// What the options' source reads from its one text (the options' EXPR,
// minterm list or PLA file).
inline SourceResult readSource(const BatchOptions& options) {
    return makeSource(options)->read(options.*sourceDescriptor(options.source).text);
}

// A PLA file's `text` read as the file `name`, from memory.
inline SourceResult readPlaText(const std::string& text, const BatchOptions& options,
                                const std::string& name = "f.pla") {
    std::string copy = text;
    std::FILE* stream = fmemopen(copy.data(), copy.size(), "r");
    if (stream == nullptr) return {{}, name + ": fmemopen failed", true};
    SourceResult result = readPlaStream(stream, name, options);
    std::fclose(stream);
    return result;
}

}  // namespace kmap::test
