// What drawing the minimal cover costs beyond finding it: on 11-variable
// maps, the time of kmap --print --cover (in process, on the batch mode's
// answerer) less the time of the minimisation alone, for the text map and
// for the SVG and TeX writers.
#pragma once

#include <string>
#include <vector>

#include "batch/batch_options.h"
#include "bench/support/bench_table.h"

namespace kmap::bench {

struct CoverCost {
    std::string map;  // which map
    OutputFormat format = OutputFormat::Text;
    double answerMs = 0;    // median time of the whole answer
    double minimizeMs = 0;  // median time of the minimisation alone
    std::size_t bytes = 0;  // of the answer
    int terms = 0;
};

// The costs of each 11-variable map in each format, medians of `runs` runs.
std::vector<CoverCost> measureCoverCosts(int runs);
// The summary row: the largest cost beyond the minimisation, text format.
void appendCoverRow(std::vector<Row>& rows, const std::vector<CoverCost>& costs);

// The 5 ms the drawing may add to the minimisation of an 11-variable map.
inline constexpr double COVER_DRAWING_TARGET_MS = 5;

}  // namespace kmap::bench
