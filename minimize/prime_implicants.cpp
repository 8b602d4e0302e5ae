// Prime implicants by bit-parallel expansion. implicants[S] holds bit m when
// the cube through minterm m with the variables of S eliminated lies inside
// the table; it is implicants[S without i] ANDed with itself with bit i of
// every position flipped, which is a shift inside a word for the low six
// variables and a swap of words for the others. An implicant is prime when
// no variable outside S can be eliminated as well.
#include "minimize/prime_implicants.h"

#include <array>
#include <bit>
#include <cstdint>

#include "minimize/bit_rows.h"

namespace kmap {

namespace {

constexpr int WORD_VARIABLES = 6;  // variables 0 to 5 select a bit inside a word
static_assert(1 << WORD_VARIABLES == WORD_BITS);
constexpr int TABLE_WORDS = TRUTH_TABLE_SIZE / WORD_BITS;

using Words = std::array<Word, TABLE_WORDS>;

// For variable i below 6, the positions inside a word where bit i is 0.
constexpr std::array<Word, WORD_VARIABLES> LOW_HALF = {0x5555555555555555ULL, 0x3333333333333333ULL,
                                                       0x0F0F0F0F0F0F0F0FULL, 0x00FF00FF00FF00FFULL,
                                                       0x0000FFFF0000FFFFULL, 0x00000000FFFFFFFFULL};

int wordCount(int variableCount) {
    return variableCount <= WORD_VARIABLES ? 1 : 1 << (variableCount - WORD_VARIABLES);
}

// result[m] = x[m] AND x[m with bit i flipped].
void mergeAcross(const Words& x, int i, int words, Words& result) {
    if (i < WORD_VARIABLES) {
        const int shift = 1 << i;
        const Word low = LOW_HALF[i];
        for (int w = 0; w < words; ++w) {
            const Word flipped = ((x[w] >> shift) & low) | ((x[w] & low) << shift);
            result[w] = x[w] & flipped;
        }
        return;
    }
    const int stride = 1 << (i - WORD_VARIABLES);
    for (int w = 0; w < words; ++w) result[w] = x[w] & x[w ^ stride];
}

Words toWords(const TruthTable& table, int variableCount) {
    Words words{};
    const int size = 1 << variableCount;
    for (int m = 0; m < size; ++m) {
        if (table[m]) words[m / WORD_BITS] |= Word{1} << (m % WORD_BITS);
    }
    return words;
}

// Adds the primes among the implicants with the variables of `s` dropped:
// those no larger cube of the table contains, one position per cube.
void appendPrimes(const std::vector<Words>& implicants, const std::vector<bool>& some, int s,
                  int variableCount, std::vector<Cube>& primes) {
    const int words = wordCount(variableCount);
    Words prime = implicants[s];
    Word left = 1;  // nonzero while some position may still be prime
    for (int i = 0; i < variableCount && left != 0; ++i) {
        const int larger = s | (1 << i);
        if (larger == s || !some[larger]) continue;
        left = 0;
        for (int w = 0; w < words; ++w) {
            prime[w] &= ~implicants[larger][w];
            left |= prime[w];
        }
    }
    if (left == 0) return;
    const unsigned mask = ((1U << variableCount) - 1) & ~static_cast<unsigned>(s);
    for (int w = 0; w < words; ++w) {
        for (Word bits = prime[w]; bits != 0; bits &= bits - 1) {
            const unsigned m = static_cast<unsigned>(w * WORD_BITS + std::countr_zero(bits));
            if ((m & static_cast<unsigned>(s)) != 0) continue;  // one position per cube
            primes.push_back({static_cast<std::uint16_t>(mask), static_cast<std::uint16_t>(m)});
        }
    }
}

}  // namespace

std::vector<Cube> primeImplicants(const TruthTable& table, int variableCount) {
    const int words = wordCount(variableCount);
    const int subsets = 1 << variableCount;
    // Kept between calls: only the entries of subsets with some implicant are read, each written first.
    thread_local std::vector<Words> implicants(TRUTH_TABLE_SIZE);
    // Whether implicants[s] has a bit set; when it has none, neither has any superset of s.
    std::vector<bool> some(static_cast<std::size_t>(subsets), false);
    implicants[0] = toWords(table, variableCount);
    some[0] = table.any();
    for (int s = 1; s < subsets; ++s) {
        const int rest = s & (s - 1);
        if (!some[rest]) continue;
        mergeAcross(implicants[rest], std::countr_zero(static_cast<unsigned>(s)), words, implicants[s]);
        for (int w = 0; w < words && !some[s]; ++w) some[s] = implicants[s][w] != 0;
    }
    std::vector<Cube> primes;
    for (int s = 0; s < subsets; ++s) {
        if (some[s]) appendPrimes(implicants, some, s, variableCount, primes);
    }
    return primes;
}

}  // namespace kmap
