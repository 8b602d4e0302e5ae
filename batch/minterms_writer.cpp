// The minterms format: each function as the lists of its minterms and
// don't-cares, "F(A, B, C) = Σm(1, 3, 7) + d(2)", or with --pos of its
// maxterms, "F(A, B, C) = ΠM(0, 2, 4, 5, 6) · d(2)"; one line an output.
#include "batch/canonical_form.h"
#include "batch/naming.h"
#include "batch/writer.h"

namespace kmap {

namespace {

class MintermsWriter : public Writer {
public:
    explicit MintermsWriter(const WriterContext& context) : naming_(context.naming) {}

    std::string write(const AnswerGroup& group) override {
        std::string text;
        const std::vector<std::string> variables = groupInputNames(group, naming_);
        for (const Answer& answer : group.answers) {
            const MappedFunction& mapped = answer.mapped;
            text += canonicalForm(mapped.name.empty() ? "F" : mapped.name, variables,
                                  textbookLists(mapped.function), answer.productOfSums);
            text += '\n';
        }
        return text;
    }

private:
    Naming naming_;
};

}  // namespace

std::unique_ptr<Writer> makeMintermsWriter(const WriterContext& context) {
    return std::make_unique<MintermsWriter>(context);
}

}  // namespace kmap
