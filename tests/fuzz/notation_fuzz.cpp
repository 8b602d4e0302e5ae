// Arbitrary bytes as a truth-table column, as a list of --names, and as a
// cover written in every notation: the reader counts what it read or names
// what is wrong, every notation writes any cover, and the ones the formula
// reader takes read back to the cover's function.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "batch/formula.h"
#include "batch/naming.h"
#include "batch/notation.h"
#include "batch/truth_table_column.h"
#include "picture/tex_text.h"

namespace {

constexpr int VARIABLES = 5;

void checkColumn(std::string_view text) {
    const kmap::TruthTableColumn column = kmap::readTruthTableColumn(text);
    if (column.error.empty() == (column.variableCount == 0)) std::abort();
    for (std::size_t m = std::size_t{1} << column.variableCount; column.error.empty() && m < column.on.size();
         ++m) {
        if (column.on[m] || column.dontCare[m]) std::abort();
    }
}

void checkNames(std::string_view text) {
    if (kmap::namesError(text)) return;
    const auto names = kmap::nameList(text);
    if (names.empty() || names.size() > static_cast<std::size_t>(kmap::MAX_INPUTS)) std::abort();
}

// Cubes over the first VARIABLES letters, two bytes each.
kmap::Cover coverOf(std::string_view bytes) {
    kmap::Cover cover;
    constexpr unsigned ALL = (1U << VARIABLES) - 1;
    for (std::size_t at = 0; at + 1 < bytes.size() && cover.cubes.size() < 8; at += 2) {
        const auto mask = static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) & ALL);
        const auto value = static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at + 1]) & mask);
        cover.cubes.push_back({mask, value});
    }
    return cover;
}

void checkCover(std::string_view bytes, bool productOfSums) {
    const kmap::Cover cover = coverOf(bytes);
    kmap::VariableLetters letters{};
    kmap::LetterSlots slots;
    slots.fill(-1);
    for (int i = 0; i < VARIABLES; ++i) {
        letters[static_cast<std::size_t>(i)] = static_cast<char>('A' + i);
        slots[static_cast<std::size_t>(i)] = i;
    }
    kmap::TruthTable expected;
    for (unsigned m = 0; m < (1U << VARIABLES); ++m) {
        bool any = false;
        for (const kmap::Cube& cube : cover.cubes) any = any || (m & cube.mask) == cube.value;
        expected.set(m, any != productOfSums);
    }
    for (const auto& entry : kmap::NOTATIONS) {
        const kmap::NotationStyle style{entry.notation, kmap::letterNames()};
        const std::string text = kmap::styledCover(cover, letters, productOfSums, style);
        (void)kmap::texText(text);
        const bool readable = entry.notation == kmap::Notation::Kmap ||
                              entry.notation == kmap::Notation::Prime || entry.notation == kmap::Notation::C;
        if (!readable) continue;
        const kmap::FormulaValue read = kmap::evaluateFormula(text, slots, VARIABLES);
        if (!read.error.empty() || read.table != expected) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] & 3) {
        case 0:
            checkColumn(text);
            break;
        case 1:
            checkNames(text);
            break;
        default:
            checkCover(text, (data[0] & 4) != 0);
    }
    return 0;
}
