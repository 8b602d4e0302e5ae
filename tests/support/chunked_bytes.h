#pragma once

// A byte source of the tests' own for the batch mode's line reader: `text`
// handed out in chunks of at most `chunk` bytes, then a read error `error`
// (0: the end of the input).
#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <string>
#include <utility>

#include "batch/line_reader.h"

namespace kmap {

class ChunkedBytes : public ByteSource {
public:
    ChunkedBytes(std::string text, std::size_t chunk, int error = 0)
        : text_(std::move(text)), chunk_(chunk), error_(error) {}
    long read(char* data, std::size_t size) override {
        const std::size_t count = std::min({size, chunk_, text_.size() - at_});
        if (count == 0 && error_ != 0) {
            errno = error_;
            return -1;
        }
        text_.copy(data, count, at_);
        at_ += count;
        return static_cast<long>(count);
    }

private:
    std::string text_;
    std::size_t chunk_;
    int error_;
    std::size_t at_ = 0;
};

}  // namespace kmap
