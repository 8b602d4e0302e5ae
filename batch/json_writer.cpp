// The JSON format: one object a line for each answer, its keys always in the
// same order, after "line" (the line of standard input, in a stream only). A
// minimal expression: "output" (PLA files only), "variables",
// "form", "expression", "terms", "term_count", "literal_count", "proven". A
// map: "output" (PLA files only), "variables", "columns", "rows",
// "column_labels", "row_labels", "cells".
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

// The letters of the map variables in the slots from `first`, every second one.
std::vector<std::string> slotLetters(const MapGeometry& geometry, int first, int step) {
    std::vector<std::string> letters;
    for (int slot = first; slot < geometry.variableCount; slot += step)
        letters.push_back(geometry.letters[slot]);
    return letters;
}

// The labels of each variable on one axis: one character a line, as the map shows them.
std::vector<std::string> axisLabels(const MapPicture& picture, MapAxis axis) {
    const MapGeometry& geometry = picture.geometry;
    std::vector<std::string> labels;
    for (int slot = static_cast<int>(axis); slot < geometry.variableCount; slot += 2) {
        std::string row;
        const int lines = axisLineCount(geometry, axis);
        for (int line = 0; line < lines; ++line) row += axisLabel(geometry, picture.labels, slot, line);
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

std::string mapObject(const Answer& answer) {
    const MapPicture picture = answerPicture(answer);
    const MapGeometry& geometry = picture.geometry;
    return "\"columns\":" + list(slotLetters(geometry, 0, 2)) +
           ",\"rows\":" + list(slotLetters(geometry, 1, 2)) +
           ",\"column_labels\":" + list(axisLabels(picture, MapAxis::Columns)) +
           ",\"row_labels\":" + list(axisLabels(picture, MapAxis::Rows)) +
           ",\"cells\":" + list(cellRows(picture));
}

std::string coverObject(const Answer& answer) {
    const Cover& cover = *answer.cover;
    int literals = 0;
    for (const Cube& cube : cover.cubes) literals += std::popcount(static_cast<unsigned>(cube.mask));
    const auto terms = coverTerms(cover, mapLetters(answer.mapped.geometry), answer.productOfSums);
    return std::string("\"form\":") + (answer.productOfSums ? "\"product\"" : "\"sum\"") +
           ",\"expression\":" + jsonString(coverExpression(answer)) + ",\"terms\":" + list(terms) +
           ",\"term_count\":" + std::to_string(cover.cubes.size()) +
           ",\"literal_count\":" + std::to_string(literals) +
           ",\"proven\":" + (cover.proven ? "true" : "false");
}

class JsonWriter : public Writer {
public:
    std::string write(const AnswerGroup& group) override {
        std::string text;
        for (const Answer& answer : group.answers) {
            text += '{';
            if (group.line > 0) text += "\"line\":" + std::to_string(group.line) + ',';
            if (!answer.mapped.name.empty()) text += "\"output\":" + jsonString(answer.mapped.name) + ',';
            text += "\"variables\":" + list(slotLetters(answer.mapped.geometry, 0, 1)) + ',';
            text += answer.printed ? mapObject(answer) : coverObject(answer) + stepsJson(answer);
            text += "}\n";
        }
        return text;
    }
};

}  // namespace

std::unique_ptr<Writer> makeJsonWriter(const WriterContext&) { return std::make_unique<JsonWriter>(); }

}  // namespace kmap
