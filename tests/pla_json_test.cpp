// The JSON of a PLA file read by a JSON parser: outputs minimised together
// are one object with every term once, the outputs naming their terms by
// index and the counts agreeing with them; the file's input and output
// names, backslashes and quotes among them, read back as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "batch/pipeline.h"
#include "batch/source.h"
#include "tests/support/batch_answers.h"

namespace kmap {
namespace {

using Json = nlohmann::ordered_json;

std::string answerJson(const std::string& pla, bool separate, Notation notation = Notation::Kmap) {
    BatchOptions options;
    options.naming.notation = notation;
    options.action = BatchAction::Minimize;
    options.source = SourceKind::Pla;
    options.format = OutputFormat::Json;
    options.separate = separate;
    SourceResult source = test::readPlaText(pla, options, "names.pla");
    BatchPipeline pipeline(options, {});
    const PipelineOutput output = pipeline.answer(std::move(source));
    EXPECT_EQ(output.error, "");
    return output.text;
}

const char* const NAMED =
    ".i 3\n.o 3\n.ilb a\\b \"c\" d\\\"\n.ob f\\ \"g\" h\n"
    "10- 100\n1-1 100\n01- 010\n-11 010\n111 001\n.e\n";

TEST(PlaJson, OutputsMinimisedTogetherAreOneObject) {
    const std::string text = answerJson(NAMED, false);
    ASSERT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    const Json object = Json::parse(text);
    std::vector<std::string> keys;
    for (const auto& item : object.items()) keys.push_back(item.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"variables", "form", "terms", "outputs", "term_count",
                                              "literal_count", "connection_count", "proven", "term_bound"}));
    EXPECT_EQ(object["variables"], Json::parse(R"(["A", "B", "C"])"));
    const Json& terms = object["terms"];
    const Json& outputs = object["outputs"];
    ASSERT_EQ(outputs.size(), 3U);
    EXPECT_EQ(outputs[0]["output"], "f\\");
    EXPECT_EQ(outputs[1]["output"], "\"g\"");
    EXPECT_EQ(outputs[2]["output"], "h");
    // f = Ab + ABC, g = aB + ABC, h = ABC: ABC once, fed to all three.
    EXPECT_EQ(object["term_count"], 3);
    EXPECT_EQ(object["term_count"], terms.size());
    int literals = 0;
    std::size_t connections = 0;
    for (const Json& term : terms) {
        const std::string cube = term["cube"];
        literals +=
            static_cast<int>(cube.size()) - static_cast<int>(std::count(cube.begin(), cube.end(), '-'));
        connections += term["outputs"].size();
    }
    EXPECT_EQ(object["literal_count"], literals);
    EXPECT_EQ(object["connection_count"], connections);
    EXPECT_EQ(connections, 5U);
    // Each output's terms are the terms that name it, and its expression is theirs.
    for (const Json& output : outputs) {
        std::vector<std::string> texts;
        for (const Json& index : output["terms"]) {
            const Json& term = terms.at(index.get<std::size_t>());
            const auto& fed = term["outputs"];
            EXPECT_NE(std::find(fed.begin(), fed.end(), output["output"]), fed.end());
            texts.push_back(term["term"]);
        }
        std::string joined;
        for (const auto& t : texts) {
            if (!joined.empty()) joined += " + ";
            joined += t;
        }
        EXPECT_EQ(output["expression"], joined);
    }
    EXPECT_EQ(object["proven"], true);
    EXPECT_EQ(object["term_bound"], 3);
}

TEST(PlaJson, TheFilesInputNamesOutsideTheProgramsNotation) {
    const Json object = Json::parse(answerJson(NAMED, false, Notation::Prime));
    EXPECT_EQ(object["variables"], Json::parse(R"(["a\\b", "\"c\"", "d\\\""])"));
    EXPECT_EQ(object["outputs"][2]["output"], "h");
}

TEST(PlaJson, EachOutputAloneIsAnObjectOfItsOwn) {
    std::istringstream in(answerJson(NAMED, true));
    std::vector<Json> objects;
    for (std::string line; std::getline(in, line);) objects.push_back(Json::parse(line));
    ASSERT_EQ(objects.size(), 3U);
    EXPECT_EQ(objects[0]["output"], "f\\");
    EXPECT_EQ(objects[0]["expression"], "Ab + AC");
    EXPECT_EQ(objects[1]["output"], "\"g\"");
    EXPECT_EQ(objects[2]["output"], "h");
}

}  // namespace
}  // namespace kmap
