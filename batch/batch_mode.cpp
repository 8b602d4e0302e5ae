#include "batch/batch_mode.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "batch/batch_options.h"
#include "batch/expression_check.h"
#include "batch/line_stream.h"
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

std::string unprovenMessage(const BatchOptions& options, long line) {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%g", options.timeLimitSeconds);
    return messagePrefix(line) + "not proven minimal within " + seconds +
           " s; printed the best cover found\n";
}

// Writes one answer; false when standard output failed.
bool writeAnswer(const MapAnswer& answer) {
    return std::fwrite(answer.text.data(), 1, answer.text.size(), stdout) == answer.text.size() &&
           std::fflush(stdout) == 0;
}

// What one line of standard input gives; a bad line is reported and skipped.
LineOutput answerLine(const BatchOptions& options, MapAnswerer& answerer, std::string_view text, long line) {
    LineOutput output;
    if (const auto error = expressionError(text)) {
        output.bad = true;
        output.message = messagePrefix(line) + *error + "\n";
        return output;
    }
    MapAnswer answer = answerer.answer(normalizedExpression(text));
    if (!answer.proven) output.message = unprovenMessage(options, line);
    output.answered = true;
    output.text = std::move(answer.text);
    return output;
}

// Answers every line of standard input, on options.jobs threads.
int answerInput(const BatchOptions& options) {
    const StreamOptions stream{options.jobs, options.action == BatchAction::Print, isTerminal(STDOUT_FILENO)};
    const bool colours = wantsColour(options.colour);
    const StreamResult result = answerStream(STDIN_FILENO, stream, [&]() -> LineAnswerer {
        auto answerer = std::make_shared<MapAnswerer>(options, localeGlyphs(), colours);
        return [&options, answerer](std::string_view text, long line) {
            return answerLine(options, *answerer, text, line);
        };
    });
    if (result.outputFailed) {
        errno = result.error;
        return reportOutputFailure();
    }
    return result.badLine ? EXIT_BAD_INPUT : 0;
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
    if (options.fromInput) return answerInput(options);
    MapAnswerer answerer(options, localeGlyphs(), wantsColour(options.colour));
    const MapAnswer answer = answerer.answer(options.expression);
    if (!answer.proven) std::fputs(unprovenMessage(options, 0).c_str(), stderr);
    return writeAnswer(answer) ? 0 : reportOutputFailure();
}

}  // namespace kmap
