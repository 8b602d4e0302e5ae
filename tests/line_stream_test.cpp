// The stream of lines on one thread and on several, over a source of the
// test's own, writing answers and messages into files: a line past the read
// block and past the line limit with lines after it, a fragment cut off by
// a read error, and the order of answers and messages on one descriptor.
#include "batch/line_stream.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "tests/support/chunked_bytes.h"

namespace kmap {
namespace {

// A file the stream writes into, read back whole.
class OutputFile {
public:
    OutputFile() : file_(std::tmpfile()) {}
    ~OutputFile() { std::fclose(file_); }
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    int fd() const { return fileno(file_); }
    std::string text() const {
        std::string text;
        char block[4096];
        for (off_t at = 0;;) {
            const ssize_t got = ::pread(fd(), block, sizeof block, at);
            if (got <= 0) return text;
            text.append(block, static_cast<std::size_t>(got));
            at += got;
        }
    }

private:
    std::FILE* file_;
};

// Each line answered as "N:<its length>"; a line starting with "?" is bad.
LineAnswerer lengthAnswerer() {
    return [](std::string_view line, long number) {
        LineOutput output;
        if (!line.empty() && line[0] == '?') {
            output.bad = true;
            output.message = "kmap: line " + std::to_string(number) + ": bad\n";
            return output;
        }
        output.answered = true;
        output.text = std::to_string(number) + ":" + std::to_string(line.size()) + "\n";
        return output;
    };
}

struct StreamRun {
    StreamResult result;
    std::string output;
    std::string messages;
};

// Both to one descriptor when `shared`, as with 2>&1.
StreamRun runStream(const std::string& input, int jobs, bool shared = false, int error = 0) {
    OutputFile output;
    OutputFile messages;
    StreamOptions options;
    options.jobs = jobs;
    options.output = output.fd();
    options.messages = shared ? output.fd() : messages.fd();
    StreamRun run;
    run.result = answerStream(std::make_unique<ChunkedBytes>(input, 4096, error), options, lengthAnswerer);
    run.output = output.text();
    run.messages = messages.text();
    return run;
}

TEST(LineStream, ReadsLinesLongerThanTheReadBlockAndTheLinesAfterThem) {
    // Lines of a MiB and more are answered by the writing thread, between
    // the others answered by the workers; answers and messages share a file.
    const std::string input = std::string(70000, 'a') + "\nAB\n" + std::string(300000, 'b') + "\r\n\nC\n" +
                              std::string(1 << 20, 'c') + "\n" + std::string(2 << 20, 'd') + "\nE\n?\n" +
                              std::string(3 << 20, 'e');
    for (const int jobs : {1, 2, 4}) {
        const StreamRun run = runStream(input, jobs, true);
        EXPECT_EQ(
            run.output,
            "1:70000\n2:2\n3:300000\n4:0\n5:1\n6:1048576\n7:2097152\n8:1\nkmap: line 9: bad\n10:3145728\n")
            << jobs << " jobs";
    }
}

TEST(LineStream, RefusesALineLongerThanTheLimitAndGoesOn) {
    const std::string input =
        "A\n" + std::string(MAX_LINE_BYTES + 1, 'x') + "\nBC\n" + std::string(2 * MAX_LINE_BYTES, 'y');
    for (const int jobs : {1, 3}) {
        const StreamRun run = runStream(input, jobs);
        EXPECT_EQ(run.output, "1:1\n3:2\n") << jobs << " jobs";
        EXPECT_EQ(run.messages, "kmap: line 2: longer than 16 MiB\nkmap: line 4: longer than 16 MiB\n");
        EXPECT_TRUE(run.result.badLine);
        EXPECT_EQ(run.result.readError, 0);
    }
}

TEST(LineStream, AnswersNoFragmentCutOffByAReadError) {
    for (const int jobs : {1, 4}) {
        const StreamRun run = runStream("A\nAB + c", jobs, false, EIO);
        EXPECT_EQ(run.output, "1:1\n") << jobs << " jobs";
        EXPECT_EQ(run.result.readError, EIO);
    }
}

// On one descriptor, every message comes after the answers of the lines
// before it and before those after it, whatever the threads.
TEST(LineStream, WritesMessagesAfterTheAnswersOfEarlierLines) {
    std::string input;
    std::string expected;
    for (int line = 1; line <= 3000; ++line) {
        const bool bad = line % 7 == 0 || (line > 1000 && line < 1040);
        const std::string text = bad ? "?" : std::string(static_cast<std::size_t>(line % 13), 'A');
        input += text + "\n";
        expected += bad ? "kmap: line " + std::to_string(line) + ": bad\n"
                        : std::to_string(line) + ":" + std::to_string(text.size()) + "\n";
    }
    for (const int jobs : {1, 2, 8}) {
        const StreamRun run = runStream(input, jobs, true);
        EXPECT_EQ(run.output, expected) << jobs << " jobs";
    }
}

}  // namespace
}  // namespace kmap
