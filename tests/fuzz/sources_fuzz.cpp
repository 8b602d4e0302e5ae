// Arbitrary bytes as a formula, a minterm list or a PLA file (the first byte
// picks which, and the grid size). Whatever is refused names what is wrong;
// whatever is read has no minterm beyond its variables, and a PLA file's
// minimal covers, written as PLA and read again, are the same functions;
// as circuits, whatever the file's names, they are printable ASCII and each
// VHDL port a basic identifier.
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

// Bounds the minimizing of one input. checkPla compares functions and not term counts, so a cover
// need not be the smallest to pass.
constexpr double TIME_LIMIT_SECONDS = 0.05;

// With 3 variables the cells are 0 to 7, so a bit set from 8 upward in either table is a minterm
// beyond the variables.
void checkRange(const kmap::BooleanFunction& f) {
    for (std::size_t m = std::size_t{1} << f.variableCount; m < f.on.size(); ++m) {
        if (f.on[m] || f.dontCare[m]) std::abort();
    }
}

kmap::SourceResult plaOf(std::string_view text, const kmap::BatchOptions& options) {
    // A stream opened with "r" does not write to its buffer, so the const_cast serves the
    // signature alone. The text has to outlive the stream, which is closed before returning.
    std::FILE* stream = fmemopen(const_cast<char*>(text.data()), text.size(), "r");
    if (stream == nullptr) return {};
    kmap::SourceResult result = kmap::readPlaStream(stream, "fuzz", options);
    std::fclose(stream);
    return result;
}

bool isAlphanumeric(char ch) {
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9');
}

// A letter, then letters and digits with single underscores between.
bool basicIdentifier(std::string_view name) {
    if (name.empty() || !isAlphanumeric(name[0]) || (name[0] >= '0' && name[0] <= '9')) return false;
    for (std::size_t i = 1; i < name.size(); ++i) {
        if (name[i] == '_' && i + 1 < name.size() && isAlphanumeric(name[i + 1])) continue;
        if (!isAlphanumeric(name[i])) return false;
    }
    return true;
}

void checkCircuits(const kmap::AnswerGroup& answers) {
    for (const auto format :
         {kmap::OutputFormat::Verilog, kmap::OutputFormat::Vhdl, kmap::OutputFormat::Blif}) {
        const std::string written = kmap::makeWriter(format, {})->write(answers);
        for (const char ch : written) {
            if (ch != '\n' && (ch < ' ' || ch > '~')) std::abort();
        }
        if (format != kmap::OutputFormat::Vhdl) continue;
        // The port clause: a line "    NAME : in std_logic;" a port.
        const std::size_t start = written.find("  port (\n");
        const std::size_t end = written.find("\n  );\n");
        if (start == std::string::npos || end == std::string::npos) std::abort();
        for (std::size_t at = start + 9; at < end;) {
            const std::size_t line = written.find('\n', at);
            const std::size_t colon = written.find(" : ", at);
            if (written.compare(at, 4, "    ") != 0 || colon > line ||
                !basicIdentifier(std::string_view(written).substr(at + 4, colon - at - 4)))
                std::abort();
            at = line + 1;
        }
    }
}

void checkPla(std::string_view text, const kmap::BatchOptions& options) {
    const kmap::SourceResult read = plaOf(text, options);
    if (!read.error.empty() || read.group.outputs.empty()) return;
    for (const auto& mapped : read.group.outputs) checkRange(mapped.function);
    // The outputs minimised together, as --pla answers them.
    kmap::BatchOptions together = options;
    together.source = kmap::SourceKind::Pla;
    const kmap::AnswerGroup answers = kmap::test::answeredGroup(read.group, together);
    checkCircuits(answers);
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
