// The 11-variable maps whose minimal covers the cover benchmark draws, and
// how it asks for them: shared with the test that holds the README's table
// of that benchmark to the sizes of the answers.
#pragma once

#include <random>
#include <string>
#include <vector>

#include "batch/batch_options.h"
#include "batch/map_function.h"
#include "batch/writer.h"
#include "map/map_geometry.h"
#include "map/terms.h"
#include "tests/support/map_cells.h"

namespace kmap {

struct CoverBenchMap {
    std::string name;  // as the table names it
    std::string expression;
};

// The menu's sample (its L, no variable of the batch mode, left out) on the
// full map, and 60 random terms of 3 to 8 literals (a cover of a few dozen
// terms with many pieces), fixed by their seed.
inline std::vector<CoverBenchMap> coverBenchMaps() {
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

inline constexpr OutputFormat COVER_BENCH_FORMATS[] = {OutputFormat::Text, OutputFormat::Svg,
                                                       OutputFormat::Tex};

inline const char* coverBenchFormatName(OutputFormat format) {
    if (format == OutputFormat::Svg) return "svg";
    if (format == OutputFormat::Tex) return "tex";
    return "text";
}

// kmap --print --cover in `format`, on the default settings.
inline BatchOptions coverBenchOptions(OutputFormat format) {
    BatchOptions options;
    options.cover = true;
    options.format = format;
    return options;
}

// Written in UTF-8 with colours, as on a terminal.
inline const WriterContext COVER_BENCH_WRITING{GlyphSet::Utf8, true};

// The function whose minimal sum the answer draws.
inline BooleanFunction coverBenchFunction(const std::string& expression) {
    const MapGeometry geometry = computeMapGeometry(BatchOptions{}.settings, expression);
    return mapFunction(geometry, coveredCells(geometry, expression), CellSet{});
}

}  // namespace kmap
