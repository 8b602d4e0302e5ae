// The covering problem of a function's prime implicants: a row for each ON
// minterm, or for a small function one for each set of primes that covers
// ON minterms and includes no other such set; a column for each prime that
// covers an ON minterm (the others cover only don't-cares), in their order.
#include "minimize/prime_cover.h"

#include <algorithm>
#include <array>
#include <bit>

#include "minimize/bit_rows.h"

namespace kmap {

namespace {

constexpr int PRIMES_PER_CLOCK_READ = 256;

// Bits set in x, without the library call std::popcount makes where the
// target has no instruction for it.
int ones(std::uint64_t x) { return countAnd(&x, &x, 1); }

// The rows of cube c: the indices in `rowOf` of its ON minterms.
std::vector<int> coveredRows(const Cube& cube, int variableCount, const std::vector<int>& rowOf) {
    std::vector<int> rows;
    const unsigned free = ((1u << variableCount) - 1) & ~static_cast<unsigned>(cube.mask);
    for (unsigned part = free;; part = (part - 1) & free) {
        const int row = rowOf[cube.value | part];
        if (row >= 0) rows.push_back(row);
        if (part == 0) break;
    }
    std::reverse(rows.begin(), rows.end());  // the minterms ran downwards
    return rows;
}

}  // namespace

int literalCount(const Cube& cube) { return ones(cube.mask); }

// The rows of at most 64 primes: ON minterms that the same primes cover are
// one row, so that the rows are few; each row as the set of its primes.
// False when there are more primes.
bool smallRows(const std::vector<Cube>& primes, const TableWords& on, int variableCount,
               std::vector<std::uint64_t>& rows) {
    constexpr std::size_t SIGNATURE_BITS = 64;
    if (primes.size() > SIGNATURE_BITS) return false;
    const int cells = 1 << variableCount;
    const int words = tableWordCount(variableCount);
    // Only the ON minterms' signatures are read, so only theirs start at 0.
    thread_local std::array<std::uint64_t, TRUTH_TABLE_SIZE> signature;
    for (int w = 0; w < words; ++w) {
        for (std::uint64_t bits = on[w]; bits != 0; bits &= bits - 1)
            signature[static_cast<std::size_t>(w) * WORD_CELLS +
                      static_cast<std::size_t>(std::countr_zero(bits))] = 0;
    }
    for (std::size_t p = 0; p < primes.size(); ++p) {
        const unsigned free = static_cast<unsigned>(cells - 1) & ~static_cast<unsigned>(primes[p].mask);
        for (unsigned part = free;; part = (part - 1) & free) {
            signature[primes[p].value | part] |= std::uint64_t{1} << p;
            if (part == 0) break;
        }
    }
    // A row whose primes include all of another's is covered whenever that
    // one is: only the signatures that include no other stay, each in the
    // place of its first ON minterm.
    // Signatures seen before are skipped at once: neighbouring minterms
    // mostly share theirs, and one seen is kept or includes one kept for good.
    constexpr int SEEN_BITS = 6;
    std::array<std::uint64_t, std::size_t{1} << SEEN_BITS> seen{};  // 0 is no signature's
    const auto addRow = [&](std::uint64_t key) {
        std::uint64_t& slot = seen[(key * 0x9E3779B97F4A7C15ULL) >> (64 - SEEN_BITS)];
        if (slot == key) return;
        slot = key;
        for (std::uint64_t row : rows) {
            if ((row & ~key) == 0) return;
        }
        std::erase_if(rows, [&](std::uint64_t row) { return (key & ~row) == 0; });
        rows.push_back(key);
    };
    for (int w = 0; w < words; ++w) {
        for (std::uint64_t bits = on[w]; bits != 0; bits &= bits - 1) {
            addRow(signature[static_cast<std::size_t>(w) * WORD_CELLS +
                             static_cast<std::size_t>(std::countr_zero(bits))]);
        }
    }
    return true;
}

// The covering problem of those rows: its columns are the primes that cover
// an ON minterm (the others cover only don't-cares), in their order.
SmallCover smallCover(const std::vector<Cube>& primes, const std::vector<std::uint64_t>& rows,
                      std::vector<Cube>& columns) {
    std::uint64_t used = 0;
    for (std::uint64_t row : rows) used |= row;
    std::array<int, SMALL_COVER_LIMIT> column{};
    SmallCover cover;
    for (std::size_t p = 0; p < primes.size(); ++p) {
        if (((used >> p) & 1) == 0) continue;
        column[p] = static_cast<int>(columns.size());
        columns.push_back(primes[p]);
        cover.costs.push_back(TERM_COST + literalCount(primes[p]));
    }
    cover.rowColumns.reserve(rows.size());
    for (std::uint64_t row : rows) {
        std::uint64_t mapped = 0;
        for (; row != 0; row &= row - 1) mapped |= std::uint64_t{1} << column[std::countr_zero(row)];
        cover.rowColumns.push_back(mapped);
    }
    return cover;
}

CoverProblem problemOf(const SmallCover& cover) {
    CoverProblem problem;
    problem.rowCount = static_cast<int>(cover.rowColumns.size());
    problem.columnRows.resize(cover.costs.size());
    for (std::size_t r = 0; r < cover.rowColumns.size(); ++r) {
        for (std::uint64_t bits = cover.rowColumns[r]; bits != 0; bits &= bits - 1)
            problem.columnRows[std::countr_zero(bits)].push_back(static_cast<int>(r));
    }
    return problem;
}

// The cover problem with a row for each ON minterm. False when `stop` says
// so (it is asked now and then): the problem is then unfinished.
bool largeProblem(const std::vector<Cube>& primes, const TableWords& on, int variableCount,
                  CoverProblem& problem, std::vector<Cube>& columns, const std::function<bool()>& stop) {
    std::vector<int> rowOf(static_cast<std::size_t>(1) << variableCount, -1);
    for (int m = 0; m < (1 << variableCount); ++m) {
        if (cellOf(on, static_cast<unsigned>(m))) rowOf[m] = problem.rowCount++;
    }
    for (std::size_t p = 0; p < primes.size(); ++p) {
        // A function of few primes is left to the search, which proves the easy ones at once.
        if (p % PRIMES_PER_CLOCK_READ == PRIMES_PER_CLOCK_READ - 1 && stop()) return false;
        std::vector<int> rows = coveredRows(primes[p], variableCount, rowOf);
        if (rows.empty()) continue;  // covers only don't-cares
        problem.columnRows.push_back(std::move(rows));
        columns.push_back(primes[p]);
    }
    return true;
}

std::vector<CoverCost> jointCosts(const std::vector<Cube>& columns) {
    std::vector<CoverCost> costs;
    costs.reserve(columns.size());
    for (const Cube& cube : columns) costs.push_back(TERM_COST + literalCount(cube));
    return costs;
}

}  // namespace kmap
