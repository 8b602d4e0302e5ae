// The truth-table format: one table for the functions of one input, a
// column for each variable and each output, a line for each combination of
// the inputs in the textbook order.
#include "batch/canonical_form.h"
#include "batch/naming.h"
#include "batch/writer.h"

namespace kmap {

namespace {

class TruthTableWriter : public Writer {
public:
    explicit TruthTableWriter(const WriterContext& context) : naming_(context.naming) {}

    std::string write(const AnswerGroup& group) override {
        const std::vector<Answer>& answers = group.answers;
        if (answers.empty()) return {};
        std::vector<std::string> outputs;
        std::vector<const BooleanFunction*> functions;
        for (const Answer& answer : answers) {
            outputs.push_back(answer.mapped.name.empty() ? "F" : answer.mapped.name);
            functions.push_back(&answer.mapped.function);
        }
        return truthTableText(groupInputNames(group, naming_), outputs, functions);
    }

private:
    Naming naming_;
};

}  // namespace

std::unique_ptr<Writer> makeTruthTableWriter(const WriterContext& context) {
    return std::make_unique<TruthTableWriter>(context);
}

}  // namespace kmap
