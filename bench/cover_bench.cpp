// The minimal cover drawn on 11-variable maps: for the text map, the SVG and
// the TeX document, the median time of the whole kmap --print --cover answer
// (in process), of the minimisation alone, the difference, and the size of
// the output. Ends with the summary table's row.
#include <cstdio>
#include <vector>

#include "bench/support/cover_costs.h"
#include "tests/support/cover_bench_maps.h"

int main() {
    const auto costs = kmap::bench::measureCoverCosts(51);
    std::printf(
        "| map | format | terms | answer, median ms | minimisation, median ms | drawing ms | bytes |\n");
    std::printf("|---|---|---|---|---|---|---|\n");
    for (const auto& cost : costs) {
        std::printf("| %s | %s | %d | %.3f | %.3f | %.3f | %zu |\n", cost.map.c_str(),
                    kmap::coverBenchFormatName(cost.format), cost.terms, cost.answerMs, cost.minimizeMs,
                    cost.answerMs - cost.minimizeMs, cost.bytes);
    }
    std::vector<kmap::bench::Row> rows;
    kmap::bench::appendCoverRow(rows, costs);
    const auto& row = rows.front();
    // As the summary table shows it.
    std::printf("\n| %s | %s | %s | %s | %s | %s | %s |\n", row.measure.c_str(), row.program.c_str(),
                row.curses.c_str(), row.bound.c_str(), row.ratio.c_str(), row.target.c_str(),
                row.verdict.c_str());
    return 0;
}
