#include "batch/line_reader.h"

#include <sys/types.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace kmap {

LineReader::~LineReader() { std::free(buffer_); }

std::optional<std::string_view> LineReader::next() {
    errno = 0;
    const ssize_t length = ::getline(&buffer_, &capacity_, stream_);
    if (length < 0) {
        // getline gives -1 at the end and on an error; only the error indicator
        // (or an errno getline set, as for memory) tells them apart.
        error_ = std::ferror(stream_) != 0 || (errno != 0 && std::feof(stream_) == 0)
                     ? (errno != 0 ? errno : EIO)
                     : 0;
        return std::nullopt;
    }
    std::string_view text(buffer_, static_cast<std::size_t>(length));
    if (++line_ == 1 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    return text;
}

}  // namespace kmap
