// A depth-first search over the primes: each step takes an uncovered
// minterm with the fewest primes left and tries each of them in turn, the
// ones tried before forbidden in the later branches, so every set of
// primes is reached once. Branches dearer than the cheapest cover so far
// are cut; a cheaper cover starts the list again.
#include "batch/all_covers.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "batch/map_function.h"
#include "batch/prime_terms.h"

namespace kmap {

namespace {

using Clock = std::chrono::steady_clock;
using Mask = std::uint64_t;

// Terms first, then literals (at most 64 terms of 11 literals).
constexpr long long TERM_WEIGHT = 1024;
constexpr long long DEADLINE_PERIOD = 4096;  // nodes between looks at the clock

long long weight(const Cube& cube) { return TERM_WEIGHT + std::popcount(static_cast<unsigned>(cube.mask)); }

class Enumeration {
public:
    Enumeration(std::vector<Mask> rows, std::vector<long long> costs, std::vector<std::uint64_t> keys,
                long long bound, Clock::time_point deadline)
        : rows_(std::move(rows)),
          costs_(std::move(costs)),
          keys_(std::move(keys)),
          best_(bound),
          deadline_(deadline) {}

    void run() { search(0, 0, 0); }
    long long count() const { return count_; }
    bool complete() const { return !stopped_; }
    const std::vector<Mask>& found() const { return found_; }  // the covers of the cheapest cost, as found
    // Keeps the first `limit` of the covers found, in the printed order.
    void keep(std::size_t limit);

private:
    std::vector<Mask> rows_;  // per minterm: the primes that cover it
    std::vector<long long> costs_;
    std::vector<std::uint64_t> keys_;  // per prime: its place in the printed order
    long long best_;
    Clock::time_point deadline_;
    long long count_ = 0;
    long long nodes_ = 0;
    bool stopped_ = false;
    std::vector<Mask> found_;

    void search(Mask chosen, Mask forbidden, long long cost) {
        if (stopped_) return;
        if (++nodes_ % DEADLINE_PERIOD == 0 && Clock::now() >= deadline_) {
            stopped_ = true;
            return;
        }
        // The uncovered row with the fewest primes left.
        int fewest = 65;
        Mask branch = 0;
        for (const Mask row : rows_) {
            if ((row & chosen) != 0) continue;
            const Mask left = row & ~forbidden;
            const int count = std::popcount(left);
            if (count < fewest) {
                fewest = count;
                branch = left;
                if (count <= 1) break;
            }
        }
        if (fewest == 65) {
            record(chosen, cost);
            return;
        }
        for (Mask tried = 0; branch != 0; branch &= branch - 1) {
            const Mask column = branch & (~branch + 1);
            const long long next = cost + costs_[static_cast<std::size_t>(std::countr_zero(column))];
            if (next <= best_) search(chosen | column, forbidden | tried, next);
            tried |= column;
        }
    }

    void record(Mask chosen, long long cost) {
        if (cost < best_) {
            best_ = cost;
            count_ = 0;
            found_.clear();
        }
        ++count_;
        found_.push_back(chosen);
        // Only the first ALL_LISTED in the order are kept; the set found so
        // far is trimmed to them now and then, so memory stays small.
        if (found_.size() >= 8 * ALL_LISTED) keep(ALL_LISTED);
        if (count_ >= ALL_COUNTED) stopped_ = true;
    }
};

// The printed keys of a cover's primes, in order.
std::vector<std::uint64_t> coverKeys(Mask cover, const std::vector<std::uint64_t>& keys) {
    std::vector<std::uint64_t> list;
    for (; cover != 0; cover &= cover - 1)
        list.push_back(keys[static_cast<std::size_t>(std::countr_zero(cover))]);
    std::sort(list.begin(), list.end());
    return list;
}

void Enumeration::keep(std::size_t limit) {
    std::sort(found_.begin(), found_.end(),
              [&](Mask a, Mask b) { return coverKeys(a, keys_) < coverKeys(b, keys_); });
    if (found_.size() > limit) found_.resize(limit);
}

}  // namespace

AllCovers allMinimalCovers(const BooleanFunction& f, bool productOfSums, const VariableLetters& letters,
                           const Cover& cheapest, Clock::time_point deadline) {
    AllCovers all;
    const BooleanFunction covered = coveredFunction(f, productOfSums);
    const int n = covered.variableCount;
    if (covered.on.none()) {
        all.covers.push_back(Cover{});
        all.count = 1;
        return all;
    }
    const std::vector<Cube> primes = coveringPrimes(covered, letters, productOfSums);
    all.primeCount = primes.size();
    if (primes.size() > ALL_PRIME_LIMIT) return all;
    std::vector<Mask> rows(std::size_t{1} << n, 0);
    for (std::size_t p = 0; p < primes.size(); ++p) {
        const TruthTable cells = cubeMinterms(primes[p], n) & covered.on;
        for (unsigned m = 0; m < (1U << n); ++m) {
            if (cells[m]) rows[m] |= Mask{1} << p;
        }
    }
    std::erase(rows, Mask{0});
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    std::vector<long long> costs;
    std::vector<std::uint64_t> keys;
    for (const Cube& prime : primes) {
        costs.push_back(weight(prime));
        keys.push_back(printKey(prime, letters, productOfSums));
    }
    long long bound = 0;
    for (const Cube& cube : cheapest.cubes) bound += weight(cube);
    Enumeration enumeration(std::move(rows), std::move(costs), std::move(keys), bound, deadline);
    enumeration.run();
    enumeration.keep(ALL_LISTED);
    all.count = enumeration.count();
    all.complete = enumeration.complete();
    for (Mask cover : enumeration.found()) {
        Cover listed;
        for (; cover != 0; cover &= cover - 1)
            listed.cubes.push_back(primes[static_cast<std::size_t>(std::countr_zero(cover))]);
        all.covers.push_back(std::move(listed));
    }
    return all;
}

}  // namespace kmap
