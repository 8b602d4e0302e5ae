// Every file of the Berkeley PLA test set (bench/pla), read as each type,
// minimised with its outputs together and written as PLA: an evaluator of
// the test's own reads the file and the answer and checks, output by
// output, that every ON minterm is covered and no OFF one is.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "batch/pipeline.h"
#include "batch/source.h"
#include "tests/support/batch_answers.h"

namespace kmap {
namespace {

// What a file says of each output and minterm: 1 ON, 0 OFF, 2 don't-care,
// 3 ON and OFF (an error).
struct Meaning {
    int inputs = 0;
    std::vector<std::vector<int>> values;  // [output][minterm]
};

bool cubeCharacters(const std::string& line) {
    return line.find_first_not_of("01-234~| \t\r") == std::string::npos;
}

// The cubes of a PLA text: lines of cube characters only, after .i and .o,
// before .e or .end; "|" and blanks dropped, 2 read as -, 4 as 1, 3 as ~.
std::vector<std::string> cubeLines(const std::string& text, int& inputs, int& outputs) {
    std::istringstream in(text);
    std::string line;
    std::vector<std::string> cubes;
    inputs = outputs = -1;
    while (std::getline(in, line)) {
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string first;
        if (!(words >> first)) continue;
        if (first == ".i") words >> inputs;
        if (first == ".o") words >> outputs;
        if (first == ".e" || first == ".end") break;
        if (first[0] == '.' || inputs < 0 || outputs < 0 || !cubeCharacters(line)) continue;
        std::string cube;
        for (const char ch : line) {
            if (ch == '2')
                cube += '-';
            else if (ch == '4')
                cube += '1';
            else if (ch == '3')
                cube += '~';
            else if (ch != '|' && ch != ' ' && ch != '\t' && ch != '\r')
                cube += ch;
        }
        cubes.push_back(cube);
    }
    return cubes;
}

bool matches(const std::string& cube, unsigned m) {
    for (std::size_t j = 0; j < cube.size(); ++j) {
        const char want = ((m >> j) & 1U) != 0 ? '1' : '0';
        if (cube[j] != '-' && cube[j] != want) return false;
    }
    return true;
}

Meaning meaning(const std::string& text, const std::string& type) {
    Meaning result;
    int outputs = 0;
    const std::vector<std::string> cubes = cubeLines(text, result.inputs, outputs);
    const bool readsDontCares = type == "fd" || type == "fdr";
    const bool readsOff = type == "fr" || type == "fdr";
    const unsigned size = 1U << result.inputs;
    result.values.assign(static_cast<std::size_t>(outputs), std::vector<int>(size, 0));
    for (int k = 0; k < outputs; ++k) {
        std::vector<bool> on(size), off(size), dontCare(size);
        for (const std::string& cube : cubes) {
            const std::string in = cube.substr(0, static_cast<std::size_t>(result.inputs));
            const char out = cube[static_cast<std::size_t>(result.inputs + k)];
            for (unsigned m = 0; m < size; ++m) {
                if (!matches(in, m)) continue;
                on[m] = on[m] || out == '1';
                off[m] = off[m] || out == '0';
                dontCare[m] = dontCare[m] || out == '-';
            }
        }
        for (unsigned m = 0; m < size; ++m) {
            int& value = result.values[static_cast<std::size_t>(k)][m];
            if (readsDontCares && dontCare[m])
                value = 2;
            else if (readsOff && on[m] && off[m])
                value = 3;
            else if (on[m])
                value = 1;
            else
                value = readsOff && !off[m] ? 2 : 0;
        }
    }
    return result;
}

// The file with `.type type` in place of its own.
std::string withType(const std::string& text, const std::string& type) {
    std::istringstream in(text);
    std::string line;
    std::string out;
    bool added = false;
    while (std::getline(in, line)) {
        if (line.rfind(".type", 0) == 0) continue;
        out += line + "\n";
        if (!added && line.rfind(".o", 0) == 0 && line.rfind(".ob", 0) != 0) {
            out += ".type " + type + "\n";
            added = true;
        }
    }
    return out;
}

SourceResult readText(const std::string& text) {
    BatchOptions options;
    options.action = BatchAction::Minimize;
    options.source = SourceKind::Pla;
    return test::readPlaText(text, options, "set.pla");
}

TEST(PlaSet, EveryFileInEveryTypeCoveredExactly) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(KMAP_PLA_SET)) {
        const std::string name = entry.path().filename().string();
        if (name != "README.md" && name != "published.tsv") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    ASSERT_EQ(files.size(), 56U);
    BatchOptions options;
    options.action = BatchAction::Minimize;
    options.source = SourceKind::Pla;
    options.format = OutputFormat::Pla;
    options.timeLimitSeconds = 0.1;  // any cover will do here, proven or not
    BatchPipeline pipeline(options, {});
    int read = 0;
    for (const auto& path : files) {
        std::ifstream file(path);
        const std::string original((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        for (const std::string type : {"f", "fd", "fr", "fdr"}) {
            const std::string text = withType(original, type);
            const Meaning want = meaning(text, type);
            bool conflict = false;
            for (const auto& output : want.values)
                conflict = conflict || std::count(output.begin(), output.end(), 3) > 0;
            const PipelineOutput answer = pipeline.answer(readText(text));
            const std::string what = path.filename().string() + " as " + type;
            if (conflict) {
                EXPECT_NE(answer.error.find(" covers a minterm that is "), std::string::npos) << what;
                continue;
            }
            ASSERT_EQ(answer.error, "") << what;
            ++read;
            // The answer as the type-f file it is: each output ON exactly on its cubes.
            int inputs = 0, outputs = 0;
            const std::vector<std::string> cubes = cubeLines(answer.text, inputs, outputs);
            ASSERT_EQ(inputs, want.inputs) << what;
            ASSERT_EQ(outputs, static_cast<int>(want.values.size())) << what;
            for (int k = 0; k < outputs; ++k) {
                for (unsigned m = 0; m < (1U << inputs); ++m) {
                    bool covered = false;
                    for (const std::string& cube : cubes) {
                        if (cube[static_cast<std::size_t>(inputs + k)] == '1' &&
                            matches(cube.substr(0, static_cast<std::size_t>(inputs)), m))
                            covered = true;
                    }
                    const int value = want.values[static_cast<std::size_t>(k)][m];
                    ASSERT_FALSE(value == 1 && !covered) << what << ": output " << k << ", minterm " << m;
                    ASSERT_FALSE(value == 0 && covered) << what << ": output " << k << ", minterm " << m;
                }
            }
        }
    }
    // Every file reads in types f and fd, which cannot contradict themselves.
    EXPECT_GE(read, 2 * 56);
}

}  // namespace
}  // namespace kmap
