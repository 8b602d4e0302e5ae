// Prime implicants by bit-parallel expansion. implicants[S] holds bit m when
// the cube through minterm m with the variables of S eliminated lies inside
// the table; it is implicants[S without i] ANDed with itself with bit i of
// every position flipped, which is a shift inside a word for the low six
// variables and a swap of words for the others. An implicant is prime when
// no variable outside S can be eliminated as well. The sets are stored side
// by side, each in as many words as the variables need, so that a function
// of few variables touches little memory.
#include "minimize/prime_implicants.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

#include "minimize/table_words.h"

namespace kmap {

namespace {

// result[m] = x[m] AND x[m with bit i flipped]; true when some bit is set.
bool mergeAcross(const std::uint64_t* x, int i, int words, std::uint64_t* result) {
    std::uint64_t any = 0;
    if (i < WORD_VARIABLES) {
        const int shift = 1 << i;
        const std::uint64_t low = LOWER_HALVES[i];
        for (int w = 0; w < words; ++w) {
            const std::uint64_t flipped = ((x[w] >> shift) & low) | ((x[w] & low) << shift);
            any |= result[w] = x[w] & flipped;
        }
        return any != 0;
    }
    const int stride = 1 << (i - WORD_VARIABLES);
    for (int w = 0; w < words; ++w) any |= result[w] = x[w] & x[w ^ stride];
    return any != 0;
}

// The implicants of every set of eliminated variables, `words` words each.
struct Implicants {
    int words;
    std::vector<std::uint64_t>& bits;
    std::vector<bool> some;  // whether set s has a bit set; when not, neither has any superset

    std::uint64_t* of(int s) { return bits.data() + static_cast<std::size_t>(s) * words; }
};

// Adds the primes among the implicants with the variables of `s` dropped:
// those no larger cube of the table contains, one position per cube.
void appendPrimes(Implicants& implicants, int s, int variableCount, std::vector<Cube>& primes) {
    const int words = implicants.words;
    TableWords prime;  // the first `words` words are used
    const std::uint64_t* own = implicants.of(s);
    for (int w = 0; w < words; ++w) prime[w] = own[w];
    std::uint64_t left = 1;  // nonzero while some position may still be prime
    for (int i = 0; i < variableCount && left != 0; ++i) {
        const int larger = s | (1 << i);
        if (larger == s || !implicants.some[larger]) continue;
        const std::uint64_t* wider = implicants.of(larger);
        left = 0;
        for (int w = 0; w < words; ++w) left |= prime[w] &= ~wider[w];
    }
    if (left == 0) return;
    const unsigned mask = ((1U << variableCount) - 1) & ~static_cast<unsigned>(s);
    for (int w = 0; w < words; ++w) {
        for (std::uint64_t bits = prime[w]; bits != 0; bits &= bits - 1) {
            const unsigned m = static_cast<unsigned>(w * WORD_CELLS + std::countr_zero(bits));
            if ((m & static_cast<unsigned>(s)) != 0) continue;  // one position per cube
            primes.push_back({static_cast<std::uint16_t>(mask), static_cast<std::uint16_t>(m)});
        }
    }
}

}  // namespace

std::vector<Cube> primeImplicants(const TruthTable& table, int variableCount) {
    const int words = tableWordCount(variableCount);
    const int subsets = 1 << variableCount;
    // Kept between calls: only the entries of subsets with some implicant are read, each written first.
    thread_local std::vector<std::uint64_t> storage;
    const std::size_t needed = static_cast<std::size_t>(subsets) * words;
    if (storage.size() < needed) storage.resize(needed);  // never shrunk: growing again would clear it
    Implicants implicants{words, storage, std::vector<bool>(static_cast<std::size_t>(subsets), false)};
    const TableWords cells = tableWords(table, variableCount);
    std::copy(cells.begin(), cells.begin() + words, implicants.of(0));
    implicants.some[0] = table.any();
    for (int s = 1; s < subsets; ++s) {
        const int rest = s & (s - 1);
        if (!implicants.some[rest]) continue;
        implicants.some[s] = mergeAcross(implicants.of(rest), std::countr_zero(static_cast<unsigned>(s)),
                                         words, implicants.of(s));
    }
    std::vector<Cube> primes;
    for (int s = 0; s < subsets; ++s) {
        if (implicants.some[s]) appendPrimes(implicants, s, variableCount, primes);
    }
    return primes;
}

}  // namespace kmap
