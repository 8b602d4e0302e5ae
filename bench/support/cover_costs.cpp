#include "bench/support/cover_costs.h"

#include <algorithm>
#include <chrono>

#include "batch/pipeline.h"
#include "minimize/minimizer.h"
#include "tests/support/cover_bench_maps.h"

namespace kmap::bench {

namespace {

using Clock = std::chrono::steady_clock;

double medianMs(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

template <typename Run>
double timeMs(int runs, Run&& run) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        run();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return medianMs(times);
}

CoverCost measureOne(const std::string& name, const std::string& expression, OutputFormat format, int runs) {
    const BatchOptions options = coverBenchOptions(format);
    BatchPipeline answerer(options, COVER_BENCH_WRITING);
    CoverCost cost{name, format, 0, 0, 0, 0};
    cost.answerMs = timeMs(runs, [&] { cost.bytes = answerer.answerText(expression).text.size(); });
    const BooleanFunction function = coverBenchFunction(expression);
    cost.minimizeMs = timeMs(runs, [&] {
        cost.terms =
            static_cast<int>(minimizeSum(function, Clock::now() + std::chrono::seconds(10)).cubes.size());
    });
    return cost;
}

}  // namespace

std::vector<CoverCost> measureCoverCosts(int runs) {
    std::vector<CoverCost> costs;
    for (const auto& [name, expression] : coverBenchMaps()) {
        for (const OutputFormat format : COVER_BENCH_FORMATS)
            costs.push_back(measureOne(name, expression, format, runs));
    }
    return costs;
}

void appendCoverRow(std::vector<Row>& rows, const std::vector<CoverCost>& costs) {
    double worst = 0;
    for (const CoverCost& cost : costs) {
        if (cost.format == OutputFormat::Text) worst = std::max(worst, cost.answerMs - cost.minimizeMs);
    }
    rows.push_back({"--print --cover, 11-variable map, time beyond the minimisation",
                    number(worst, "%.3f ms"), "-", "-", "-", "< " + number(COVER_DRAWING_TARGET_MS) + " ms",
                    verdict(worst < COVER_DRAWING_TARGET_MS)});
}

}  // namespace kmap::bench
