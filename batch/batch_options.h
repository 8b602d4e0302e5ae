// The batch mode's command line: what to do, where the function comes from
// (an expression, a formula, minterm lists or a PLA file), the map settings,
// the don't-care cells, the output format, colours and the time limit.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "batch/naming.h"
#include "picture/cover_map.h"
#include "picture/map_layout.h"
#include "session/settings.h"

namespace kmap {

enum class BatchAction { Print, Minimize };
enum class ColourChoice { Auto, Always, Never };  // in the order of --color's values in the table
// Where the functions come from.
enum class SourceKind {
    Expression,  // EXPR in the program's notation
    Formula,     // --formula: EXPR is a Boolean formula
    Minterms,    // --minterms=LIST
    Maxterms,    // --maxterms=LIST
    Pla,         // --pla=FILE
    TruthTable,  // --truth-table=STRING: the column itself, "-" or a file
    Random,      // --random=N: a random function of N variables
};
// The output format: text, JSON or PLA for answers; an SVG picture or a
// LaTeX document of the printed map; the lists of minterms or the truth
// table of the function; a circuit in Verilog, VHDL or BLIF (the table of
// formats says more).
enum class OutputFormat { Text, Json, Pla, Svg, Tex, Minterms, TruthTable, Verilog, Vhdl, Blif };

struct BatchOptions {
    BatchAction action = BatchAction::Print;
    bool productOfSums = false;            // --pos: a minimal product of sums
    bool cover = false;                    // --cover: the minimal cover drawn on the printed map
    MapLayout layout = MapLayout::Screen;  // --layout: where the printed map's variables stand
    CellText cells = CellText::Marks;      // --cells: what the printed map's cells show
    bool caption = false;                  // --caption: the expressions of the cover under the map
    bool each = false;                     // --each: in text, each term's group on a map of its own too
    bool separate = false;                 // --separate: a PLA file's outputs minimised each on its own
    Settings settings;                     // the map settings, as the menu's commands store them
    bool explain = false;                  // --explain: the steps of the minimisation
    bool all = false;                      // --all: every minimal expression
    std::optional<std::string> check;      // --check: an answer to weigh against the function
    // Every --dont-care, ORed; expressions checked and normalised (formulas
    // are checked against the map by the formula source).
    std::vector<std::string> dontCare;
    ColourChoice colour = ColourChoice::Auto;
    double timeLimitSeconds = 10;
    int jobs = 1;  // --jobs: threads answering the lines of standard input
    OutputFormat format = OutputFormat::Text;
    std::string designName = "kmap";  // --name: the circuit's module, entity or model
    SourceKind source = SourceKind::Expression;
    bool fromInput = false;  // EXPR "-": one expression or formula a line from standard input
    std::string expression;  // EXPR, unless fromInput; an expression is checked and normalised
    std::string minterms;    // --minterms, --maxterms and --dont-care-minterms, as given
    std::string maxterms;
    std::string dontCareMinterms;
    std::string plaPath;     // --pla: a file, or "-" for standard input
    std::string truthTable;  // --truth-table: the column, "-" for standard input, or a file
    Naming naming;           // --notation and --names
    std::string random;      // --random: the number of variables, as given
    std::uint64_t seed = 1;  // --seed
    int dontCareShare = 0;   // --dont-care-share: the percentage of don't-care cells
};

// The outcome of reading the command line: the options, or one line saying
// what is wrong with it.
struct ParsedOptions {
    std::optional<BatchOptions> options;
    std::string error;
    std::vector<std::string> warnings;  // options given that the run does not use
};

// The groups of options in --help.
enum class OptionGroup { Batch, Setting };

struct OptionReading;  // what the command line says beyond the options themselves

// One option of the table of options (the sources' own options are in the
// table of sources): what --help, the completions and the man page name.
struct OptionRow {
    std::string_view name;
    std::string_view value;  // what it takes, as --help names it; "" for a flag
    OptionGroup group;
    std::string_view values;  // the values a completion offers, " " between; "" for any text
    std::string_view help;    // its lines in --help, "\n" between; "" when --help composes them
    // The sources it goes with (bits of SourceKind); 0 for every source.
    unsigned sources;
    std::string_view refusal;  // the message when another source is given with it
    void (*apply)(BatchOptions& options, OptionReading& reading, std::string_view value);
};

// Every option but the sources', in the order --help lists them.
std::span<const OptionRow> optionTable();
// The values a completion offers for an option.
std::vector<std::string> optionValues(const OptionRow& option);
// "a, b or c" (with `last` " or "), as the messages and --help list names.
std::string listedNames(const std::vector<std::string>& names, std::string_view last);

// The largest --time-limit, in seconds.
inline constexpr double MAX_TIME_LIMIT = 1e6;

// True when the arguments ask for the batch mode (--print or --minimize
// before any "--").
bool wantsBatchMode(const std::vector<std::string>& arguments);
// True when -h or --help stands anywhere before any "--" (and before any
// --version).
bool wantsHelp(const std::vector<std::string>& arguments);
// True when --version stands anywhere before any "--" (and before any -h or --help).
bool wantsVersion(const std::vector<std::string>& arguments);
// For arguments that ask for neither the batch mode, the help nor the
// version: what is wrong with the first that is not right there, or "" for none.
std::string topLevelError(const std::vector<std::string>& arguments);
// Reads the arguments after the program name. Out-of-range and malformed
// values are errors, never clamped.
ParsedOptions parseBatchOptions(const std::vector<std::string>& arguments);

}  // namespace kmap
