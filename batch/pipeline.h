// The batch mode's pipeline: a source reads the functions, the answer stage
// draws or minimises each, and the writer of the chosen format writes them.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "batch/batch_options.h"
#include "batch/map_answer.h"
#include "batch/source.h"
#include "batch/writer.h"

namespace kmap {

struct PipelineOutput {
    std::string text;                   // what goes to standard output
    std::vector<std::string> unproven;  // the names of the answers not proven minimal ("" when unnamed)
    // Outputs minimised together and not proven minimal: what the best cover
    // has and what every cover has at least ("262 terms, at least 255").
    std::string unprovenTogether;
    std::string error;                  // what was wrong with the input; then text is empty
    bool readFailed = false;            // the error is a failed read
    std::vector<std::string> warnings;  // the source's, for standard error
    int checkStatus = 0;                // --check: 0, EXIT_NOT_MINIMAL or EXIT_NOT_EQUAL
};

class BatchPipeline {
public:
    BatchPipeline(const BatchOptions& options, const WriterContext& context);
    // One text of the options' source: EXPR, one line of standard input,
    // the minterm list, the name of the PLA file.
    // `line` is the text's line of standard input (0 for none).
    PipelineOutput answerText(std::string_view text, long line = 0);
    // What a source read, the time limit counting from `started`; `line` as for answerText.
    PipelineOutput answer(SourceResult source,
                          std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now(),
                          long line = 0);

private:
    const BatchOptions& options_;
    std::unique_ptr<Source> source_;
    std::unique_ptr<Writer> writer_;
    GroupAnswerer answerer_;
    AnswerGroup answers_;  // the last input's, kept for their storage
};

}  // namespace kmap
