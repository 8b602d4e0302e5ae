#include "bench/support/cover_costs.h"

#include <algorithm>
#include <chrono>
#include <random>

#include "batch/map_function.h"
#include "batch/pipeline.h"
#include "map/map_geometry.h"
#include "map/terms.h"
#include "minimize/minimizer.h"
#include "tests/support/map_cells.h"

namespace kmap::bench {

namespace {

using Clock = std::chrono::steady_clock;

// The menu's sample (its L, no variable of the batch mode, left out) on the full map, and 60 random terms of
// 3 to 8 literals (a cover of a few dozen terms with many pieces), fixed by their seed.
std::vector<std::pair<std::string, std::string>> maps() {
    std::mt19937 random(16);
    std::string heavy;
    for (int t = 0; t < 60; ++t) {
        if (!heavy.empty()) heavy += " + ";
        const int literals = 3 + static_cast<int>(random() % 6);
        for (int l = 0; l < literals; ++l) {
            const auto letter = static_cast<char>('A' + random() % 11);
            heavy += random() % 2 == 0 ? letter : static_cast<char>(letter - 'A' + 'a');
        }
    }
    return {{"menu sample without L", "ABcDefgHIjk + AbCd + EFgh + IjK + Hi + J + F"},
            {"60 random terms", heavy}};
}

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
    BatchOptions options;
    options.cover = true;
    options.format = format;
    BatchPipeline answerer(options, {GlyphSet::Utf8, true});
    CoverCost cost{name, format, 0, 0, 0, 0};
    cost.answerMs = timeMs(runs, [&] { cost.bytes = answerer.answerText(expression).text.size(); });
    const MapGeometry geometry = computeMapGeometry(options.settings, expression);
    const BooleanFunction function = mapFunction(geometry, coveredCells(geometry, expression), CellSet{});
    cost.minimizeMs = timeMs(runs, [&] {
        cost.terms =
            static_cast<int>(minimizeSum(function, Clock::now() + std::chrono::seconds(10)).cubes.size());
    });
    return cost;
}

}  // namespace

std::vector<CoverCost> measureCoverCosts(int runs) {
    std::vector<CoverCost> costs;
    for (const auto& [name, expression] : maps()) {
        for (const OutputFormat format : {OutputFormat::Text, OutputFormat::Svg, OutputFormat::Tex}) {
            costs.push_back(measureOne(name, expression, format, runs));
        }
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
