#include "batch/pipeline.h"

#include "batch/map_answer.h"

namespace kmap {

namespace {

std::unique_ptr<LineSource> lineSourceFor(const BatchOptions& options) {
    if (options.source == SourceKind::Expression) return makeExpressionSource(options);
    if (options.source == SourceKind::Formula) return makeFormulaSource(options);
    return nullptr;
}

}  // namespace

BatchPipeline::BatchPipeline(const BatchOptions& options, const WriterContext& context)
    : options_(options), lineSource_(lineSourceFor(options)), writer_(makeWriter(options.format, context)) {}

PipelineOutput BatchPipeline::answerText(std::string_view text) { return answer(lineSource_->read(text)); }

PipelineOutput BatchPipeline::answer(SourceResult source) {
    PipelineOutput output;
    if (!source.error.empty()) {
        output.error = std::move(source.error);
        output.readFailed = source.readFailed;
        return output;
    }
    std::vector<Answer> answers;
    answers.reserve(source.functions.size());
    for (auto& mapped : source.functions) {
        answers.push_back(answerFunction(std::move(mapped), options_));
        if (!answers.back().proven()) output.unproven.push_back(answers.back().mapped.name);
    }
    output.text = writer_->write(answers);
    return output;
}

}  // namespace kmap
