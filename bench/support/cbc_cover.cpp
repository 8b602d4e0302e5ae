// One binary variable per prime implicant, one covering row per ON minterm;
// the objective counts a term as more than all the literals a cover can
// have, plus its literals, so its minimum has the fewest terms first.
#include "bench/support/cbc_cover.h"

#ifdef KMAP_BENCH_CBC
#include <coin/Cbc_C_Interface.h>

#include <bit>
#include <cmath>
#include <vector>

#include "minimize/prime_implicants.h"
#endif

namespace kmap::bench {

#ifdef KMAP_BENCH_CBC

namespace {
constexpr double TERM_COST = 1 << 15;  // more than 2^11 terms of 11 literals
}

bool cbcAvailable() { return true; }

CbcResult cbcMinimizeSum(const BooleanFunction& f, double seconds) {
    const int n = f.variableCount;
    TruthTable cells;
    for (int m = 0; m < (1 << n); ++m) cells.set(m);
    const TruthTable on = f.on & ~f.dontCare & cells;
    if (on.none()) return {0, 0, true};
    std::vector<int> rowOf(static_cast<std::size_t>(1) << n, -1);
    int rows = 0;
    for (int m = 0; m < (1 << n); ++m) {
        if (on[m]) rowOf[m] = rows++;
    }
    Cbc_Model* model = Cbc_newModel();
    for (int r = 0; r < rows; ++r) Cbc_addRow(model, "", 0, nullptr, nullptr, 'G', 1.0);
    const std::vector<Cube> primes = primeImplicants((f.on | f.dontCare) & cells, n);
    for (const Cube& prime : primes) {
        std::vector<int> covered;
        const unsigned free = ((1u << n) - 1) & ~static_cast<unsigned>(prime.mask);
        for (unsigned part = free;; part = (part - 1) & free) {
            if (rowOf[prime.value | part] >= 0) covered.push_back(rowOf[prime.value | part]);
            if (part == 0) break;
        }
        std::vector<double> ones(covered.size(), 1.0);
        Cbc_addCol(model, "", 0, 1, TERM_COST + std::popcount(static_cast<unsigned>(prime.mask)), 1,
                   static_cast<int>(covered.size()), covered.data(), ones.data());
    }
    Cbc_setLogLevel(model, 0);
    Cbc_setMaximumSeconds(model, seconds);
    Cbc_solve(model);
    const auto cost = static_cast<long long>(std::llround(Cbc_getObjValue(model)));
    const auto term = static_cast<long long>(TERM_COST);
    CbcResult result{static_cast<int>(cost / term), static_cast<int>(cost % term),
                     Cbc_isProvenOptimal(model) != 0};
    Cbc_deleteModel(model);
    return result;
}

#else

bool cbcAvailable() { return false; }
CbcResult cbcMinimizeSum(const BooleanFunction&, double) { return {}; }

#endif

}  // namespace kmap::bench
