#include "batch/batch_mode.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "batch/batch_options.h"
#include "batch/expression_check.h"
#include "batch/map_answer.h"
#include "console/text_output.h"
#include "terminal/locale_glyphs.h"

namespace kmap {

namespace {

bool wantsColour(ColourChoice choice) {
    if (choice != ColourChoice::Auto) return choice == ColourChoice::Always;
    const char* noColour = std::getenv("NO_COLOR");
    return isTerminal(STDOUT_FILENO) && (noColour == nullptr || noColour[0] == '\0');
}

// "kmap: line 3: " for a line of standard input, "kmap: " otherwise.
std::string messagePrefix(long line) {
    return line > 0 ? "kmap: line " + std::to_string(line) + ": " : std::string("kmap: ");
}

void reportUnproven(const BatchOptions& options, long line) {
    std::fprintf(stderr, "%snot proven minimal within %g s; printed the best cover found\n",
                 messagePrefix(line).c_str(), options.timeLimitSeconds);
}

// Writes one answer; false when standard output failed.
bool writeAnswer(const MapAnswer& answer) {
    return std::fwrite(answer.text.data(), 1, answer.text.size(), stdout) == answer.text.size() &&
           std::fflush(stdout) == 0;
}

// Answers every line of standard input in turn; a bad line is reported and skipped.
int answerInput(const BatchOptions& options, MapAnswerer& answerer) {
    int status = 0;
    char* buffer = nullptr;
    std::size_t capacity = 0;
    long line = 0;
    bool first = true;
    ssize_t length = 0;
    while ((length = ::getline(&buffer, &capacity, stdin)) >= 0) {
        ++line;
        std::string_view text(buffer, static_cast<std::size_t>(length));
        if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
        if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
        if (const auto error = expressionError(text)) {
            std::fprintf(stderr, "%s%s\n", messagePrefix(line).c_str(), error->c_str());
            status = EXIT_BAD_INPUT;
            continue;
        }
        if (options.action == BatchAction::Print && !first && std::fputc('\n', stdout) == EOF) break;
        first = false;
        const MapAnswer answer = answerer.answer(normalizedExpression(text));
        if (!answer.proven) reportUnproven(options, line);
        if (!writeAnswer(answer)) {
            std::free(buffer);
            return reportOutputFailure();
        }
    }
    std::free(buffer);
    const int output = finishStandardOutput();
    return output != 0 ? output : status;
}

}  // namespace

int reportOutputFailure() {
    const int error = errno;
    std::fprintf(stderr, "kmap: cannot write to standard output: %s\n",
                 error != 0 ? std::strerror(error) : "write error");
    return EXIT_OUTPUT_FAILED;
}

int finishStandardOutput() {
    if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0) return 0;
    return reportOutputFailure();
}

int runBatchMode(const std::vector<std::string>& arguments) {
    const ParsedOptions parsed = parseBatchOptions(arguments);
    if (!parsed.options) {
        std::fprintf(stderr, "kmap: %s\n", parsed.error.c_str());
        return EXIT_BAD_INPUT;
    }
    const BatchOptions& options = *parsed.options;
    MapAnswerer answerer(options, localeGlyphs(), wantsColour(options.colour));
    if (options.fromInput) return answerInput(options, answerer);
    const MapAnswer answer = answerer.answer(options.expression);
    if (!answer.proven) reportUnproven(options, 0);
    return writeAnswer(answer) ? 0 : reportOutputFailure();
}

}  // namespace kmap
