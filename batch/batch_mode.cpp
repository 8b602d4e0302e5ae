#include "batch/batch_mode.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "batch/batch_options.h"
#include "batch/line_reader.h"
#include "batch/pipeline.h"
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

void reportUnproven(const BatchOptions& options, const PipelineOutput& output, long line) {
    for (const auto& name : output.unproven) {
        const std::string what = name.empty() ? "" : "output " + name + ": ";
        std::fprintf(stderr, "%s%snot proven minimal within %g s; printed the best cover found\n",
                     messagePrefix(line).c_str(), what.c_str(), options.timeLimitSeconds);
    }
}

// Writes one answer; false when standard output failed.
bool writeText(const std::string& text) {
    return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0;
}

// Answers every line of standard input in turn; a bad line is reported and skipped.
int answerInput(const BatchOptions& options, BatchPipeline& pipeline) {
    int status = 0;
    LineReader reader(stdin);
    while (const auto text = reader.next()) {
        const PipelineOutput output = pipeline.answerText(*text);
        if (!output.error.empty()) {
            std::fprintf(stderr, "%s%s\n", messagePrefix(reader.lineNumber()).c_str(), output.error.c_str());
            status = EXIT_BAD_INPUT;
            continue;
        }
        reportUnproven(options, output, reader.lineNumber());
        if (!writeText(output.text)) return reportOutputFailure();
    }
    if (reader.error() != 0) {
        std::fprintf(stderr, "kmap: cannot read standard input: %s\n", std::strerror(reader.error()));
        return EXIT_READ_FAILED;
    }
    const int output = finishStandardOutput();
    return output != 0 ? output : status;
}

// Answers what one source read: EXPR, the minterm lists or a PLA file.
int answerOnce(const BatchOptions& options, const PipelineOutput& output) {
    if (!output.error.empty()) {
        std::fprintf(stderr, "kmap: %s\n", output.error.c_str());
        return output.readFailed ? EXIT_READ_FAILED : EXIT_BAD_INPUT;
    }
    reportUnproven(options, output, 0);
    return writeText(output.text) ? 0 : reportOutputFailure();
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
    BatchPipeline pipeline(options, {localeGlyphs(), wantsColour(options.colour)});
    switch (options.source) {
        case SourceKind::Minterms:
            return answerOnce(options, pipeline.answer(readMinterms(options)));
        case SourceKind::Pla:
            return answerOnce(options, pipeline.answer(readPla(options)));
        case SourceKind::Expression:
        case SourceKind::Formula:
            break;
    }
    if (options.fromInput) return answerInput(options, pipeline);
    return answerOnce(options, pipeline.answerText(options.expression));
}

}  // namespace kmap
