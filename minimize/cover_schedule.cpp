// The rounds: the joint search, then the local search, then again and
// again the fewest terms, the literals at that count, the joint search, the
// local search and the branch and cut, each with twice the work of the
// round before.
#include "minimize/cover_schedule.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "minimize/cover_local_search.h"
#include "minimize/mip_cover.h"

namespace kmap {

namespace {

using Clock = std::chrono::steady_clock;

// The work of each step of the cover search's first round (in the exact
// search's units, and the local search's steps); each later round doubles
// it. Work is counted, not timed, so that a proven answer is the same
// whatever the time limit, the load and the run: the time limit only
// decides when the search stops, unproven.
constexpr long long QUICK_WORK = 40'000'000;
constexpr long FIRST_LOCAL_STEPS = 500'000;
constexpr long long TERMS_WORK = 100'000'000;
constexpr long long EXACT_WORK = 400'000'000;
constexpr long long JOINT_WORK = 500'000'000;
constexpr long LOCAL_STEPS = 2'500'000;
constexpr long long MIP_ITERATIONS = 100'000;  // the branch and cut's simplex iterations in the first round
// A covering problem of at most this many matrix entries has the branch and
// cut for its terms before the joint and the local search, not after them,
// and the search's own step for the literals before the branch and cut's.
constexpr std::size_t SMALL_PROBLEM_ENTRIES = 2'000;
constexpr int LAST_ROUND = 40;  // far beyond any time limit; keeps the doubling in range
constexpr std::uint32_t LOCAL_SEARCH_SEED = 1;

}  // namespace

// The joint search first. When it cannot prove its answer at once, the
// local search finds a far better cover than the search's own heuristics,
// for the searches to start from and prune with. Then rounds, each with
// twice the work of the one before, until one proves its answer or the
// deadline passes: the fewest terms (unit costs) until they are proven;
// once they are, the joint search of covers of exactly that many terms, for
// the fewest literals (its bound then cannot trade a fraction of a term for
// literals); the joint search over all covers from the best so far; the
// local search from a new start. The branch and cut of the solver library
// (its work counted in simplex iterations) proves the literals far sooner
// than the search's own step: it follows that step at once on small
// problems and goes before it on larger ones, where the step's work takes
// seconds. For the terms it follows the search's own step on small
// problems, where it finishes soon; on larger ones it comes last, after
// the joint and the local search, which improve the covers sooner where it
// cannot finish.
// The cheapest cover is the answer. When a step is stopped by the deadline,
// the answer is the best cover so far, not proven.
RoundsCover coverInRounds(CoverProblem problem, Clock::time_point deadline) {
    const std::vector<CoverCost> joint = problem.columnCosts;
    problem.start.clear();
    problem.columnLimit = -1;
    problem.columnFloor = 0;
    if (deadline <= Clock::now()) return {solveCover(problem, deadline), -1};
    const auto late = [&] { return Clock::now() >= deadline; };
    const auto costOf = [&](const std::vector<int>& cover) { return costOfColumns(joint, cover); };
    CoverSolution quick = solveCover(problem, deadline, QUICK_WORK);
    if (quick.proven || late()) return {quick, quick.proven ? static_cast<int>(quick.columns.size()) : -1};
    CoverSolution best{
        localSearchCover(problem, quick.columns, deadline, FIRST_LOCAL_STEPS, LOCAL_SEARCH_SEED), false};
    const auto keep = [&](CoverSolution&& found) {
        if (found.proven || costOf(found.columns) < costOf(best.columns)) best = std::move(found);
        best.proven = best.proven && !late();
        return best.proven || late();
    };
    int termCount = -1;  // once proven
    const auto answer = [&] {
        return RoundsCover{best, best.proven ? static_cast<int>(best.columns.size()) : termCount};
    };
    const bool small = entryCount(problem) <= SMALL_PROBLEM_ENTRIES;
    // A step for the fewest terms (unit costs) from the best cover, by the
    // search or the branch and cut; false when the deadline passed.
    const auto fewestTerms = [&](const auto& solve) {
        problem.columnCosts.assign(joint.size(), 1);
        problem.start = best.columns;
        const CoverSolution terms = solve();
        problem.columnCosts = joint;
        if (late()) return false;
        // Fewer terms are cheaper; with as many, the best keeps its literals.
        if (costOf(terms.columns) < costOf(best.columns)) best.columns = terms.columns;
        if (terms.proven) termCount = static_cast<int>(best.columns.size());
        return true;
    };
    const auto searchTerms = [&](long long scale) {
        return fewestTerms([&] { return solveCover(problem, deadline, TERMS_WORK * scale); });
    };
    const auto mipTerms = [&](long long scale) {
        return fewestTerms([&] { return mipCover(problem, deadline, MIP_ITERATIONS * scale); });
    };
    if (late()) return answer();
    for (int round = 0; round <= LAST_ROUND; ++round) {
        const long long scale = 1LL << std::min(round, 20);
        if (termCount < 0) {
            if (!searchTerms(scale)) return answer();
            if (termCount < 0 && small && !mipTerms(scale)) return answer();
        }
        if (termCount >= 0) {
            problem.start = best.columns;
            problem.columnLimit = termCount;
            problem.columnFloor = termCount;
            const auto searchExact = [&] { return solveCover(problem, deadline, EXACT_WORK * scale); };
            const auto mipExact = [&] { return mipCover(problem, deadline, MIP_ITERATIONS * scale); };
            CoverSolution exact = small ? searchExact() : mipExact();
            if (!exact.proven && !late()) {
                if (costOf(exact.columns) < costOf(best.columns)) best.columns = exact.columns;
                problem.start = best.columns;
                exact = small ? mipExact() : searchExact();
            }
            problem.columnLimit = -1;
            problem.columnFloor = 0;
            if (keep(std::move(exact))) return answer();
        }
        problem.start = best.columns;
        if (keep(solveCover(problem, deadline, JOINT_WORK * scale))) return answer();
        best.columns = localSearchCover(problem, best.columns, deadline, LOCAL_STEPS * scale,
                                        LOCAL_SEARCH_SEED + 1 + static_cast<std::uint32_t>(round));
        if (late()) return answer();
        if (termCount < 0 && !small && !mipTerms(scale)) return answer();
    }
    return answer();
}

}  // namespace kmap
