// Reads a stream line by line for the batch mode: the line ending ("\n" or
// "\r\n") removed, a byte-order mark at the start of the stream skipped, and
// a read error kept apart from the end of the stream.
#pragma once

#include <cstdio>
#include <optional>
#include <string_view>

namespace kmap {

class LineReader {
public:
    explicit LineReader(std::FILE* stream) : stream_(stream) {}
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    // The next line (valid until the next call); nullopt at the end of the
    // stream or on a read error.
    std::optional<std::string_view> next();
    // The number of the line next() returned last, from 1.
    long lineNumber() const { return line_; }
    // After next() gave nullopt: the errno of a read error, 0 at the end of the stream.
    int error() const { return error_; }

private:
    std::FILE* stream_;
    char* buffer_ = nullptr;
    std::size_t capacity_ = 0;
    long line_ = 0;
    int error_ = 0;
};

}  // namespace kmap
