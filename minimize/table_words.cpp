#include "minimize/table_words.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace kmap {

namespace {

std::uint64_t lastWordMask(int variableCount) {
    return variableCount >= 6 ? ~std::uint64_t{0} : (std::uint64_t{1} << (1 << variableCount)) - 1;
}

// Whether std::bitset keeps its cells as this file's words do (as the usual
// libraries lay it out, in 64-bit words from cell 0); checked once.
bool sameLayout() {
    if constexpr (sizeof(TruthTable) != sizeof(TableWords) || !std::is_trivially_copyable_v<TruthTable>) {
        return false;
    } else {
        static const bool same = [] {
            TruthTable probe;
            for (int m : {0, 1, 63, 64, 130, 1000, TRUTH_TABLE_SIZE - 1})
                probe.set(static_cast<std::size_t>(m));
            TableWords words;
            std::memcpy(words.data(), &probe, sizeof words);
            for (int m = 0; m < TRUTH_TABLE_SIZE; ++m) {
                if (cellOf(words, static_cast<unsigned>(m)) != probe[static_cast<std::size_t>(m)])
                    return false;
            }
            return true;
        }();
        return same;
    }
}

}  // namespace

TableWords tableWords(const TruthTable& table, int variableCount) {
    TableWords words;
    const int count = tableWordCount(variableCount);
    if (sameLayout()) {
        std::memcpy(words.data(), &table, sizeof words);
    } else {
        words.fill(0);
        TruthTable rest = table;
        const TruthTable low(~std::uint64_t{0});
        for (int w = 0; w < count; ++w, rest >>= WORD_CELLS) words[w] = (rest & low).to_ullong();
    }
    for (int w = count; w < static_cast<int>(words.size()); ++w) words[w] = 0;
    words[count - 1] &= lastWordMask(variableCount);
    return words;
}

TruthTable tableOf(const TableWords& words, int variableCount) {
    const int count = tableWordCount(variableCount);
    TruthTable table;
    if (sameLayout()) {
        TableWords used{};
        std::copy_n(words.begin(), count, used.begin());
        std::memcpy(static_cast<void*>(&table), used.data(), sizeof used);
    } else {
        for (int w = count - 1; w >= 0; --w) {
            table <<= WORD_CELLS;
            table |= TruthTable(words[w]);
        }
    }
    return table;
}

void addCubeWords(const Cube& cube, int variableCount, TableWords& cells) {
    // The cube's cells inside a word come from its literals of variables 0
    // to 5; which words it takes, from those of variables 6 and up.
    std::uint64_t inWord = lastWordMask(variableCount);
    for (int i = 0; i < variableCount && i < 6; ++i) {
        if (((cube.mask >> i) & 1) == 0) continue;
        inWord &= ((cube.value >> i) & 1) != 0 ? ~LOWER_HALVES[i] : LOWER_HALVES[i];
    }
    const unsigned wordMask = static_cast<unsigned>(cube.mask) >> 6;
    const unsigned wordValue = static_cast<unsigned>(cube.value) >> 6;
    const int count = tableWordCount(variableCount);
    for (int w = 0; w < count; ++w) {
        if ((static_cast<unsigned>(w) & wordMask) == wordValue) cells[w] |= inWord;
    }
}

TableWords cubeWords(const Cube& cube, int variableCount) {
    TableWords words{};
    addCubeWords(cube, variableCount, words);
    return words;
}

unsigned dependedVariables(const TableWords& on, const TableWords& dontCare, int variableCount) {
    const int count = tableWordCount(variableCount);
    unsigned used = 0;
    for (int i = 0; i < variableCount; ++i) {
        bool differs = false;
        if (i < 6) {
            const int shift = 1 << i;
            for (int w = 0; w < count && !differs; ++w) {
                differs = (((on[w] >> shift) ^ on[w]) & LOWER_HALVES[i]) != 0 ||
                          (((dontCare[w] >> shift) ^ dontCare[w]) & LOWER_HALVES[i]) != 0;
            }
        } else {
            const int stride = 1 << (i - 6);
            for (int w = 0; w < count && !differs; ++w) {
                if ((w & stride) != 0) continue;
                differs = on[w] != on[w + stride] || dontCare[w] != dontCare[w + stride];
            }
        }
        if (differs) used |= 1U << i;
    }
    return used;
}

}  // namespace kmap
