// The batch mode's line reader over a source of the test's own that hands
// out its bytes in chunks of a chosen size and may fail at a chosen point:
// line ends and byte-order marks however the bytes arrive, lines past the
// limit skipped with the lines after them kept, a fragment cut off by a read
// error never given as a line, and a line that arrives a byte a read.
#include "batch/line_reader.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "tests/support/chunked_bytes.h"

namespace kmap {
namespace {

// A line as the reader gave it: its text, or "<too long>".
std::vector<std::string> readAll(LineReader& reader) {
    std::vector<std::string> lines;
    while (const auto line = reader.next()) {
        lines.push_back(reader.tooLong() ? "<too long>" : std::string(*line));
        EXPECT_EQ(reader.lineNumber(), static_cast<long>(lines.size()));
    }
    return lines;
}

struct ReadCase {
    const char* name;
    std::string text;
    std::size_t limit;
    std::vector<std::string> lines;
};

TEST(LineReader, GivesTheLinesHoweverTheBytesArrive) {
    const std::string longLine(100, 'x');
    const std::vector<ReadCase> cases = {
        {"plain", "A\nB\n", 50, {"A", "B"}},
        {"no final line end", "A\nB", 50, {"A", "B"}},
        {"carriage returns", "A\r\nB\r\n\r\nC\r", 50, {"A", "B", "", "C"}},
        {"a lone carriage return stays", "A\rB\n", 50, {"A\rB"}},
        {"byte-order mark on the first line only",
         "\xEF\xBB\xBF"
         "A\n\xEF\xBB\xBF"
         "B\n",
         50,
         {"A",
          "\xEF\xBB\xBF"
          "B"}},
        {"empty input", "", 50, {}},
        {"empty lines", "\n\n", 50, {"", ""}},
        {"a line at the limit", std::string(50, 'y') + "\nA\n", 50, {std::string(50, 'y'), "A"}},
        {"too long, then lines", longLine + "\nA\nB\n", 50, {"<too long>", "A", "B"}},
        {"too long at the end", "A\n" + longLine, 50, {"A", "<too long>"}},
        {"two too long", longLine + "\n" + longLine + "\nC\n", 50, {"<too long>", "<too long>", "C"}},
        {"one past the limit", std::string(51, 'y') + "\nA\n", 50, {"<too long>", "A"}},
        {"the limit counts the carriage return", std::string(50, 'y') + "\r\nA\n", 50, {"<too long>", "A"}},
    };
    for (const ReadCase& c : cases) {
        for (const std::size_t chunk :
             {std::size_t{1}, std::size_t{3}, std::size_t{64}, std::size_t{1} << 20}) {
            LineReader reader(std::make_unique<ChunkedBytes>(c.text, chunk), c.limit);
            EXPECT_EQ(readAll(reader), c.lines) << c.name << ", chunks of " << chunk;
            EXPECT_EQ(reader.error(), 0) << c.name;
        }
    }
}

TEST(LineReader, GivesNoFragmentAfterAReadError) {
    const std::vector<ReadCase> cases = {
        {"a fragment", "A\nAB + c", 50, {"A"}},
        {"a whole line before the error", "A\nAB + c\n", 50, {"A", "AB + c"}},
        {"a fragment of a line too long", "A\n" + std::string(100, 'x'), 50, {"A"}},
        {"nothing", "", 50, {}},
    };
    for (const ReadCase& c : cases) {
        for (const std::size_t chunk : {std::size_t{1}, std::size_t{1} << 20}) {
            LineReader reader(std::make_unique<ChunkedBytes>(c.text, chunk, EIO), c.limit);
            EXPECT_EQ(readAll(reader), c.lines) << c.name << ", chunks of " << chunk;
            EXPECT_EQ(reader.error(), EIO) << c.name;
        }
    }
}

// The standard limit, far past the first block, through reads of a byte:
// each byte is searched once, so this takes a few million steps, not a
// trillion.
TEST(LineReader, ReadsALongLineThatComesAByteARead) {
    const std::string line(MAX_LINE_BYTES / 4, 'A');
    LineReader reader(std::make_unique<ChunkedBytes>(line + "\nB\n", 1));
    const auto first = reader.next();
    ASSERT_TRUE(first);
    EXPECT_FALSE(reader.tooLong());
    EXPECT_EQ(first->size(), line.size());
    EXPECT_EQ(reader.next(), std::optional<std::string_view>("B"));
    EXPECT_EQ(reader.next(), std::nullopt);
}

TEST(LineReader, SkipsALineFarPastTheLimitAndReadsOn) {
    LineReader reader(
        std::make_unique<ChunkedBytes>(std::string(3 * MAX_LINE_BYTES, '\0') + "\nB\n", 1 << 16));
    ASSERT_TRUE(reader.next());
    EXPECT_TRUE(reader.tooLong());
    EXPECT_EQ(reader.next(), std::optional<std::string_view>("B"));
    EXPECT_FALSE(reader.tooLong());
    EXPECT_EQ(reader.lineNumber(), 2);
}

}  // namespace
}  // namespace kmap
