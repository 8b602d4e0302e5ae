// One thread: read a line, answer it, gather the answer, and write only when
// no further line is ready. Several: a reader thread queues the lines in
// batches, the workers answer each batch into a window of slots (this
// thread answers the long ones), and this thread writes the slots in order,
// whenever the next batch is not answered yet. The window, and a bound on
// the bytes of the lines in it, bound how far the reader runs ahead, so
// memory stays flat.
#include "batch/line_stream.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "batch/line_stream_output.h"
#include "batch/line_stream_signals.h"

namespace kmap {

namespace {

// Lines travel between threads in batches of up to BATCH_LINES lines or
// about BATCH_BYTES bytes, so that a stream of tiny lines does not cost a
// hand-over per line; each thread has up to BATCHES_PER_JOB in flight, and
// the lines in flight hold at most FLIGHT_BYTES (or one batch).
constexpr std::size_t BATCH_LINES = 64;
constexpr std::size_t BATCH_BYTES = 1024;
constexpr int BATCHES_PER_JOB = 4;
constexpr std::size_t FLIGHT_BYTES = MAX_LINE_BYTES;
// A batch of this many bytes or more is answered by the writing thread:
// answering a long line takes memory a few times its size, which the
// allocator keeps for the thread that took it, so long lines all answered
// on one thread keep the memory of one, not of every worker.
constexpr std::size_t WRITER_BYTES = std::size_t{1} << 20;

struct StreamLine {
    std::string text;
    bool tooLong = false;
};

LineOutput tooLongLine(long number) {
    LineOutput output;
    output.bad = true;
    output.message =
        "kmap: line " + std::to_string(number) + ": longer than " + std::string(MAX_LINE_NAME) + "\n";
    return output;
}

LineOutput answerOne(const LineAnswerer& answer, const StreamLine& line, long number) {
    return line.tooLong ? tooLongLine(number) : answer(line.text, number);
}

StreamResult answerOnOneThread(LineReader& reader, const StreamOptions& options, const LineAnswerer& answer) {
    StreamResult result;
    AnswerWriter writer(options, result);
    while (const auto text = reader.next()) {
        const long number = reader.lineNumber();
        const LineOutput output = reader.tooLong() ? tooLongLine(number) : answer(*text, number);
        if (!writer.write(output)) return result;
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
    std::size_t bytes = 0;
    std::vector<StreamLine> lines;
};

// The threads' state: what the reader, the workers and the writer share.
struct StreamThreads {
    explicit StreamThreads(std::unique_ptr<ByteSource> input, int jobs)
        : reader(std::move(input)),
          window(static_cast<std::size_t>(jobs) * BATCHES_PER_JOB),
          slots(window),
          held(window) {}

    LineReader reader;
    std::size_t window;  // batches in flight
    std::mutex mutex;
    std::condition_variable batchQueued;  // for the workers
    std::condition_variable slotFilled;   // for the writer
    std::condition_variable slotWritten;  // for the reader
    std::deque<LineBatch> queue;
    std::vector<std::optional<std::vector<LineOutput>>> slots;  // batch b in slot b % window
    std::vector<std::optional<LineBatch>> held;                 // a long batch for the writer, the same way
    std::size_t bytesInFlight = 0;                              // of the lines queued or being answered
    long batchCount = -1;                                       // known once the input has ended
    long nextToWrite = 0;
    bool stopping = false;

    std::optional<std::vector<LineOutput>>& slot(long index) {
        return slots[static_cast<std::size_t>(index) % window];
    }
    std::optional<LineBatch>& heldBatch(long index) { return held[static_cast<std::size_t>(index) % window]; }
    // Whether the writer can go on with batch `index`.
    bool writable(long index) { return slot(index) || heldBatch(index) || pastEnd(index); }
    // Whether batch `index` is past the last one.
    bool pastEnd(long index) const { return batchCount >= 0 && index >= batchCount; }
};

// Queues `batch` once the window has room and starts the next one in it;
// false when the stream stops.
bool queueBatch(StreamThreads& p, LineBatch& batch) {
    std::unique_lock lock(p.mutex);
    p.slotWritten.wait(lock, [&] {
        return p.stopping || (batch.index - p.nextToWrite < static_cast<long>(p.window) &&
                              (p.bytesInFlight == 0 || p.bytesInFlight + batch.bytes <= FLIGHT_BYTES));
    });
    if (p.stopping) return false;
    p.bytesInFlight += batch.bytes;
    LineBatch next{batch.index + 1, batch.firstLine + static_cast<long>(batch.lines.size()), 0, {}};
    if (batch.bytes >= WRITER_BYTES) {
        const long index = batch.index;
        p.heldBatch(index) = std::move(batch);
        if (index == p.nextToWrite) p.slotFilled.notify_one();
    } else {
        p.queue.push_back(std::move(batch));
        p.batchQueued.notify_one();
    }
    batch = std::move(next);
    return true;
}

// A batch is handed on when it is full, or at once when no further line is
// ready, so that a line typed on an open input is answered without waiting.
void readLines(const std::shared_ptr<StreamThreads>& p) {
    LineBatch batch;
    while (const auto text = p->reader.next()) {
        batch.lines.push_back({std::string(*text), p->reader.tooLong()});
        batch.bytes += text->size();
        if (batch.lines.size() < BATCH_LINES && batch.bytes < BATCH_BYTES && p->reader.ready()) continue;
        if (!queueBatch(*p, batch)) return;
    }
    if (!batch.lines.empty() && !queueBatch(*p, batch)) return;
    const std::lock_guard lock(p->mutex);
    p->batchCount = batch.index;
    p->batchQueued.notify_all();
    p->slotFilled.notify_all();
}

// The outputs of the batch's lines; the lines are let go.
std::vector<LineOutput> answerBatch(const LineAnswerer& answer, LineBatch& batch) {
    std::vector<LineOutput> outputs;
    outputs.reserve(batch.lines.size());
    for (std::size_t i = 0; i < batch.lines.size(); ++i)
        outputs.push_back(answerOne(answer, batch.lines[i], batch.firstLine + static_cast<long>(i)));
    batch.lines = {};
    return outputs;
}

void answerLines(StreamThreads& p, const LineAnswerer& answer) {
    std::unique_lock lock(p.mutex);
    for (;;) {
        p.batchQueued.wait(lock, [&] { return p.stopping || !p.queue.empty() || p.batchCount >= 0; });
        if (p.stopping || p.queue.empty()) return;
        LineBatch batch = std::move(p.queue.front());
        p.queue.pop_front();
        lock.unlock();
        std::vector<LineOutput> outputs = answerBatch(answer, batch);
        lock.lock();
        p.bytesInFlight -= batch.bytes;
        p.slot(batch.index) = std::move(outputs);
        p.slotWritten.notify_one();
        if (batch.index == p.nextToWrite) p.slotFilled.notify_one();
    }
}

// Writes the batches in order until the last, answering the long ones
// itself with `answer`; false when output failed.
bool writeInOrder(StreamThreads& p, AnswerWriter& writer, const LineAnswerer& answer) {
    std::unique_lock lock(p.mutex);
    for (;;) {
        const long index = p.nextToWrite;
        if (!p.writable(index)) {
            lock.unlock();
            if (!writer.flush()) return false;
            lock.lock();
            p.slotFilled.wait(lock, [&] { return p.writable(index); });
        }
        if (p.heldBatch(index)) {
            LineBatch batch = std::move(*p.heldBatch(index));
            p.heldBatch(index).reset();
            lock.unlock();
            if (!writer.flush()) return false;  // the answers before it show while it is answered
            std::vector<LineOutput> outputs = answerBatch(answer, batch);
            lock.lock();
            p.bytesInFlight -= batch.bytes;
            p.slot(index) = std::move(outputs);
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

StreamResult answerOnThreads(std::unique_ptr<ByteSource> input, const StreamOptions& options,
                             const std::function<LineAnswerer()>& makeAnswerer) {
    StreamResult result;
    AnswerWriter writer(options, result);
    auto threads = std::make_shared<StreamThreads>(std::move(input), options.jobs);
    std::vector<LineAnswerer> answerers;
    // One a worker, and the last for this thread.
    answerers.reserve(static_cast<std::size_t>(options.jobs) + 1);
    for (int j = 0; j <= options.jobs; ++j) answerers.push_back(makeAnswerer());
    std::vector<std::thread> workers;
    workers.reserve(answerers.size() - 1);
    // As many workers as the system gives threads; with none (or no
    // reader), this thread answers alone: the same bytes either way.
    std::thread reader;
    try {
        for (std::size_t j = 0; j + 1 < answerers.size(); ++j) {
            const LineAnswerer& answer = answerers[j];
            workers.emplace_back([&threads, &answer] { answerLines(*threads, answer); });
        }
        reader = std::thread([threads] { readLines(threads); });
    } catch (const std::system_error&) {
    }
    const bool written = reader.joinable() && writeInOrder(*threads, writer, answerers.back());
    {
        const std::lock_guard lock(threads->mutex);
        threads->stopping = true;
        threads->batchQueued.notify_all();
        threads->slotWritten.notify_all();
    }
    for (std::thread& worker : workers) worker.join();
    if (!reader.joinable()) return answerOnOneThread(threads->reader, options, answerers[0]);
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

StreamResult answerStream(std::unique_ptr<ByteSource> input, const StreamOptions& options,
                          const std::function<LineAnswerer()>& makeAnswerer) {
    const WholeWritesOnSignals wholeWrites;
    if (options.jobs <= 1) {
        LineReader reader(std::move(input));
        return answerOnOneThread(reader, options, makeAnswerer());
    }
    return answerOnThreads(std::move(input), options, makeAnswerer);
}

}  // namespace kmap
