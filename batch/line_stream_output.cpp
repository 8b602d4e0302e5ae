#include "batch/line_stream_output.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "batch/line_stream_signals.h"

namespace kmap {

namespace {

// Answers are gathered up to about this many bytes before they are written.
constexpr std::size_t WRITE_SIZE = std::size_t{1} << 16;

}  // namespace

bool AnswerWriter::write(const LineOutput& output) {
    if (output.bad) result_.badLine = true;
    if (!output.message.empty()) {
        // What came before the message shows before it.
        // A message that cannot be written is lost; it ends nothing.
        if (!flush()) return false;
        writeWhole(options_.messages, output.message, {output.message.size()});
    }
    if (!output.answered) return true;
    if (options_.blankBetween && !first_) pending_ += '\n';
    first_ = false;
    pending_ += output.text;
    ends_.push_back(pending_.size());
    return (!options_.flushEachLine && pending_.size() < WRITE_SIZE) || flush();
}

bool AnswerWriter::flush() {
    if (pending_.empty()) return true;
    const bool written = writeWhole(options_.output, pending_, ends_);
    pending_.clear();
    ends_.clear();
    return written || failed();
}

// Writes `text`, whose answers end at `ends`; a signal that asks to stop
// takes effect at the end of the answer being written. False, errno set,
// when the descriptor cannot be written.
bool AnswerWriter::writeWhole(int fd, const std::string& text, const std::vector<std::size_t>& ends) {
    beginWholeWrite();
    std::size_t done = 0;
    std::size_t until = text.size();
    while (done < until) {
        const ssize_t wrote = ::write(fd, text.data() + done, until - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) {
            const int error = wrote < 0 ? errno : EIO;
            endWholeWrite();
            errno = error;
            return false;
        }
        done += static_cast<std::size_t>(wrote);
        if (stopAsked() && done < until) until = *std::lower_bound(ends.begin(), ends.end(), done);
    }
    endWholeWrite();
    return true;
}

bool AnswerWriter::failed() {
    result_.outputFailed = true;
    result_.error = errno;
    return false;
}

}  // namespace kmap
