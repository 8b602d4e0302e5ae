// Every minimal cover of a small function, found by the tests' own search:
// the tie rule's test and --all's test check the program against it.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>
#include <set>
#include <vector>

#include "minimize/boolean_function.h"

namespace kmap::test {

// The cells of a cube over n variables as bits.
inline std::uint32_t cellsOf(const Cube& cube, int n) {
    std::uint32_t cells = 0;
    for (int m = 0; m < (1 << n); ++m) {
        if ((m & cube.mask) == cube.value) cells |= std::uint32_t{1} << m;
    }
    return cells;
}

inline int literalsOf(const Cube& cube) { return std::popcount(static_cast<unsigned>(cube.mask)); }

// Every cover of fewest terms, then fewest literals, of an n-variable function
// (n at most 5), each found by covering the lowest ON cell left in every way.
class MinimalCovers {
public:
    MinimalCovers(std::uint32_t on, std::uint32_t allowed, int n) : on_(on) {
        for (int mask = 0; mask < (1 << n); ++mask) {
            for (int value = 0; value < (1 << n); ++value) {
                const Cube cube{static_cast<std::uint16_t>(mask), static_cast<std::uint16_t>(value)};
                if ((value & ~mask) != 0) continue;
                const std::uint32_t cells = cellsOf(cube, n);
                if ((cells & ~allowed) == 0 && (cells & on) != 0) implicants_.push_back({cube, cells});
            }
        }
        for (terms_ = 1; found_.empty(); ++terms_) search(on_, 0);
    }
    const std::set<std::vector<int>>& covers() const { return found_; }
    const Cube& cube(int i) const { return implicants_[i].cube; }

private:
    struct Implicant {
        Cube cube;
        std::uint32_t cells;
    };
    std::uint32_t on_;
    std::vector<Implicant> implicants_;
    std::vector<int> chosen_;
    std::set<std::vector<int>> found_;
    int terms_ = 0;
    int fewestLiterals_ = std::numeric_limits<int>::max();

    void search(std::uint32_t left, int literals) {
        if (left == 0) {
            if (literals > fewestLiterals_) return;
            if (literals < fewestLiterals_) found_.clear();
            fewestLiterals_ = literals;
            std::vector<int> cover = chosen_;
            std::sort(cover.begin(), cover.end());
            found_.insert(cover);
            return;
        }
        if (static_cast<int>(chosen_.size()) == terms_) return;
        const std::uint32_t lowest = left & (~left + 1);
        for (std::size_t i = 0; i < implicants_.size(); ++i) {
            if ((implicants_[i].cells & lowest) == 0) continue;
            chosen_.push_back(static_cast<int>(i));
            search(left & ~implicants_[i].cells, literals + literalsOf(implicants_[i].cube));
            chosen_.pop_back();
        }
    }
};

}  // namespace kmap::test
