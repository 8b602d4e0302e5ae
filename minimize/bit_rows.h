// Fixed-width bit vectors stored side by side, and the word loops the cover
// search runs on them.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kmap {

using Word = std::uint64_t;
inline constexpr int WORD_BITS = 64;

inline int wordsFor(int bits) { return (bits + WORD_BITS - 1) / WORD_BITS; }

// A bit vector of a fixed number of words.
class Bits {
public:
    Bits() = default;
    explicit Bits(int words) : words_(static_cast<std::size_t>(words), 0) {}
    Word* data() { return words_.data(); }
    const Word* data() const { return words_.data(); }
    int words() const { return static_cast<int>(words_.size()); }
    bool test(int i) const { return (words_[i / WORD_BITS] >> (i % WORD_BITS)) & 1; }
    void set(int i) { words_[i / WORD_BITS] |= Word{1} << (i % WORD_BITS); }
    void reset(int i) { words_[i / WORD_BITS] &= ~(Word{1} << (i % WORD_BITS)); }
    bool any() const {
        for (Word w : words_) {
            if (w != 0) return true;
        }
        return false;
    }
    bool operator==(const Bits&) const = default;

private:
    std::vector<Word> words_;
};

// `count` bit vectors of `bits` bits each, in one block.
class BitRows {
public:
    BitRows(int count, int bits)
        : count_(count), words_(wordsFor(bits)), bits_(static_cast<std::size_t>(count) * words_, 0) {}
    int count() const { return count_; }
    int words() const { return words_; }
    Word* row(int i) { return bits_.data() + static_cast<std::size_t>(i) * words_; }
    const Word* row(int i) const { return bits_.data() + static_cast<std::size_t>(i) * words_; }
    void set(int i, int bit) { row(i)[bit / WORD_BITS] |= Word{1} << (bit % WORD_BITS); }

private:
    int count_;
    int words_;
    std::vector<Word> bits_;
};

// The number of bits set in a AND b. The bits are counted in parallel
// inside each word: a target without a population-count instruction would
// otherwise make a library call per word, which dominates the search.
inline int countAnd(const Word* a, const Word* b, int words) {
    constexpr Word ONES = 0x0101010101010101ULL;
    int count = 0;
    for (int w = 0; w < words; ++w) {
        Word x = a[w] & b[w];
        if (x == 0) continue;
        x -= (x >> 1) & (ONES * 0x55);
        x = (x & (ONES * 0x33)) + ((x >> 2) & (ONES * 0x33));
        x = (x + (x >> 4)) & (ONES * 0x0F);
        count += static_cast<int>((x * ONES) >> 56);
    }
    return count;
}

// Whether a AND b has no bit set.
inline bool disjoint(const Word* a, const Word* b, int words) {
    for (int w = 0; w < words; ++w) {
        if ((a[w] & b[w]) != 0) return false;
    }
    return true;
}

// Calls f(i) for every bit i set in a AND b, in increasing order.
template <typename F>
void forEachAnd(const Word* a, const Word* b, int words, F&& f) {
    for (int w = 0; w < words; ++w) {
        for (Word bits = a[w] & b[w]; bits != 0; bits &= bits - 1) f(w * WORD_BITS + std::countr_zero(bits));
    }
}

// Calls f(i) for every bit i set in a, in increasing order.
template <typename F>
void forEachBit(const Bits& a, F&& f) {
    forEachAnd(a.data(), a.data(), a.words(), f);
}

}  // namespace kmap
