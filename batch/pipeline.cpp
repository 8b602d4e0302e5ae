#include "batch/pipeline.h"

#include "batch/format_table.h"
#include "batch/map_answer.h"
#include "batch/source_table.h"

namespace kmap {

namespace {

WriterContext namedContext(WriterContext context, const BatchOptions& options) {
    context.naming = options.naming;
    return context;
}

}  // namespace

BatchPipeline::BatchPipeline(const BatchOptions& options, const WriterContext& context)
    : options_(options),
      source_(makeSource(options)),
      writer_(makeWriter(options.format, namedContext(context, options))) {}

PipelineOutput BatchPipeline::answerText(std::string_view text) { return answer(source_->read(text)); }

PipelineOutput BatchPipeline::answer(SourceResult source) {
    PipelineOutput output;
    output.warnings = std::move(source.warnings);
    if (!source.error.empty()) {
        output.error = std::move(source.error);
        output.readFailed = source.readFailed;
        return output;
    }
    for (const MappedFunction& function : source.functions) {
        if (auto error = namingError(options_.naming, function.geometry)) {
            output.error = std::move(*error);
            return output;
        }
    }
    // The answers are made where they stay, and their vector is kept from
    // one input to the next: a stream of small inputs copies and allocates little.
    answers_.resize(source.functions.size());
    for (std::size_t i = 0; i < answers_.size(); ++i) {
        Answer& answer = answers_[i];
        answer.mapped = std::move(source.functions[i]);
        answerInPlace(answer, options_);
        if (!answer.proven()) output.unproven.push_back(answer.mapped.name);
    }
    output.text = writer_->write(answers_);
    return output;
}

}  // namespace kmap
