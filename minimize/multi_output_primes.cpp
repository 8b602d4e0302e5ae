// Every cube is a number in base 3, digit i of variable i: 0 and 1 its
// literal, 2 no literal. A cube with a digit 2 lies in an output when both
// its halves do, so with the cubes in increasing order each set of outputs
// is the AND of two sets already known; a cube is prime when dropping any
// of its literals loses an output.
#include "minimize/multi_output_primes.h"

#include <array>

namespace kmap {

namespace {

constexpr long STOP_PERIOD = 4096;  // cubes between the questions to `stop`

}  // namespace

std::optional<std::vector<MultiOutputPrime>> multiOutputPrimes(const std::vector<TableWords>& allowed,
                                                               int variableCount,
                                                               const std::function<bool()>& stop) {
    const int n = variableCount;
    const std::size_t words = (allowed.size() + 63) / 64;
    std::array<long, MAX_INPUTS + 1> power{};
    power[0] = 1;
    for (int i = 0; i < n; ++i) power[i + 1] = power[i] * 3;
    const long cubes = power[n];
    std::vector<std::uint64_t> sets(static_cast<std::size_t>(cubes) * words, 0);
    const auto set = [&](long cube) { return sets.data() + static_cast<std::size_t>(cube) * words; };
    std::array<int, MAX_INPUTS> digit{};
    for (long cube = 0; cube < cubes; ++cube) {
        if (cube % STOP_PERIOD == 0 && cube > 0 && stop && stop()) return std::nullopt;
        int free = -1;
        unsigned minterm = 0;
        for (int i = n - 1; i >= 0; --i) {
            if (digit[i] == 2) free = i;
            minterm = minterm << 1 | static_cast<unsigned>(digit[i] & 1);
        }
        std::uint64_t* out = set(cube);
        if (free < 0) {
            for (std::size_t k = 0; k < allowed.size(); ++k) {
                if (cellOf(allowed[k], minterm)) out[k / 64] |= std::uint64_t{1} << (k % 64);
            }
        } else {
            const std::uint64_t* low = set(cube - 2 * power[free]);
            const std::uint64_t* high = set(cube - power[free]);
            for (std::size_t w = 0; w < words; ++w) out[w] = low[w] & high[w];
        }
        for (int i = 0; i < n && ++digit[i] == 3; ++i) digit[i] = 0;
    }
    std::vector<MultiOutputPrime> primes;
    digit.fill(0);
    for (long cube = 0; cube < cubes; ++cube) {
        if (cube % STOP_PERIOD == 0 && cube > 0 && stop && stop()) return std::nullopt;
        const std::uint64_t* own = set(cube);
        bool any = false;
        for (std::size_t w = 0; w < words; ++w) any = any || own[w] != 0;
        bool prime = any;
        Cube literals;
        for (int i = 0; i < n && prime; ++i) {
            if (digit[i] == 2) continue;
            literals.mask = static_cast<std::uint16_t>(literals.mask | (1U << i));
            if (digit[i] == 1) literals.value = static_cast<std::uint16_t>(literals.value | (1U << i));
            const std::uint64_t* wider = set(cube + (2 - digit[i]) * power[i]);
            bool same = true;
            for (std::size_t w = 0; w < words && same; ++w) same = wider[w] == own[w];
            prime = !same;
        }
        if (prime) {
            MultiOutputPrime found{literals, {}};
            for (std::size_t k = 0; k < allowed.size(); ++k) {
                if (((own[k / 64] >> (k % 64)) & 1) != 0) found.outputs.push_back(static_cast<int>(k));
            }
            primes.push_back(std::move(found));
        }
        for (int i = 0; i < n && ++digit[i] == 3; ++i) digit[i] = 0;
    }
    return primes;
}

}  // namespace kmap
