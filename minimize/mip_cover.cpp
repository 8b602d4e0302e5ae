// The covering problem, once reduced, as a 0-1 program for CBC: a row per
// covering row (its columns' sum at least 1), the column limit and floor as
// one more, the cost of the best known cover less one as the cutoff. CBC
// runs on one thread and silent: its LP bound (with odd-hole cuts on small
// problems), fixing by reduced costs, strong branching; event handlers count
// its simplex iterations and stop it, and its LP solves at the deadline.
// Each call builds its own model, so threads may solve at once.
#include "minimize/mip_cover.h"

#include <CbcEventHandler.hpp>
#include <CbcModel.hpp>
#include <CglOddHole.hpp>
#include <ClpEventHandler.hpp>
#include <CoinPackedMatrix.hpp>
#include <CoinPackedVector.hpp>
#include <OsiClpSolverInterface.hpp>
#include <OsiCuts.hpp>
#include <OsiRowCut.hpp>
#include <algorithm>
#include <vector>

#include "minimize/cover_reduction.h"

namespace kmap {

namespace {

using Clock = std::chrono::steady_clock;

// A problem of more matrix entries is left to the search alone: the
// solver's LP and cuts on it would take too much memory and time.
constexpr std::size_t MOST_ENTRIES = 4'000'000;
// Odd-hole cuts only on problems of at most this many matrix entries: their
// separation cannot be stopped at the deadline, and on a table's problem of
// 8,490 entries one pass at the root took over 5 s.
constexpr std::size_t ODD_HOLE_ENTRIES = 1'000;
constexpr int STRONG_BRANCHING = 5;  // candidates tried by strong branching at a node
constexpr int BEFORE_TRUST = 5;      // strong branchings before a column's pseudo-costs are trusted

// The branch and cut's work: the simplex iterations of every LP solve,
// strong branching's among them, counted by the LP's handler and its copies
// in the solver's clones. Not nodes: on the tables' problems a node takes
// from a millisecond to a fifth of a second, an iteration much the same
// time on all of them (18,000 to 32,000 a second on one core).
struct MipWork {
    long long iterations = 0;
    long long budget = 0;
    Clock::time_point deadline;
};

// The branch and cut stops, between nodes, at the deadline or once its
// work is done.
class WorkHandler : public CbcEventHandler {
public:
    explicit WorkHandler(const MipWork& work) : work_(&work) {}
    CbcAction event(CbcEvent) override {
        return work_->iterations >= work_->budget || Clock::now() >= work_->deadline ? stop : noAction;
    }
    CbcEventHandler* clone() const override { return new WorkHandler(*this); }

private:
    const MipWork* work_;
};

// The LP solves count their iterations, and stop at the deadline: a root of
// many cuts can take long between two of the branch and cut's events.
class LpWorkHandler : public ClpEventHandler {
public:
    explicit LpWorkHandler(MipWork& work) : work_(&work) {}
    int event(Event which) override {
        if (which != endOfIteration) return -1;
        ++work_->iterations;
        return Clock::now() >= work_->deadline ? 0 : -1;
    }
    ClpEventHandler* clone() const override { return new LpWorkHandler(*this); }

private:
    MipWork* work_;
};

// Whether `columns` cover every row within the problem's limits, as the
// solver's answer, mapped back, must before it is taken.
bool isCover(const CoverProblem& problem, const std::vector<int>& columns) {
    const int count = static_cast<int>(columns.size());
    if (count < problem.columnFloor || (problem.columnLimit >= 0 && count > problem.columnLimit))
        return false;
    std::vector<bool> covered(static_cast<std::size_t>(problem.rowCount), false);
    int left = problem.rowCount;
    for (int c : columns) {
        for (int r : problem.columnRows[c]) {
            if (!covered[r]) {
                covered[r] = true;
                --left;
            }
        }
    }
    return left == 0;
}

struct MipAnswer {
    std::vector<int> columns;  // the best the solver found, empty when none
    bool finished = false;
};

// The odd-hole cuts of set covering (Chvátal's inequalities of the odd
// cycles among the rows of two or more columns: an odd cycle of n rows
// needs (n + 1) / 2 of its columns, where the LP takes n / 2), as the
// branch and cut and mipRoot separate them.
CglOddHole oddHoleCuts() {
    CglOddHole cuts;
    cuts.setMinimumViolation(0.001);
    cuts.setMinimumViolationPer(0.0001);
    return cuts;
}

// The 0-1 program of `problem` loaded into `solver`: a row per covering
// row, one for the column limit and floor, every column binary.
void loadCover(OsiClpSolverInterface& solver, const CoverProblem& problem) {
    const int columnCount = static_cast<int>(problem.columnRows.size());
    std::vector<std::vector<int>> rowColumns(static_cast<std::size_t>(problem.rowCount));
    for (int c = 0; c < columnCount; ++c) {
        for (int r : problem.columnRows[c]) rowColumns[r].push_back(c);
    }
    CoinPackedMatrix matrix(false, 0, 0);
    matrix.setDimensions(0, columnCount);
    std::vector<double> rowLower, rowUpper;
    for (const std::vector<int>& columns : rowColumns) {
        const std::vector<double> ones(columns.size(), 1.0);
        matrix.appendRow(static_cast<int>(columns.size()), columns.data(), ones.data());
        rowLower.push_back(1.0);
        rowUpper.push_back(COIN_DBL_MAX);
    }
    if (problem.columnLimit >= 0 || problem.columnFloor > 0) {
        std::vector<int> all(static_cast<std::size_t>(columnCount));
        for (int c = 0; c < columnCount; ++c) all[c] = c;
        const std::vector<double> ones(all.size(), 1.0);
        matrix.appendRow(columnCount, all.data(), ones.data());
        rowLower.push_back(problem.columnFloor);
        rowUpper.push_back(problem.columnLimit >= 0 ? problem.columnLimit : COIN_DBL_MAX);
    }
    const std::vector<double> columnLower(static_cast<std::size_t>(columnCount), 0.0);
    const std::vector<double> columnUpper(static_cast<std::size_t>(columnCount), 1.0);
    std::vector<double> objective(static_cast<std::size_t>(columnCount));
    for (int c = 0; c < columnCount; ++c) objective[c] = static_cast<double>(problem.columnCosts[c]);
    solver.messageHandler()->setLogLevel(0);
    solver.loadProblem(matrix, columnLower.data(), columnUpper.data(), objective.data(), rowLower.data(),
                       rowUpper.data());
    for (int c = 0; c < columnCount; ++c) solver.setInteger(c);
}

// CBC on `problem`, for covers cheaper than `cutoff` (none when negative).
MipAnswer runSolver(const CoverProblem& problem, double cutoff, Clock::time_point deadline,
                    long long iterations) {
    const int columnCount = static_cast<int>(problem.columnRows.size());
    OsiClpSolverInterface solver;
    MipWork work{0, iterations, deadline};
    LpWorkHandler lpHandler(work);
    solver.getModelPtr()->passInEventHandler(&lpHandler);
    loadCover(solver, problem);

    CbcModel model(solver);
    model.setLogLevel(0);
    model.messageHandler()->setLogLevel(0);
    WorkHandler handler(work);
    model.passInEventHandler(&handler);
    CglOddHole oddHole = oddHoleCuts();
    if (entryCount(problem) <= ODD_HOLE_ENTRIES) model.addCutGenerator(&oddHole, -1, "OddHole");
    model.setNumberStrong(STRONG_BRANCHING);
    model.setNumberBeforeTrust(BEFORE_TRUST);
    if (cutoff >= 0) model.setCutoff(cutoff);
    model.branchAndBound();

    MipAnswer answer;
    answer.finished = (model.isProvenOptimal() || model.isProvenInfeasible()) && Clock::now() < deadline;
    if (model.bestSolution() == nullptr) return answer;
    for (int c = 0; c < columnCount; ++c) {
        if (model.bestSolution()[c] > 0.5) answer.columns.push_back(c);
    }
    return answer;
}

}  // namespace

MipRoot mipRoot(const CoverProblem& problem, int passes) {
    OsiClpSolverInterface solver;
    loadCover(solver, problem);
    solver.initialSolve();
    MipRoot root;
    if (!solver.isProvenOptimal()) return root;
    root.solved = true;
    root.lpBound = root.cutBound = solver.getObjValue();
    CglOddHole oddHole = oddHoleCuts();
    for (int pass = 0; pass < passes; ++pass) {
        OsiCuts cuts;
        oddHole.generateCuts(solver, cuts);
        if (cuts.sizeRowCuts() == 0) break;
        for (int i = 0; i < cuts.sizeRowCuts(); ++i) {
            const OsiRowCut& cut = cuts.rowCut(i);
            const CoinPackedVector& row = cut.row();
            CoverCut found{{}, cut.lb(), cut.ub()};
            for (int k = 0; k < row.getNumElements(); ++k)
                found.terms.emplace_back(row.getIndices()[k], row.getElements()[k]);
            root.cuts.push_back(std::move(found));
        }
        solver.applyCuts(cuts);
        solver.resolve();
        if (!solver.isProvenOptimal()) break;
        root.cutBound = solver.getObjValue();
    }
    return root;
}

CoverSolution mipCover(const CoverProblem& problem, Clock::time_point deadline, long long iterations) {
    const CoverCost startCost = costOfColumns(problem.columnCosts, problem.start);
    const bool started = !problem.start.empty();
    if (Clock::now() >= deadline) return {problem.start, false};

    if (entryCount(problem) > MOST_ENTRIES) return {problem.start, false};
    ReducedCover reduced = reduceCover(problem, deadline);
    if (Clock::now() >= deadline) return {problem.start, false};
    CoverProblem& rest = reduced.problem;
    const CoverCost takenCost = costOfColumns(problem.columnCosts, reduced.taken);
    const int takenCount = static_cast<int>(reduced.taken.size());
    rest.columnFloor = std::max(0, problem.columnFloor - takenCount);
    rest.columnLimit = problem.columnLimit < 0 ? -1 : problem.columnLimit - takenCount;
    // With an exact number of columns, every cover pays that many times the
    // cheapest column's cost: the solver sees only what lies above it.
    CoverCost offset = 0;
    if (rest.columnLimit >= 0 && rest.columnLimit == rest.columnFloor && !rest.columnCosts.empty())
        offset = *std::min_element(rest.columnCosts.begin(), rest.columnCosts.end());
    for (CoverCost& cost : rest.columnCosts) cost -= offset;
    const CoverCost fixed = takenCost + offset * std::max(0, rest.columnFloor);
    // Covers cost whole numbers: below the start by at least one.
    const double cutoff = started ? static_cast<double>(startCost - fixed) - 0.5 : -1;
    if (started && cutoff < 0) return {problem.start, true};

    MipAnswer answer;
    if (rest.rowCount == 0) {
        answer.finished = true;  // the columns taken cover every row
    } else {
        // The library reports a failure (memory, a numerical breakdown) by
        // an exception: the search goes on from its own cover, unproven.
        try {
            answer = runSolver(rest, cutoff, deadline, iterations);
        } catch (...) {
            return {problem.start, false};
        }
    }
    if (answer.columns.empty() && rest.rowCount > 0) return {problem.start, answer.finished && started};
    std::vector<int> columns = reduced.taken;
    for (int c : answer.columns) columns.push_back(reduced.columns[c]);
    std::sort(columns.begin(), columns.end());
    // An answer that is no cover would be the solver's numerical error:
    // nothing is proven then. One no cheaper than the start leaves it.
    if (!isCover(problem, columns)) return {problem.start, false};
    if (started && costOfColumns(problem.columnCosts, columns) >= startCost)
        return {problem.start, answer.finished};
    return {columns, answer.finished};
}

}  // namespace kmap
