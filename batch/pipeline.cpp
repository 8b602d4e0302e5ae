#include "batch/pipeline.h"

#include "batch/format_table.h"
#include "batch/map_answer.h"
#include "batch/source_table.h"

namespace kmap {

namespace {

WriterContext namedContext(WriterContext context, const BatchOptions& options) {
    context.naming = options.naming;
    context.designName = options.designName;
    context.source = options.source;
    context.origin = sourceWords(options);
    return context;
}

}  // namespace

BatchPipeline::BatchPipeline(const BatchOptions& options, const WriterContext& context)
    : options_(options),
      source_(makeSource(options)),
      writer_(makeWriter(options.format, namedContext(context, options))),
      answerer_(groupAnswerer(options)) {}

PipelineOutput BatchPipeline::answerText(std::string_view text, long line) {
    const auto started = std::chrono::steady_clock::now();  // the time limit takes in the reading
    return answer(source_->read(text), started, line);
}

PipelineOutput BatchPipeline::answer(SourceResult source, std::chrono::steady_clock::time_point started,
                                     long line) {
    PipelineOutput output;
    output.warnings = std::move(source.warnings);
    if (!source.error.empty()) {
        output.error = std::move(source.error);
        output.readFailed = source.readFailed;
        return output;
    }
    for (const MappedFunction& function : source.group.outputs) {
        if (auto error = namingError(options_.naming, function.geometry)) {
            output.error = std::move(*error);
            return output;
        }
    }
    // The answers are made where they stay, and their vector is kept from
    // one input to the next: a stream of small inputs copies and allocates little.
    FunctionGroup& group = source.group;
    answers_.answers.resize(group.outputs.size());
    for (std::size_t i = 0; i < group.outputs.size(); ++i)
        answers_.answers[i].mapped = std::move(group.outputs[i]);
    answers_.inputNames = std::move(group.inputNames);
    answers_.started = started;
    answers_.line = line;
    answerer_(answers_, options_);
    if (std::string error = addSteps(answers_, options_); !error.empty()) {
        output.error = std::move(error);
        return output;
    }
    const std::optional<SharedCover>& shared = answers_.shared;
    if (shared && answers_.answers.size() > 1) {
        if (!shared->proven) {
            output.unprovenTogether = std::to_string(shared->terms.size()) + " terms";
            if (shared->termBound > 0)
                output.unprovenTogether += ", at least " + std::to_string(shared->termBound);
        }
    } else {
        for (const Answer& answer : answers_.answers) {
            if (!answer.proven()) output.unproven.push_back(answer.mapped.name);
        }
    }
    for (const Answer& answer : answers_.answers) {
        if (answer.check) output.checkStatus = answer.check->status();
    }
    output.text = writer_->write(answers_);
    return output;
}

}  // namespace kmap
