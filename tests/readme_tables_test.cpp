// The README's table of the cover benchmark: its terms and bytes are the
// program's own, answer by answer, so the figures cannot drift from the code
// (scripts/readme-cover-table.sh writes the whole table, times too, from a
// run of bench/cover_bench).
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "batch/pipeline.h"
#include "minimize/minimizer.h"
#include "tests/support/cover_bench_maps.h"

namespace kmap {
namespace {

// The cells of a Markdown table row, trimmed: "| a | b |" gives {"a", "b"}.
std::vector<std::string> cells(const std::string& row) {
    std::vector<std::string> result;
    std::istringstream in(row.substr(1));
    for (std::string cell; std::getline(in, cell, '|');) {
        const auto first = cell.find_first_not_of(' ');
        const auto last = cell.find_last_not_of(' ');
        result.push_back(first == std::string::npos ? "" : cell.substr(first, last - first + 1));
    }
    return result;
}

// The rows of the README's table under `header`, keyed by their first two cells.
std::map<std::pair<std::string, std::string>, std::vector<std::string>> readmeTable(
    const std::string& header) {
    std::ifstream in(std::string(KMAP_SOURCE_DIR) + "/README.md");
    EXPECT_TRUE(in) << "README.md";
    std::map<std::pair<std::string, std::string>, std::vector<std::string>> rows;
    bool inside = false;
    for (std::string line; std::getline(in, line);) {
        if (line == header) {
            inside = true;
        } else if (inside && line.rfind("|---", 0) != 0) {
            if (line.empty() || line[0] != '|') break;
            const auto row = cells(line);
            if (row.size() >= 2) rows[{row[0], row[1]}] = row;
        }
    }
    return rows;
}

TEST(ReadmeTables, TheCoverTableHasTheAnswersTermsAndBytes) {
    const auto table = readmeTable(
        "| map | format | terms | answer, median ms | minimisation, median ms | drawing ms | bytes |");
    std::size_t expected = 0;
    for (const auto& map : coverBenchMaps()) {
        const auto terms = minimizeSum(coverBenchFunction(map.expression),
                                       std::chrono::steady_clock::now() + std::chrono::seconds(60))
                               .cubes.size();
        for (const OutputFormat format : COVER_BENCH_FORMATS) {
            ++expected;
            SCOPED_TRACE(map.name + ", " + coverBenchFormatName(format));
            const BatchOptions options = coverBenchOptions(format);
            BatchPipeline answerer(options, COVER_BENCH_WRITING);
            const auto bytes = answerer.answerText(map.expression).text.size();
            const auto row = table.find({map.name, coverBenchFormatName(format)});
            ASSERT_NE(row, table.end()) << "no row in the README";
            ASSERT_EQ(row->second.size(), 7U);
            EXPECT_EQ(row->second[2], std::to_string(terms));
            EXPECT_EQ(row->second[6], std::to_string(bytes));
        }
    }
    EXPECT_EQ(table.size(), expected);
}

}  // namespace
}  // namespace kmap
