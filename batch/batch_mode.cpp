#include "batch/batch_mode.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>

#include "batch/batch_options.h"
#include "batch/line_stream.h"
#include "batch/pipeline.h"
#include "batch/source_table.h"
#include "terminal/locale_glyphs.h"

namespace kmap {

namespace {

bool wantsColour(ColourChoice choice) {
    if (choice != ColourChoice::Auto) return choice == ColourChoice::Always;
    const char* noColour = std::getenv("NO_COLOR");
    return showsColour(STDOUT_FILENO) && (noColour == nullptr || noColour[0] == '\0');
}

// Memory that cannot be had, in any thread: a message and status 1 rather
// than an abort. Only whole answers have been written (the stream writes
// nothing partial), so ending at once leaves no torn output.
[[noreturn]] void outOfMemory() {
    constexpr std::string_view message = "kmap: out of memory\n";
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, message.data(), message.size());
    std::_Exit(EXIT_OUT_OF_MEMORY);
}

// "kmap: line 3: " for a line of standard input, "kmap: " otherwise.
std::string messagePrefix(long line) {
    return line > 0 ? "kmap: line " + std::to_string(line) + ": " : std::string("kmap: ");
}

// One line of standard error for each answer the time limit cut short.
std::string unprovenMessages(const BatchOptions& options, const PipelineOutput& output, long line) {
    if (output.unproven.empty() && output.unprovenTogether.empty()) return {};
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%g", options.timeLimitSeconds);
    std::string messages;
    if (!output.unprovenTogether.empty())
        messages += messagePrefix(line) + "not proven minimal within " + seconds +
                    " s: " + output.unprovenTogether + "\n";
    for (const auto& name : output.unproven) {
        const std::string what = name.empty() ? "" : "output " + name + ": ";
        messages += messagePrefix(line) + what + "not proven minimal within " + seconds +
                    " s; printed the best cover found\n";
    }
    return messages;
}

// What one line of standard input gives; a bad line is reported and skipped.
LineOutput answerLine(const BatchOptions& options, BatchPipeline& pipeline, std::string_view text,
                      long line) {
    PipelineOutput answer = pipeline.answerText(text, line);
    LineOutput output;
    if (!answer.error.empty()) {
        output.bad = true;
        output.message = messagePrefix(line) + answer.error + "\n";
        return output;
    }
    output.message = unprovenMessages(options, answer, line);
    output.answered = true;
    output.text = std::move(answer.text);
    return output;
}

// Answers every line of standard input, on options.jobs threads, each with
// a pipeline of its own.
int answerInput(const BatchOptions& options, std::string_view version) {
    const bool textMaps = options.action == BatchAction::Print && options.format == OutputFormat::Text;
    const StreamOptions stream{options.jobs, textMaps, isTerminal(STDOUT_FILENO)};
    WriterContext context{localeGlyphs(), wantsColour(options.colour)};
    context.version = version;
    const StreamResult result = answerStream(descriptorBytes(STDIN_FILENO), stream, [&]() -> LineAnswerer {
        auto pipeline = std::make_shared<BatchPipeline>(options, context);
        return [&options, pipeline](std::string_view text, long line) {
            return answerLine(options, *pipeline, text, line);
        };
    });
    if (result.outputFailed) {
        errno = result.error;
        return reportOutputFailure();
    }
    if (result.readError != 0) {
        std::fprintf(stderr, "kmap: cannot read standard input: %s\n", std::strerror(result.readError));
        return EXIT_READ_FAILED;
    }
    return result.badLine ? EXIT_BAD_INPUT : 0;
}

// "kmap: " and the message on standard error, every byte of it (a NUL included).
void writeMessage(const std::string& message) {
    const std::string line = "kmap: " + message + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
}

// Writes one answer; false when standard output failed.
bool writeText(const std::string& text) {
    // The flush belongs to the test, since a full disk may show only when the buffer is written
    // out.
    return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0;
}

// Answers the one text of the source: EXPR, the minterm list or the PLA file.
int answerOnce(const BatchOptions& options, const PipelineOutput& output) {
    for (const auto& warning : output.warnings) writeMessage(warning);
    if (!output.error.empty()) {
        writeMessage(output.error);
        return output.readFailed ? EXIT_READ_FAILED : EXIT_BAD_INPUT;
    }
    const std::string unproven = unprovenMessages(options, output, 0);
    std::fwrite(unproven.data(), 1, unproven.size(), stderr);
    return writeText(output.text) ? output.checkStatus : reportOutputFailure();
}

}  // namespace

int reportOutputFailure() {
    // Saved at once because the calls below may change errno.
    const int error = errno;
    std::fprintf(stderr, "kmap: cannot write to standard output: %s\n",
                 error != 0 ? std::strerror(error) : "write error");
    return EXIT_OUTPUT_FAILED;
}

int finishStandardOutput() {
    // A clean flush is not enough: ferror also catches an earlier write that failed.
    if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0) return 0;
    return reportOutputFailure();
}

int runBatchMode(const std::vector<std::string>& arguments, std::string_view version) {
    std::set_new_handler(outOfMemory);
    const ParsedOptions parsed = parseBatchOptions(arguments);
    if (!parsed.options) {
        writeMessage(parsed.error);
        return EXIT_BAD_INPUT;
    }
    for (const auto& warning : parsed.warnings) writeMessage(warning);
    const BatchOptions& options = *parsed.options;
    if (options.fromInput) return answerInput(options, version);
    WriterContext context{localeGlyphs(), wantsColour(options.colour)};
    context.version = version;
    BatchPipeline pipeline(options, context);
    return answerOnce(options, pipeline.answerText(options.*sourceDescriptor(options.source).text));
}

}  // namespace kmap
