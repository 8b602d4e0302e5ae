// Reads lines for the batch mode, from a descriptor (the stream of lines) or
// a stdio stream (a PLA file): the line ending ("\n" or "\r\n") removed, a
// byte-order mark at the start skipped, a line longer than the limit skipped
// without being kept, and a read error kept apart from the end of the input.
// The buffer never grows past the limit and a block, whatever the input (a
// line that never ends included), and each byte is searched for the end of
// its line once, however the bytes arrive.
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace kmap {

// The longest line the batch mode reads, and how its messages name it.
inline constexpr std::size_t MAX_LINE_BYTES = std::size_t{16} << 20;
inline constexpr std::string_view MAX_LINE_NAME = "16 MiB";

// Where a line reader's bytes come from.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Up to `size` bytes into `data`: how many, 0 at the end of the input,
    // -1 with errno set when the read failed.
    virtual long read(char* data, std::size_t size) = 0;
    // Whether read() would return without waiting.
    virtual bool ready() { return true; }
};

std::unique_ptr<ByteSource> descriptorBytes(int fd);
std::unique_ptr<ByteSource> streamBytes(std::FILE* stream);

class LineReader {
public:
    explicit LineReader(std::unique_ptr<ByteSource> source, std::size_t limit = MAX_LINE_BYTES);
    explicit LineReader(int fd) : LineReader(descriptorBytes(fd)) {}
    explicit LineReader(std::FILE* stream) : LineReader(streamBytes(stream)) {}

    // The next line (valid until the next call), empty when tooLong();
    // nullopt at the end of the input or on a read error. The bytes a read
    // error cut off after the last line end are no line.
    std::optional<std::string_view> next();
    // Whether the line next() returned last was longer than the limit.
    bool tooLong() const { return tooLong_; }
    // The number of the line next() returned last, from 1.
    long lineNumber() const { return line_; }
    // After next() gave nullopt: the errno of a read error, 0 at the end.
    int error() const { return error_; }
    // Whether next() would return without waiting for the input.
    bool ready();

private:
    std::unique_ptr<ByteSource> source_;
    std::size_t limit_;
    std::vector<char> buffer_;
    std::size_t begin_ = 0;    // the start of the line being read
    std::size_t scanned_ = 0;  // no line end in [begin_, scanned_)
    std::size_t end_ = 0;      // the end of what was read
    bool skipping_ = false;    // the line being read is too long: its bytes are dropped
    bool ended_ = false;
    bool tooLong_ = false;
    long line_ = 0;
    int error_ = 0;

    // The position of the next line end in the buffer, or end_.
    std::size_t findLineEnd();
    std::string_view take(std::size_t length, std::size_t used);
    void fill();
};

}  // namespace kmap
