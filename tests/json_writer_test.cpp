// The JSON format read by a JSON parser: the keys in their fixed order, the
// counts agreeing with the terms, the expression reading back (as a formula)
// to the function outside the don't-cares, and the printed cells agreeing
// with the labels beside and above them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "batch/formula.h"
#include "batch/pipeline.h"
#include "tests/support/batch_answers.h"

namespace kmap {
namespace {

using Json = nlohmann::ordered_json;

std::vector<std::string> keysOf(const Json& object) {
    std::vector<std::string> keys;
    for (const auto& item : object.items()) keys.push_back(item.key());
    return keys;
}

std::vector<Json> jsonLines(const std::string& text) {
    std::vector<Json> objects;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) objects.push_back(Json::parse(line));
    return objects;
}

BatchOptions jsonOptions(BatchAction action, bool productOfSums, int gridSize) {
    BatchOptions options;
    options.action = action;
    options.productOfSums = productOfSums;
    options.settings.gridSize = static_cast<float>(gridSize);
    options.settings.fixedFlag = gridSize == 0 ? 0 : 1;  // as the command line has it
    options.format = OutputFormat::Json;
    return options;
}

struct Request {
    const char* expression;
    int gridSize;
    const char* dontCare;  // "" for none
};

const Request REQUESTS[] = {
    {"AbC + aC + abcD + cD", 4, ""},
    {"Ab + aB", 2, "AB"},
    {"0", 3, ""},
    {"1", 2, ""},
    {"dB + a", 0, ""},
    {"A + a", 1, ""},
    {"ABC + d + Ef", 6, "abc"},
};

TEST(JsonWriter, MinimalExpressionsAsObjectsScriptsCanRead) {
    for (const auto& request : REQUESTS) {
        for (const bool productOfSums : {false, true}) {
            BatchOptions options = jsonOptions(BatchAction::Minimize, productOfSums, request.gridSize);
            if (*request.dontCare != '\0') options.dontCare = {request.dontCare};
            BatchPipeline pipeline(options, {});
            const auto objects = jsonLines(pipeline.answerText(request.expression).text);
            ASSERT_EQ(objects.size(), 1U) << request.expression;
            const Json& answer = objects[0];
            EXPECT_EQ(keysOf(answer), (std::vector<std::string>{"variables", "form", "expression", "terms",
                                                                "term_count", "literal_count", "proven"}));
            EXPECT_EQ(answer["form"], productOfSums ? "product" : "sum");
            EXPECT_EQ(answer["proven"], true);
            const auto terms = answer["terms"].get<std::vector<std::string>>();
            EXPECT_EQ(answer["term_count"], terms.size());
            std::size_t literals = 0;
            std::string joined;
            for (const auto& term : terms) {
                for (const char ch : term) literals += (ch >= 'A' && ch <= 'K') || (ch >= 'a' && ch <= 'k');
                if (!joined.empty() && !productOfSums) joined += " + ";
                joined += term;
            }
            EXPECT_EQ(answer["literal_count"], literals);
            const std::string expression = answer["expression"];
            if (terms.empty()) {
                EXPECT_EQ(expression, productOfSums ? "1" : "0");
            } else {
                EXPECT_EQ(expression, joined);
            }

            // Read back as a formula over the same variables, it is the function outside the don't-cares.
            const MappedFunction mapped = test::mappedExpression(options, request.expression);
            LetterSlots slots;
            slots.fill(-1);
            const auto variables = answer["variables"].get<std::vector<std::string>>();
            ASSERT_EQ(static_cast<int>(variables.size()), mapped.geometry.variableCount);
            for (std::size_t slot = 0; slot < variables.size(); ++slot)
                slots[variables[slot][0] - 'A'] = static_cast<int>(slot);
            const FormulaValue value = evaluateFormula(expression, slots, mapped.geometry.variableCount);
            ASSERT_EQ(value.error, "") << expression;
            const TruthTable care = ~mapped.function.dontCare;
            TruthTable all;
            for (unsigned m = 0; m < (1U << variables.size()); ++m) all.set(m);
            EXPECT_EQ(value.table & care & all, mapped.function.on)
                << request.expression << " -> " << expression;
        }
    }
}

// Whether a term of the expression covers the cell whose variables the labels
// give: letters outside the map are ignored, and a term of such letters only is dropped.
bool covers(const std::string& expression, const std::vector<std::pair<char, bool>>& cell) {
    std::istringstream in(expression);
    for (std::string term; std::getline(in, term, '+');) {
        bool all = true, any = false;
        for (const char ch : term) {
            for (const auto& [letter, isTrue] : cell) {
                if (letter != (ch & ~0x20)) continue;
                any = true;
                all = all && (isTrue == (ch <= 'K'));
            }
        }
        if (all && any) return true;
    }
    return false;
}

TEST(JsonWriter, PrintedMapsAgreeWithTheirLabels) {
    const struct {
        const char* expression;
        int gridSize;
        float gridType;
        const char* dontCare;
    } cases[] = {{"Ab + cD", 4, 1, "ABCD"},
                 {"Ab + cD", 4, 0, ""},
                 {"dB + a", 0, 1, ""},
                 {"AbCdE + k", 11, 1, "J"},
                 {"AE + E + b", 3, 1, ""}};
    for (const auto& c : cases) {
        BatchOptions options = jsonOptions(BatchAction::Print, false, c.gridSize);
        options.settings.gridType = c.gridType;
        if (*c.dontCare != '\0') options.dontCare = {c.dontCare};
        BatchPipeline pipeline(options, {});
        const auto objects = jsonLines(pipeline.answerText(c.expression).text);
        ASSERT_EQ(objects.size(), 1U);
        const Json& map = objects[0];
        EXPECT_EQ(keysOf(map), (std::vector<std::string>{"variables", "columns", "rows", "column_labels",
                                                         "row_labels", "cells"}));
        const auto columns = map["columns"].get<std::vector<std::string>>();
        const auto rows = map["rows"].get<std::vector<std::string>>();
        const auto columnLabels = map["column_labels"].get<std::vector<std::string>>();
        const auto rowLabels = map["row_labels"].get<std::vector<std::string>>();
        const auto cells = map["cells"].get<std::vector<std::string>>();
        ASSERT_EQ(columnLabels.size(), columns.size());
        ASSERT_EQ(rowLabels.size(), rows.size());
        for (std::size_t r = 0; r < cells.size(); ++r) {
            for (std::size_t col = 0; col < cells[r].size(); ++col) {
                std::vector<std::pair<char, bool>> cell;
                const auto label = [&](const std::string& letter, char shown) {
                    cell.emplace_back(letter[0], c.gridType == 0 ? shown == '1' : shown == letter[0]);
                };
                for (std::size_t k = 0; k < columns.size(); ++k) label(columns[k], columnLabels[k][col]);
                for (std::size_t k = 0; k < rows.size(); ++k) label(rows[k], rowLabels[k][r]);
                const char want = covers(c.dontCare, cell) ? 'x' : covers(c.expression, cell) ? '1' : '0';
                ASSERT_EQ(cells[r][col], want) << c.expression << " row " << r << " column " << col;
            }
        }
    }
}

TEST(JsonWriter, EveryOutputOfAFileIsNamed) {
    BatchOptions options = jsonOptions(BatchAction::Minimize, false, 2);
    MappedFunction first = test::mappedExpression(options, "Ab");
    MappedFunction second = test::mappedExpression(options, "aB");
    first.name = "f \"1\"\t\xff\u00e9";
    second.name = "g";
    BatchPipeline pipeline(options, {});
    const auto objects = jsonLines(pipeline.answer({{{first, second}}, {}}).text);
    ASSERT_EQ(objects.size(), 2U);
    EXPECT_EQ(keysOf(objects[0])[0], "output");
    EXPECT_EQ(objects[0]["output"], "f \"1\"\t\ufffd\u00e9");
    EXPECT_EQ(objects[1]["output"], "g");
    EXPECT_EQ(objects[1]["expression"], "aB");
}

}  // namespace
}  // namespace kmap
