// Formulas (--formula), each on the map its own letters give under the
// settings; a letter the map does not show is an error, as a formula has no
// term that could be dropped.
#include <memory>

#include "batch/formula.h"
#include "batch/source.h"

namespace kmap {

namespace {

class FormulaSource : public Source {
public:
    explicit FormulaSource(const BatchOptions& options) : options_(options), settings_(options.settings) {}

    SourceResult read(std::string_view text) override {
        MappedFunction mapped = emptyFunction(settings_, formulaLetters(text));
        mapped.text = text;
        const LetterSlots slots = letterSlots(mapped.geometry);
        const int count = mapped.geometry.variableCount;
        const FormulaValue value = evaluateFormula(text, slots, count);
        if (!value.error.empty()) return {{}, value.error};
        for (const auto& dontCare : options_.dontCare) {
            const FormulaValue cells = evaluateFormula(dontCare, slots, count);
            if (!cells.error.empty()) return {{}, "--dont-care: " + cells.error};
            mapped.function.dontCare |= cells.table;
        }
        mapped.function.on = value.table & ~mapped.function.dontCare;
        return {{{std::move(mapped)}}, {}};
    }

private:
    const BatchOptions& options_;
    Settings settings_;
};

}  // namespace

std::unique_ptr<Source> makeFormulaSource(const BatchOptions& options) {
    return std::make_unique<FormulaSource>(options);
}

}  // namespace kmap
