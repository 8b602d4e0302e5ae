// Iterated consensus: every pair of cubes that differ in exactly one literal
// yields their consensus; a cube inside another is dropped. When no pair
// yields a new cube, the cubes left are exactly the primes of their union.
// Each new cube is paired with every live cube before it, so each pair is
// looked at once.
#include "minimize/cube_primes.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace kmap {

namespace {

// Whether every minterm of `inner` lies in `outer`.
bool inside(const Cube& inner, const Cube& outer) {
    return (outer.mask & ~inner.mask) == 0 && ((outer.value ^ inner.value) & outer.mask) == 0;
}

struct CubeList {
    std::vector<Cube> cubes;
    std::vector<std::uint8_t> live;        // bytes: faster than packed bits here
    std::vector<std::uint32_t> liveCubes;  // the indices of the live cubes, in no order
    std::size_t liveCount = 0;

    // Adds `cube` unless a live cube holds it, dropping the live cubes it
    // holds. One pass does both: the live cubes hold none of each other, so
    // a cube that some live cube holds holds no live cube, and nothing is
    // dropped before the pass finds that it is held.
    void add(const Cube& cube) {
        for (std::size_t k = 0; k < liveCubes.size();) {
            const std::uint32_t index = liveCubes[k];
            if (inside(cube, cubes[index])) return;
            if (inside(cubes[index], cube)) {
                live[index] = 0;
                liveCubes[k] = liveCubes.back();
                liveCubes.pop_back();
            } else {
                ++k;
            }
        }
        liveCubes.push_back(static_cast<std::uint32_t>(cubes.size()));
        cubes.push_back(cube);
        live.push_back(1);
        liveCount = liveCubes.size();
    }
};

}  // namespace

std::optional<std::vector<Cube>> consensusPrimes(const std::vector<Cube>& cubes, int variableCount,
                                                 std::size_t limit) {
    const unsigned all = (1U << variableCount) - 1;
    CubeList list;
    list.cubes.reserve(4 * limit + 1);
    list.live.reserve(4 * limit + 1);
    list.liveCubes.reserve(4 * limit + 1);
    for (const Cube& cube : cubes) {
        list.add({static_cast<std::uint16_t>(cube.mask & all), static_cast<std::uint16_t>(cube.value & all)});
    }
    for (std::size_t i = 0; i < list.cubes.size(); ++i) {
        for (std::size_t j = 0; j < i && list.live[i]; ++j) {
            if (!list.live[j]) continue;
            const Cube a = list.cubes[i];
            const Cube b = list.cubes[j];
            const unsigned clash = a.mask & b.mask & (a.value ^ b.value);
            if (clash == 0 || (clash & (clash - 1)) != 0) continue;  // not exactly one
            const auto mask = static_cast<std::uint16_t>((a.mask | b.mask) & ~clash);
            list.add({mask, static_cast<std::uint16_t>((a.value | b.value) & mask)});
            if (list.liveCount > limit || list.cubes.size() > 4 * limit) return std::nullopt;
        }
    }
    std::vector<Cube> primes;
    for (std::size_t k = 0; k < list.cubes.size(); ++k) {
        if (list.live[k]) primes.push_back(list.cubes[k]);
    }
    const auto order = [all](const Cube& c) { return std::pair{all & ~c.mask, unsigned{c.value}}; };
    std::sort(primes.begin(), primes.end(),
              [&](const Cube& a, const Cube& b) { return order(a) < order(b); });
    return primes;
}

}  // namespace kmap
