// One thread: read a line, answer it, write the answer, and flush only when
// no further line is ready. Several: a reader thread queues the lines in
// batches, the workers answer each batch into a window of slots, and this
// thread writes the slots in order, flushing whenever the next batch is not
// answered yet. The window bounds how far the reader runs ahead, so memory
// stays flat.
#include "batch/line_stream.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

namespace kmap {

namespace {

constexpr std::size_t READ_SIZE = 1 << 16;
// Lines travel between threads in batches of up to BATCH_LINES lines or
// about BATCH_BYTES bytes, so that a stream of tiny lines does not cost a
// hand-over per line; each thread has up to BATCHES_PER_JOB in flight.
constexpr std::size_t BATCH_LINES = 64;
constexpr std::size_t BATCH_BYTES = 1024;
constexpr int BATCHES_PER_JOB = 4;
constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

// Lines of a descriptor, read in large blocks.
class BlockReader {
public:
    explicit BlockReader(int fd) : fd_(fd), buffer_(READ_SIZE) {}

    // The next line without its "\n" or "\r\n" (and the first without a
    // byte-order mark); false at the end of input or on a read error.
    bool next(std::string& line) {
        for (;;) {
            const char* start = buffer_.data() + begin_;
            const void* newline = std::memchr(start, '\n', end_ - begin_);
            if (newline != nullptr) {
                const std::size_t length = static_cast<const char*>(newline) - start;
                take(line, length, length + 1);
                return true;
            }
            if (ended_) {
                if (begin_ == end_) return false;
                take(line, end_ - begin_, end_ - begin_);
                return true;
            }
            fill();
        }
    }

    // The errno of a failed read, 0 when the input ended normally.
    int error() const { return error_; }

    // Whether a line can be had without waiting for the input.
    bool ready() const {
        if (ended_ || std::memchr(buffer_.data() + begin_, '\n', end_ - begin_) != nullptr) return true;
        pollfd readable{fd_, POLLIN, 0};
        return ::poll(&readable, 1, 0) > 0;
    }

private:
    int fd_;
    std::vector<char> buffer_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    bool ended_ = false;
    bool first_ = true;
    int error_ = 0;

    void take(std::string& line, std::size_t length, std::size_t used) {
        line.assign(buffer_.data() + begin_, length);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (first_ && line.compare(0, BYTE_ORDER_MARK.size(), BYTE_ORDER_MARK) == 0)
            line.erase(0, BYTE_ORDER_MARK.size());
        first_ = false;
        begin_ += used;
    }

    // Reads more after the unread part; an error ends the input like its end.
    void fill() {
        if (begin_ > 0) {
            std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
            end_ -= begin_;
            begin_ = 0;
        }
        if (end_ == buffer_.size()) buffer_.resize(buffer_.size() * 2);  // a line longer than the buffer
        ssize_t got = 0;
        do {
            got = ::read(fd_, buffer_.data() + end_, buffer_.size() - end_);
        } while (got < 0 && errno == EINTR);
        if (got <= 0) {
            ended_ = true;
            if (got < 0) error_ = errno;
        } else {
            end_ += static_cast<std::size_t>(got);
        }
    }
};

// Writes the outputs of the lines in order.
class AnswerWriter {
public:
    AnswerWriter(const StreamOptions& options, StreamResult& result) : options_(options), result_(result) {}

    bool write(const LineOutput& output) {
        if (output.bad) result_.badLine = true;
        if (!output.message.empty()) {
            if (!flush()) return false;  // what came before the message shows before it
            std::fputs(output.message.c_str(), stderr);
        }
        if (!output.answered) return true;
        if (options_.blankBetween && !first_ && std::fputc('\n', stdout) == EOF) return failed();
        first_ = false;
        if (std::fwrite(output.text.data(), 1, output.text.size(), stdout) != output.text.size())
            return failed();
        return !options_.flushEachLine || flush();
    }

    bool flush() { return std::fflush(stdout) == 0 || failed(); }

private:
    const StreamOptions& options_;
    StreamResult& result_;
    bool first_ = true;

    bool failed() {
        result_.outputFailed = true;
        result_.error = errno;
        return false;
    }
};

StreamResult answerOnOneThread(int input, const StreamOptions& options,
                               const std::function<LineAnswerer()>& makeAnswerer) {
    StreamResult result;
    AnswerWriter writer(options, result);
    BlockReader reader(input);
    const LineAnswerer answer = makeAnswerer();
    std::string line;
    for (long number = 1; reader.next(line); ++number) {
        if (!writer.write(answer(line, number))) return result;
        if (!reader.ready() && !writer.flush()) return result;
    }
    writer.flush();
    result.readError = reader.error();
    return result;
}

// A run of consecutive lines, handed between threads as one: the first
// line's number and the lines.
struct LineBatch {
    long index = 0;  // batches are numbered from 0 in input order
    long firstLine = 1;
    std::vector<std::string> lines;
};

// The threads' state: what the reader, the workers and the writer share.
struct StreamThreads {
    explicit StreamThreads(int input, int jobs)
        : reader(input), window(static_cast<std::size_t>(jobs) * BATCHES_PER_JOB), slots(window) {}

    BlockReader reader;
    std::size_t window;  // batches in flight
    std::mutex mutex;
    std::condition_variable batchQueued;  // for the workers
    std::condition_variable slotFilled;   // for the writer
    std::condition_variable slotWritten;  // for the reader
    std::deque<LineBatch> queue;
    std::vector<std::optional<std::vector<LineOutput>>> slots;  // batch b in slot b % window
    long batchCount = -1;                                       // known once the input has ended
    long nextToWrite = 0;
    bool stopping = false;

    std::optional<std::vector<LineOutput>>& slot(long index) {
        return slots[static_cast<std::size_t>(index) % window];
    }
    // Whether batch `index` is past the last one.
    bool pastEnd(long index) const { return batchCount >= 0 && index >= batchCount; }
};

// Queues `batch` once the window has room and starts the next one in it;
// false when the stream stops.
bool queueBatch(StreamThreads& p, LineBatch& batch) {
    std::unique_lock lock(p.mutex);
    p.slotWritten.wait(
        lock, [&] { return p.stopping || batch.index - p.nextToWrite < static_cast<long>(p.window); });
    if (p.stopping) return false;
    LineBatch next{batch.index + 1, batch.firstLine + static_cast<long>(batch.lines.size()), {}};
    p.queue.push_back(std::move(batch));
    p.batchQueued.notify_one();
    batch = std::move(next);
    return true;
}

// A batch is handed on when it is full, or at once when no further line is
// ready, so that a line typed on an open input is answered without waiting.
void readLines(const std::shared_ptr<StreamThreads>& p) {
    LineBatch batch;
    std::size_t bytes = 0;
    std::string line;
    while (p->reader.next(line)) {
        bytes += line.size();
        batch.lines.push_back(std::move(line));
        if (batch.lines.size() < BATCH_LINES && bytes < BATCH_BYTES && p->reader.ready()) continue;
        if (!queueBatch(*p, batch)) return;
        bytes = 0;
    }
    if (!batch.lines.empty() && !queueBatch(*p, batch)) return;
    const std::lock_guard lock(p->mutex);
    p->batchCount = batch.index;
    p->batchQueued.notify_all();
    p->slotFilled.notify_all();
}

void answerLines(StreamThreads& p, const LineAnswerer& answer) {
    std::unique_lock lock(p.mutex);
    for (;;) {
        p.batchQueued.wait(lock, [&] { return p.stopping || !p.queue.empty() || p.batchCount >= 0; });
        if (p.stopping || p.queue.empty()) return;
        const LineBatch batch = std::move(p.queue.front());
        p.queue.pop_front();
        lock.unlock();
        std::vector<LineOutput> outputs;
        outputs.reserve(batch.lines.size());
        for (std::size_t i = 0; i < batch.lines.size(); ++i)
            outputs.push_back(answer(batch.lines[i], batch.firstLine + static_cast<long>(i)));
        lock.lock();
        p.slot(batch.index) = std::move(outputs);
        if (batch.index == p.nextToWrite) p.slotFilled.notify_one();
    }
}

// Writes the batches in order until the last; false when output failed.
bool writeInOrder(StreamThreads& p, AnswerWriter& writer) {
    std::unique_lock lock(p.mutex);
    for (;;) {
        const long index = p.nextToWrite;
        if (!p.slot(index) && !p.pastEnd(index)) {
            lock.unlock();
            if (!writer.flush()) return false;
            lock.lock();
            p.slotFilled.wait(lock, [&] { return p.slot(index) || p.pastEnd(index); });
        }
        if (!p.slot(index)) return writer.flush();
        const std::vector<LineOutput> outputs = std::move(*p.slot(index));
        p.slot(index).reset();
        ++p.nextToWrite;
        p.slotWritten.notify_one();
        lock.unlock();
        for (const LineOutput& output : outputs) {
            if (!writer.write(output)) return false;
        }
        lock.lock();
    }
}

StreamResult answerOnThreads(int input, const StreamOptions& options,
                             const std::function<LineAnswerer()>& makeAnswerer) {
    StreamResult result;
    AnswerWriter writer(options, result);
    auto threads = std::make_shared<StreamThreads>(input, options.jobs);
    std::vector<LineAnswerer> answerers;
    answerers.reserve(static_cast<std::size_t>(options.jobs));
    for (int j = 0; j < options.jobs; ++j) answerers.push_back(makeAnswerer());
    std::vector<std::thread> workers;
    workers.reserve(answerers.size());
    for (const LineAnswerer& answer : answerers)
        workers.emplace_back([&threads, &answer] { answerLines(*threads, answer); });
    std::thread reader([threads] { readLines(threads); });
    const bool written = writeInOrder(*threads, writer);
    {
        const std::lock_guard lock(threads->mutex);
        threads->stopping = true;
        threads->batchQueued.notify_all();
        threads->slotWritten.notify_all();
    }
    for (std::thread& worker : workers) worker.join();
    // After a failed write the reader may be waiting for input that never
    // comes; it owns a share of the threads' state and ends with the program.
    if (written) {
        reader.join();
        result.readError = threads->reader.error();
    } else {
        reader.detach();
    }
    return result;
}

}  // namespace

StreamResult answerStream(int input, const StreamOptions& options,
                          const std::function<LineAnswerer()>& makeAnswerer) {
    if (options.jobs <= 1) return answerOnOneThread(input, options, makeAnswerer);
    return answerOnThreads(input, options, makeAnswerer);
}

}  // namespace kmap
