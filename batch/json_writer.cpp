// The JSON format: one object a line for each answer, its keys always in the
// same order, after "line" (the line of standard input, in a stream only). A
// minimal expression: "output" (PLA files only), "variables",
// "form", "expression", "terms", "term_count", "literal_count", "proven". A
// map: "output" (PLA files only), "variables", "columns", "rows",
// "column_labels", "row_labels", "cells". The outputs of a PLA file
// minimised together are one object: "variables", "form",
// "terms" (each once: "term", "cube", "outputs"), "outputs" (each "output",
// "expression" and "terms", indices into the terms), "term_count",
// "literal_count", "connection_count", "proven", "term_bound".
#include <bit>
#include <cstdio>
#include <string>

#include "batch/json_string.h"
#include "batch/step_writing.h"
#include "batch/writer.h"

namespace kmap {

namespace {

std::string list(const std::vector<std::string>& items) {
    std::string json(1, '[');
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) json += ',';
        json += jsonString(items[i]);
    }
    return json + ']';
}

// The names of the variables on one axis of the picture, in the order its headings name them.
std::vector<std::string> axisNames(const MapPicture& picture, const std::vector<std::string>& names,
                                   MapAxis axis) {
    std::vector<std::string> some;
    for (const int slot : picture.axes.headingSlots[static_cast<int>(axis)]) {
        if (static_cast<std::size_t>(slot) < names.size())
            some.push_back(names[static_cast<std::size_t>(slot)]);
    }
    return some;
}

// The labels of each variable on one axis: one character a line, as the map shows them.
std::vector<std::string> axisLabels(const MapPicture& picture, MapAxis axis) {
    std::vector<std::string> labels;
    for (const int slot : picture.axes.headingSlots[static_cast<int>(axis)]) {
        std::string row;
        const int lines = axisLineCount(picture.geometry, axis);
        for (int line = 0; line < lines; ++line) row += axisLabel(picture, slot, line);
        labels.push_back(row);
    }
    return labels;
}

// The cells row by row, each as the printed map shows it.
std::vector<std::string> cellRows(const MapPicture& picture) {
    std::vector<std::string> rows;
    rows.reserve(static_cast<std::size_t>(picture.geometry.rowCount));
    for (int r = 0; r < picture.geometry.rowCount; ++r) {
        rows.emplace_back(&picture.values[cellIndex(r, 0)], picture.geometry.columnCount);
    }
    return rows;
}

std::string mapObject(const Answer& answer, const NotationStyle& style,
                      const std::vector<std::string>& names) {
    const MapPicture picture = answerPicture(answer, style);
    return "\"columns\":" + list(axisNames(picture, names, MapAxis::Columns)) +
           ",\"rows\":" + list(axisNames(picture, names, MapAxis::Rows)) +
           ",\"column_labels\":" + list(axisLabels(picture, MapAxis::Columns)) +
           ",\"row_labels\":" + list(axisLabels(picture, MapAxis::Rows)) +
           ",\"cells\":" + list(cellRows(picture));
}

std::string coverObject(const Answer& answer, const NotationStyle& style) {
    const Cover& cover = *answer.cover;
    int literals = 0;
    for (const Cube& cube : cover.cubes) literals += std::popcount(static_cast<unsigned>(cube.mask));
    const auto terms = coverTermTexts(answer, style);
    return std::string("\"form\":") + (answer.productOfSums ? "\"product\"" : "\"sum\"") +
           ",\"expression\":" + jsonString(coverExpression(answer, style)) + ",\"terms\":" + list(terms) +
           ",\"term_count\":" + std::to_string(cover.cubes.size()) +
           ",\"literal_count\":" + std::to_string(literals) +
           ",\"proven\":" + (cover.proven ? "true" : "false");
}

// A cube as a PLA file's input part: input j is the map variable in slot j.
std::string cubeText(const Cube& cube, int inputs) {
    std::string text;
    for (int j = 0; j < inputs; ++j)
        text += ((cube.mask >> j) & 1) == 0 ? '-' : ((cube.value >> j) & 1) != 0 ? '1' : '0';
    return text;
}

// The outputs minimised together: the terms once, each output's by index.
std::string groupObject(const AnswerGroup& group, const Naming& naming) {
    const SharedCover& shared = *group.shared;
    const Answer& first = group.answers[0];
    const MapGeometry& geometry = first.mapped.geometry;
    const VariableLetters letters = mapLetters(geometry);
    const bool product = first.productOfSums;
    const NotationStyle style = groupStyle(group, naming);
    std::string text = "{";
    if (group.line > 0) text += "\"line\":" + std::to_string(group.line) + ',';
    text += "\"variables\":" + list(styledNames(style, geometry)) +
            ",\"form\":" + (product ? "\"product\"" : "\"sum\"") + ",\"terms\":[";
    std::vector<std::vector<std::size_t>> termsOf(group.answers.size());
    for (std::size_t t = 0; t < shared.terms.size(); ++t) {
        const SharedTerm& term = shared.terms[t];
        std::vector<std::string> names;
        for (const int k : term.outputs) {
            names.push_back(group.answers[static_cast<std::size_t>(k)].mapped.name);
            termsOf[static_cast<std::size_t>(k)].push_back(t);
        }
        if (t > 0) text += ',';
        text += "{\"term\":" + jsonString(styledTerms(Cover{{term.cube}, true}, letters, product, style)[0]) +
                ",\"cube\":" + jsonString(cubeText(term.cube, geometry.variableCount)) +
                ",\"outputs\":" + list(names) + '}';
    }
    text += "],\"outputs\":[";
    for (std::size_t k = 0; k < group.answers.size(); ++k) {
        if (k > 0) text += ',';
        text += "{\"output\":" + jsonString(group.answers[k].mapped.name) +
                ",\"expression\":" + jsonString(coverExpression(group.answers[k], style)) + ",\"terms\":[";
        for (std::size_t i = 0; i < termsOf[k].size(); ++i) {
            if (i > 0) text += ',';
            text += std::to_string(termsOf[k][i]);
        }
        text += "]}";
    }
    const SharedCounts counts = sharedCounts(shared);
    const bool bound = shared.proven || shared.termBound > 0;
    text += "],\"term_count\":" + std::to_string(counts.terms) +
            ",\"literal_count\":" + std::to_string(counts.literals) +
            ",\"connection_count\":" + std::to_string(counts.connections) +
            ",\"proven\":" + (shared.proven ? "true" : "false") + ",\"term_bound\":" +
            (bound ? std::to_string(shared.proven ? counts.terms : shared.termBound) : std::string("null"));
    return text + "}\n";
}

class JsonWriter : public Writer {
public:
    explicit JsonWriter(const WriterContext& context) : naming_(context.naming) {}

    std::string write(const AnswerGroup& group) override {
        if (group.shared && !group.answers.empty() && !group.answers[0].printed)
            return groupObject(group, naming_);
        std::string text;
        const NotationStyle style = groupStyle(group, naming_);
        for (const Answer& answer : group.answers) {
            const std::vector<std::string> names = styledNames(style, answer.mapped.geometry);
            text += '{';
            if (group.line > 0) text += "\"line\":" + std::to_string(group.line) + ',';
            if (!answer.mapped.name.empty()) text += "\"output\":" + jsonString(answer.mapped.name) + ',';
            text += "\"variables\":" + list(names) + ',';
            text += answer.printed ? mapObject(answer, style, names)
                                   : coverObject(answer, style) + stepsJson(answer, style);
            text += "}\n";
        }
        return text;
    }

private:
    Naming naming_;
};

}  // namespace

std::unique_ptr<Writer> makeJsonWriter(const WriterContext& context) {
    return std::make_unique<JsonWriter>(context);
}

}  // namespace kmap
