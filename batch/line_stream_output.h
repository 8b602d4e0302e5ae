// The stream's writer: the answers of the lines gathered and written in
// large blocks, each answer (a line, or a printed map with the blank line
// before it) reaching its descriptor whole or not at all, and each message
// written after every answer that came before it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "batch/line_stream.h"

namespace kmap {

class AnswerWriter {
public:
    AnswerWriter(const StreamOptions& options, StreamResult& result) : options_(options), result_(result) {}

    // Gathers one line's output; false when writing failed.
    bool write(const LineOutput& output);
    // Writes what is gathered; false when writing failed.
    bool flush();

private:
    const StreamOptions& options_;
    StreamResult& result_;
    std::string pending_;            // whole answers not yet written
    std::vector<std::size_t> ends_;  // where each of them ends in pending_
    bool first_ = true;

    bool writeWhole(int fd, const std::string& text, const std::vector<std::size_t>& ends);
    bool failed();
};

}  // namespace kmap
