// The batch mode's command line: what to do, the map settings, the
// don't-care cells, colours, the time limit and the expression.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "session/settings.h"

namespace kmap {

enum class BatchAction { Print, Minimize };
enum class ColourChoice { Auto, Always, Never };
// How --print writes the map: as text, an SVG picture or a LaTeX document.
enum class OutputFormat { Text, Svg, Tex };

struct BatchOptions {
    BatchAction action = BatchAction::Print;
    bool productOfSums = false;  // --pos: a minimal product of sums
    bool cover = false;          // --cover: the minimal cover drawn on the printed map
    OutputFormat format = OutputFormat::Text;
    Settings settings;                    // the map settings, as the menu's commands store them
    std::optional<std::string> dontCare;  // checked and normalised
    ColourChoice colour = ColourChoice::Auto;
    double timeLimitSeconds = 10;
    int jobs = 1;            // --jobs: threads answering the lines of standard input
    bool fromInput = false;  // EXPR "-": one expression a line from standard input
    std::string expression;  // checked and normalised, unless fromInput
};

// The outcome of reading the command line: the options, or one line saying
// what is wrong with it.
struct ParsedOptions {
    std::optional<BatchOptions> options;
    std::string error;
};

// True when the arguments ask for the batch mode (--print or --minimize).
bool wantsBatchMode(const std::vector<std::string>& arguments);
// Reads the arguments after the program name. Out-of-range and malformed
// values are errors, never clamped.
ParsedOptions parseBatchOptions(const std::vector<std::string>& arguments);

}  // namespace kmap
