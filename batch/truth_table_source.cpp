// A truth table (--truth-table): a column of 0, 1 and x in the textbook
// order, given as the option's value, read from standard input ("-") or
// from a file; its length sizes the map.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "batch/source.h"
#include "batch/truth_table_column.h"

namespace kmap {

namespace {

// The whole of a stream, or the error of its read.
struct StreamText {
    std::string text;
    int error = 0;
};

StreamText readAll(std::FILE* stream) {
    StreamText read;
    char buffer[4096];
    std::size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, stream)) > 0) read.text.append(buffer, count);
    if (std::ferror(stream) != 0) read.error = errno != 0 ? errno : EIO;
    return read;
}

// The text is the option's value.
class TruthTableSource : public Source {
public:
    explicit TruthTableSource(const BatchOptions& options) : options_(options) {}

    SourceResult read(std::string_view text) override {
        if (isColumnText(text)) return function(text, "--truth-table", false);
        const std::string path(text);
        if (path == "-") return fromStream(stdin, "standard input");
        std::FILE* stream = std::fopen(path.c_str(), "r");
        if (stream == nullptr) {
            const int error = errno;
            // A text that starts with a value and names no file is a column
            // with a typo more likely than a file's name.
            const std::string columnError =
                isColumnText(text.substr(0, 1)) ? readTruthTableColumn(text).error : std::string();
            if (!columnError.empty()) {
                return {{},
                        "--truth-table: " + columnError +
                            " (nor is it a file that opens: " + std::strerror(error) + ")"};
            }
            return {{}, path + ": cannot open: " + std::strerror(error), true};
        }
        SourceResult result = fromStream(stream, path);
        std::fclose(stream);
        return result;
    }

private:
    SourceResult fromStream(std::FILE* stream, const std::string& name) {
        errno = 0;
        const StreamText read = readAll(stream);
        if (read.error != 0) return {{}, name + ": cannot read: " + std::strerror(read.error), true};
        return function(read.text, name, true);
    }

    // The function of a column; a message names `where` (and the line, in a file).
    SourceResult function(std::string_view text, const std::string& where, bool file) {
        const TruthTableColumn column = readTruthTableColumn(text);
        if (!column.error.empty()) {
            std::string message = where;
            if (file && column.errorLine > 0) message.append(":").append(std::to_string(column.errorLine));
            message.append(": ").append(column.error);
            return {{}, message};
        }
        const Settings settings{options_.settings.gridType, static_cast<float>(column.variableCount), 1};
        MappedFunction mapped = emptyFunction(settings, "");
        // What the map is drawn for: the values, on one line.
        mapped.text = "truth table ";
        for (unsigned index = 0; index < (1U << column.variableCount); ++index)
            mapped.text += column.dontCare[index] ? 'x' : column.on[index] ? '1' : '0';
        mapped.function.on = textbookTable(column.on & ~column.dontCare, column.variableCount);
        mapped.function.dontCare = textbookTable(column.dontCare, column.variableCount);
        return {{{std::move(mapped)}}, {}};
    }

    const BatchOptions& options_;
};

}  // namespace

std::unique_ptr<Source> makeTruthTableSource(const BatchOptions& options) {
    return std::make_unique<TruthTableSource>(options);
}

}  // namespace kmap
