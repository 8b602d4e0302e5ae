// The batch mode's stream: one answer per line of input, in the order of the
// lines, on one thread or several. Output is written when the input has
// nothing more ready (or after every line when it goes to a terminal), not
// after every line, so a long stream costs few writes; each answer is
// written whole, also when a signal ends the program. A line longer than
// MAX_LINE_BYTES is refused and the stream goes on.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "batch/line_reader.h"

namespace kmap {

// What one line gives: a message for standard error (written first, when
// not empty) and, when `answered`, the text for standard output.
struct LineOutput {
    bool answered = false;
    bool bad = false;  // the line was rejected
    std::string text;
    std::string message;
};

// Answers line `number` (from 1), its end of line removed. One answerer is
// made per thread, so it may keep state of its own.
using LineAnswerer = std::function<LineOutput(std::string_view line, long number)>;

struct StreamOptions {
    int jobs = 1;                // threads answering lines
    bool blankBetween = false;   // a blank line between two answers (printed maps)
    bool flushEachLine = false;  // output goes to a terminal
    int output = 1;              // the descriptor of the answers (standard output)
    int messages = 2;            // the descriptor of the messages (standard error)
};

struct StreamResult {
    bool badLine = false;       // some line was rejected
    bool outputFailed = false;  // standard output could not be written
    int error = 0;              // errno of the failed write
    int readError = 0;          // errno of a failed read of the input, which ended the stream
};

// Reads lines from `input` until its end and writes the answers and the
// messages in input order: the same bytes for any number of jobs.
StreamResult answerStream(std::unique_ptr<ByteSource> input, const StreamOptions& options,
                          const std::function<LineAnswerer()>& makeAnswerer);

}  // namespace kmap
