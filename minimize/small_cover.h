// Covering problems of at most 64 rows and 64 columns, each row given as the
// set of its columns in one word: solved by a depth-first search on words,
// far cheaper than the general search for the small functions typed by hand.
// A search has a budget of nodes, so that a hard one is handed back.
#pragma once

#include <cstdint>
#include <vector>

#include "minimize/cover_solver.h"

namespace kmap {

struct SmallCover {
    std::vector<std::uint64_t> rowColumns;  // row r: bit c set when column c covers it
    std::vector<CoverCost> costs;           // per column, each more than 0
};

enum class SmallOutcome { Found, NoneCheaper, GaveUp };

struct SmallSolution {
    SmallOutcome outcome = SmallOutcome::GaveUp;
    std::uint64_t columns = 0;  // when found: a cheapest cover
    CoverCost cost = 0;
};

inline constexpr int SMALL_COVER_LIMIT = 64;  // rows and columns at most

// The cheapest cover, of the columns in `allowed`, of the rows in `rows`,
// when one costs less than `below`; among equally cheap ones the first the
// search finds, the same every time.
SmallSolution cheapestSmallCover(const SmallCover& cover, std::uint64_t rows, std::uint64_t allowed,
                                 CoverCost below);
// The same of every row, over every column, at any cost.
SmallSolution cheapestSmallCover(const SmallCover& cover);

// Of the cheapest covers of every row, whose cost `cheapest` has, the first
// in `order` (the columns, each once), as firstCheapestCover chooses; found
// is false when a search gave up.
struct SmallChoice {
    bool found = false;
    std::uint64_t columns = 0;
};
SmallChoice firstCheapestSmallCover(const SmallCover& cover, std::uint64_t cheapest,
                                    const std::vector<int>& order);

}  // namespace kmap
