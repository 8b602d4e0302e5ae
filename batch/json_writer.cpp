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

class JsonWriter : public Writer {
public:
    explicit JsonWriter(const WriterContext& context) : naming_(context.naming) {}

    std::string write(const AnswerGroup& group) override {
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
