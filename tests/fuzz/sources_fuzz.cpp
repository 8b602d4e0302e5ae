// Arbitrary bytes as a formula, a minterm list or a PLA file (the first byte
// picks which, and the grid size). Whatever is refused names what is wrong;
// whatever is read has no minterm beyond its variables, and a PLA file's
// minimal covers, written as PLA and read again, are the same functions.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "batch/format_table.h"
#include "batch/formula.h"
#include "batch/map_answer.h"
#include "batch/source.h"
#include "tests/support/batch_answers.h"

namespace {

constexpr double TIME_LIMIT_SECONDS = 0.05;

void checkRange(const kmap::BooleanFunction& f) {
    for (std::size_t m = std::size_t{1} << f.variableCount; m < f.on.size(); ++m) {
        if (f.on[m] || f.dontCare[m]) std::abort();
    }
}

kmap::SourceResult plaOf(std::string_view text, const kmap::BatchOptions& options) {
    std::FILE* stream = fmemopen(const_cast<char*>(text.data()), text.size(), "r");
    if (stream == nullptr) return {};
    kmap::SourceResult result = kmap::readPlaStream(stream, "fuzz", options);
    std::fclose(stream);
    return result;
}

void checkPla(std::string_view text, const kmap::BatchOptions& options) {
    const kmap::SourceResult read = plaOf(text, options);
    if (!read.error.empty() || read.group.outputs.empty()) return;
    for (const auto& mapped : read.group.outputs) checkRange(mapped.function);
    // The outputs minimised together, as --pla answers them.
    kmap::BatchOptions together = options;
    together.source = kmap::SourceKind::Pla;
    const kmap::AnswerGroup answers = kmap::test::answeredGroup(read.group, together);
    const std::string written = kmap::makeWriter(kmap::OutputFormat::Pla, {})->write(answers);
    const kmap::SourceResult back = plaOf(written, options);
    if (!back.error.empty() || back.group.outputs.size() != read.group.outputs.size()) std::abort();
    for (std::size_t k = 0; k < read.group.outputs.size(); ++k) {
        const kmap::BooleanFunction& f = read.group.outputs[k].function;
        const kmap::TruthTable& got = back.group.outputs[k].function.on;
        if (((f.on & ~f.dontCare) & ~got).any() || (got & ~(f.on | f.dontCare)).any()) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    kmap::BatchOptions options;
    options.action = kmap::BatchAction::Minimize;
    options.timeLimitSeconds = TIME_LIMIT_SECONDS;
    const int variables = 1 + (data[0] >> 2) % 11;
    switch (data[0] & 3) {
        case 0: {
            kmap::LetterSlots slots;
            slots.fill(-1);
            for (int i = 0; i < variables; ++i) slots[i] = i;
            const kmap::FormulaValue value = kmap::evaluateFormula(text, slots, variables);
            if (!value.error.empty()) return 0;
            checkRange({variables, value.table, {}});
            return 0;
        }
        case 1: {
            options.settings.gridSize = static_cast<float>(variables);
            options.minterms = std::string(text.substr(0, text.find('/')));
            if (text.find('/') != std::string_view::npos)
                options.dontCareMinterms = std::string(text.substr(text.find('/') + 1));
            const kmap::SourceResult read = kmap::test::readSource(options);
            if (read.error.empty()) checkRange(read.group.outputs.at(0).function);
            return 0;
        }
        default:
            checkPla(text, options);
            return 0;
    }
}
