#include "batch/line_reader.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace kmap {

namespace {

constexpr std::size_t READ_SIZE = std::size_t{1} << 16;
constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

class DescriptorBytes : public ByteSource {
public:
    explicit DescriptorBytes(int fd) : fd_(fd) {}
    long read(char* data, std::size_t size) override {
        ssize_t got = 0;
        do {
            got = ::read(fd_, data, size);
        } while (got < 0 && errno == EINTR);
        return static_cast<long>(got);
    }
    bool ready() override {
        pollfd readable{fd_, POLLIN, 0};
        return ::poll(&readable, 1, 0) > 0;
    }

private:
    int fd_;
};

class StreamBytes : public ByteSource {
public:
    explicit StreamBytes(std::FILE* stream) : stream_(stream) {}
    long read(char* data, std::size_t size) override {
        const std::size_t got = std::fread(data, 1, size, stream_);
        if (got > 0 || std::ferror(stream_) == 0) return static_cast<long>(got);
        if (errno == 0) errno = EIO;
        return -1;
    }

private:
    std::FILE* stream_;
};

}  // namespace

std::unique_ptr<ByteSource> descriptorBytes(int fd) { return std::make_unique<DescriptorBytes>(fd); }
std::unique_ptr<ByteSource> streamBytes(std::FILE* stream) { return std::make_unique<StreamBytes>(stream); }

LineReader::LineReader(std::unique_ptr<ByteSource> source, std::size_t limit)
    : source_(std::move(source)), limit_(limit), buffer_(std::min(READ_SIZE, limit + 1)) {}

std::size_t LineReader::findLineEnd() {
    const void* newline = std::memchr(buffer_.data() + scanned_, '\n', end_ - scanned_);
    scanned_ = newline != nullptr
                   ? static_cast<std::size_t>(static_cast<const char*>(newline) - buffer_.data())
                   : end_;
    return scanned_;
}

std::optional<std::string_view> LineReader::next() {
    for (;;) {
        const std::size_t lineEnd = findLineEnd();
        if (lineEnd < end_) return take(lineEnd - begin_, lineEnd + 1 - begin_);
        if (end_ - begin_ > limit_) {
            // Too long already: its bytes are dropped as they come, up to its end.
            skipping_ = true;
            begin_ = scanned_ = end_ = 0;
        }
        if (ended_) {
            if (error_ != 0 || (begin_ == end_ && !skipping_)) return std::nullopt;
            return take(end_ - begin_, end_ - begin_);
        }
        fill();
    }
}

bool LineReader::ready() { return ended_ || findLineEnd() < end_ || source_->ready(); }

std::string_view LineReader::take(std::size_t length, std::size_t used) {
    std::string_view line(buffer_.data() + begin_, length);
    begin_ += used;
    scanned_ = begin_;
    ++line_;
    tooLong_ = skipping_ || length > limit_;
    skipping_ = false;
    if (tooLong_) return {};
    if (line_ == 1 && line.substr(0, BYTE_ORDER_MARK.size()) == BYTE_ORDER_MARK)
        line.remove_prefix(BYTE_ORDER_MARK.size());
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

// Reads more after the unread part; the buffer grows (by doubling, up to the
// limit and a block) only while a line does not fit.
void LineReader::fill() {
    if (begin_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
        end_ -= begin_;
        scanned_ -= begin_;
        begin_ = 0;
    }
    if (end_ == buffer_.size()) buffer_.resize(std::min(buffer_.size() * 2, limit_ + READ_SIZE));
    const long got = source_->read(buffer_.data() + end_, buffer_.size() - end_);
    if (got <= 0) {
        ended_ = true;
        if (got < 0) error_ = errno != 0 ? errno : EIO;
    } else {
        end_ += static_cast<std::size_t>(got);
    }
}

}  // namespace kmap
