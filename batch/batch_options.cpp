#include "batch/batch_options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "batch/expression_check.h"
#include "batch/format_table.h"
#include "batch/source_table.h"
#include "session/constants.h"

namespace kmap {

namespace {

constexpr int MAX_JOBS = 256;

struct Failure {
    std::string message;
};

}  // namespace

// What the command line says beyond the options themselves.
struct OptionReading {
    bool print = false;
    bool minimize = false;
    std::optional<std::string> expression;
    std::vector<std::string> dontCare;    // as given
    std::vector<std::string_view> given;  // the names of the options given, sources' too
    bool has(std::string_view name) const {
        return std::find(given.begin(), given.end(), name) != given.end();
    }
};

namespace {

// A whole number from `low` to `high` written in decimal digits only.
std::optional<int> wholeNumber(std::string_view text, int low, int high) {
    if (text.empty() || text.size() > 3) return std::nullopt;
    int value = 0;
    for (const char ch : text) {
        if (ch < '0' || ch > '9') return std::nullopt;
        value = value * 10 + (ch - '0');
    }
    if (value < low || value > high) return std::nullopt;
    return value;
}

float settingValue(std::string_view name, std::string_view value, int high) {
    const auto number = wholeNumber(value, 0, high);
    if (!number) {
        throw Failure{std::string(name) + ": " + quotedText(value) + " is not a whole number from 0 to " +
                      std::to_string(high)};
    }
    return static_cast<float>(*number);
}

bool isDigit(char ch) { return ch >= '0' && ch <= '9'; }

// Digits, an optional point and digits (one digit at least), an optional
// exponent: the plain decimal notation, no sign, no hexadecimal, no "inf".
bool plainDecimal(std::string_view text) {
    std::size_t at = 0;
    std::size_t digits = 0;
    while (at < text.size() && isDigit(text[at])) ++at, ++digits;
    if (at < text.size() && text[at] == '.') {
        ++at;
        while (at < text.size() && isDigit(text[at])) ++at, ++digits;
    }
    if (digits == 0) return false;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
        const std::size_t exponentStart = at;
        while (at < text.size() && isDigit(text[at])) ++at;
        if (at == exponentStart) return false;
    }
    return at == text.size();
}

double timeLimit(std::string_view value) {
    double seconds = 0;
    const bool read = plainDecimal(value) &&
                      std::from_chars(value.data(), value.data() + value.size(), seconds).ec == std::errc{};
    if (!read || !std::isfinite(seconds) || seconds <= 0 || seconds > MAX_TIME_LIMIT) {
        throw Failure{"--time-limit: " + quotedText(value) +
                      " is not a number of seconds above 0 and at most 1000000"};
    }
    return seconds;
}

// The values of an option of the table, as a completion offers them.
std::vector<std::string> valuesOf(std::string_view name) {
    for (const auto& option : optionTable()) {
        if (option.name == name) return optionValues(option);
    }
    return {};
}

// --color's values stand in the order of ColourChoice.
ColourChoice colourChoice(std::string_view value) {
    const std::vector<std::string> values = valuesOf("--color");
    const auto found = std::find(values.begin(), values.end(), value);
    if (found != values.end()) return static_cast<ColourChoice>(found - values.begin());
    throw Failure{"--color: " + quotedText(value) + " is not " + listedNames(values, " or ")};
}

MapLayout mapLayout(std::string_view value) {
    if (value == "screen") return MapLayout::Screen;
    if (value == "textbook") return MapLayout::Textbook;
    throw Failure{"--layout: " + quotedText(value) + " is not screen or textbook"};
}

CellText cellText(std::string_view value) {
    if (value == "marks") return CellText::Marks;
    if (value == "values") return CellText::Values;
    if (value == "minterms") return CellText::Minterms;
    throw Failure{"--cells: " + quotedText(value) + " is not marks, values or minterms"};
}

OutputFormat outputFormat(std::string_view value) {
    if (const FormatDescriptor* row = formatNamed(value)) return row->format;
    throw Failure{"--format: " + quotedText(value) + " is not one of " +
                  listedNames(valuesOf("--format"), ", ")};
}

Notation notationNamed(std::string_view value) {
    std::vector<std::string> names;
    for (const auto& entry : NOTATIONS) {
        if (entry.name == value) return entry.notation;
        names.emplace_back(entry.name);
    }
    throw Failure{"--notation: " + quotedText(value) + " is not one of " + listedNames(names, " or ")};
}

std::string checkedExpression(std::string_view what, std::string_view text) {
    if (const auto error = expressionError(text)) throw Failure{std::string(what) + *error};
    return normalizedExpression(text);
}

// A repeated minterm list adds to the one before.
void appendList(std::string& list, std::string_view more) {
    if (more.find_first_not_of(" \t") == std::string_view::npos) return;
    if (!list.empty()) list += ',';
    list += more;
}

constexpr unsigned sourceBit(SourceKind kind) { return 1U << static_cast<unsigned>(kind); }
// A seed: a whole number from 0 to 2^64 - 1 in decimal digits.
std::uint64_t seedValue(std::string_view value) {
    std::uint64_t seed = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), seed);
    if (value.empty() || !isDigit(value.front()) || error != std::errc{} ||
        end != value.data() + value.size())
        throw Failure{"--seed: " + quotedText(value) +
                      " is not a whole number from 0 to 18446744073709551615"};
    return seed;
}

constexpr unsigned EXPRESSION_SOURCES = sourceBit(SourceKind::Expression) | sourceBit(SourceKind::Formula);
constexpr unsigned LIST_SOURCES = sourceBit(SourceKind::Minterms) | sourceBit(SourceKind::Maxterms);

constexpr OptionRow OPTIONS[] = {
    {"--print", "", OptionGroup::Batch, "", "print the finished map", 0, "",
     [](BatchOptions&, OptionReading& r, std::string_view) { r.print = true; }},
    {"--cover", "", OptionGroup::Batch, "",
     "with --print: the minimal sum of products drawn on the map,\n"
     "each term's tag in its cells and one legend line per term\n"
     "(with --pos: the minimal product of sums, on the empty cells)",
     0, "", [](BatchOptions& o, OptionReading&, std::string_view) { o.cover = true; }},
    {"--layout", "L", OptionGroup::Batch, "screen textbook",
     "with --print: screen (default) as the map screen lays the\n"
     "variables out; textbook: the first half on the rows, the\n"
     "rest on the columns, first letters most significant",
     0, "", [](BatchOptions& o, OptionReading&, std::string_view v) { o.layout = mapLayout(v); }},
    {"--cells", "C", OptionGroup::Batch, "marks values minterms",
     "with --print: marks (default) a block, a dot or x; values\n"
     "1, 0 or x; minterms the value and each cell's minterm\n"
     "number (in text, the number: with --layout=textbook)",
     0, "", [](BatchOptions& o, OptionReading&, std::string_view v) { o.cells = cellText(v); }},
    {"--caption", "", OptionGroup::Batch, "",
     "with --print --cover: F = the minimal expression and\n"
     "F = Σm(...) + d(...) (with --pos ΠM) under the map",
     0, "", [](BatchOptions& o, OptionReading&, std::string_view) { o.caption = true; }},
    {"--each", "", OptionGroup::Batch, "",
     "with --print --cover in text: then each term's group alone,\n"
     "under its legend line, on a map of its own",
     0, "", [](BatchOptions& o, OptionReading&, std::string_view) { o.each = true; }},
    {"--minimize", "", OptionGroup::Batch, "", "print a minimal sum of products of what the map shows", 0, "",
     [](BatchOptions&, OptionReading& r, std::string_view) { r.minimize = true; }},
    {"--pos", "", OptionGroup::Batch, "", "with --minimize or --cover: a minimal product of sums instead", 0,
     "", [](BatchOptions& o, OptionReading&, std::string_view) { o.productOfSums = true; }},
    {"--separate", "", OptionGroup::Batch, "",
     "with --pla: minimise each output on its own instead of\n"
     "all outputs together with shared terms",
     sourceBit(SourceKind::Pla), "--separate goes with --pla",
     [](BatchOptions& o, OptionReading&, std::string_view) { o.separate = true; }},
    {"--explain", "", OptionGroup::Batch, "",
     "with --minimize: the steps, the prime implicants (with --pos\n"
     "implicates) with their minterms, the essential ones, what\n"
     "the reductions removed, the cyclic core, the cover's proof",
     0, "", [](BatchOptions& o, OptionReading&, std::string_view) { o.explain = true; }},
    {"--all", "", OptionGroup::Batch, "",
     "with --minimize: every minimal expression, one a line (at\n"
     "most 100, then their count), for at most 64 prime implicants",
     0, "", [](BatchOptions& o, OptionReading&, std::string_view) { o.all = true; }},
    {"--check", "ANSWER", OptionGroup::Batch, "",
     "with --minimize or --print --cover: whether ANSWER (an\n"
     "expression or formula on the map's letters) is the function\n"
     "and minimal; exit status 0 it is both, 3 it is the function\n"
     "but not minimal, 4 it is not the function",
     0, "", [](BatchOptions& o, OptionReading&, std::string_view v) { o.check = std::string(v); }},
    {"--time-limit", "S", OptionGroup::Batch, "",
     "give up proving minimality after S seconds, a plain\n"
     "decimal number above 0 and at most 1000000 (default 10)",
     0, "", [](BatchOptions& o, OptionReading&, std::string_view v) { o.timeLimitSeconds = timeLimit(v); }},
    // Its values and its help come from the table of formats.
    {"--format", "F", OptionGroup::Batch, "", "", 0, "",
     [](BatchOptions& o, OptionReading&, std::string_view v) { o.format = outputFormat(v); }},
    {"--name", "NAME", OptionGroup::Batch, "",
     "with --format=verilog, vhdl or blif: the name of the\n"
     "module, entity or model (default kmap), made legal there",
     0, "", [](BatchOptions& o, OptionReading&, std::string_view v) { o.designName = v; }},
    // Its values come from the table of notations.
    {"--notation", "NAME", OptionGroup::Batch, "",
     "the expressions' notation: kmap (aB + C, the default),\n"
     "prime (A'B + C), overbar (a line over A), c (!A & B | C),\n"
     "verilog (~A & B | C) or python (not A and B or C)",
     0, "",
     [](BatchOptions& o, OptionReading&, std::string_view v) { o.naming.notation = notationNamed(v); }},
    {"--names", "X,Y,Z", OptionGroup::Batch, "",
     "names for A, B, C and so on, in every format (the\n"
     "notation prime unless --notation says another); else\n"
     "a PLA file's input names, in a notation other than kmap",
     0, "",
     [](BatchOptions& o, OptionReading&, std::string_view v) {
         if (const auto error = namesError(v)) throw Failure{*error};
         o.naming.names = nameList(v);
     }},
    {"--jobs", "N", OptionGroup::Batch, "", "with EXPR -: answer the lines on N threads (default 1)", 0, "",
     [](BatchOptions& o, OptionReading&, std::string_view v) {
         const auto jobs = wholeNumber(v, 1, MAX_JOBS);
         if (!jobs) throw Failure{"--jobs: " + quotedText(v) + " is not a whole number from 1 to 256"};
         o.jobs = *jobs;
     }},
    {"--grid-type", "0|1", OptionGroup::Setting, "0 1", "0: digit labels, 1: letter labels (default 1)", 0,
     "",
     [](BatchOptions& o, OptionReading&, std::string_view v) {
         o.settings.gridType = settingValue("--grid-type", v, 1);
     }},
    {"--grid-size", "N", OptionGroup::Setting, "0 1 2 3 4 5 6 7 8 9 10 11",
     "0 to 11; 0 sizes the grid to the letters used (default 11)", 0, "",
     [](BatchOptions& o, OptionReading&, std::string_view v) {
         o.settings.gridSize = settingValue("--grid-size", v, MAX_VARIABLES);
     }},
    {"--fixed", "0|1", OptionGroup::Setting, "0 1",
     "1: the map shows the first N letters (default 1); 0: the\n"
     "letters EXPR uses, on a grid of N variables or more",
     0, "",
     [](BatchOptions& o, OptionReading&, std::string_view v) {
         o.settings.fixedFlag = settingValue("--fixed", v, 1);
     }},
    {"--dont-care", "EXPR", OptionGroup::Setting, "",
     "cells EXPR covers may be either; drawn as x; repeated\n"
     "ones are ORed (a formula with --formula)",
     EXPRESSION_SOURCES, "--dont-care goes with EXPR (use --dont-care-minterms with --minterms)",
     [](BatchOptions&, OptionReading& r, std::string_view v) { r.dontCare.emplace_back(v); }},
    {"--dont-care-minterms", "LIST", OptionGroup::Setting, "",
     "the don't-care minterms, with --minterms\nor --maxterms", LIST_SOURCES,
     "--dont-care-minterms goes with --minterms or --maxterms",
     [](BatchOptions& o, OptionReading&, std::string_view v) { appendList(o.dontCareMinterms, v); }},
    {"--seed", "S", OptionGroup::Setting, "", "with --random: the seed, 0 to 2^64 - 1 (default 1)",
     sourceBit(SourceKind::Random), "--seed goes with --random",
     [](BatchOptions& o, OptionReading&, std::string_view v) { o.seed = seedValue(v); }},
    {"--dont-care-share", "P", OptionGroup::Setting, "",
     "with --random: the percentage of don't-care cells, 0 to\n"
     "100 (default 0); half the others are ON",
     sourceBit(SourceKind::Random), "--dont-care-share goes with --random",
     [](BatchOptions& o, OptionReading&, std::string_view v) {
         const auto share = wholeNumber(v, 0, 100);
         if (!share)
             throw Failure{"--dont-care-share: " + quotedText(v) + " is not a whole number from 0 to 100"};
         o.dontCareShare = *share;
     }},
    {"--color", "WHEN", OptionGroup::Setting, "auto always never",
     "auto, always or never (default auto: on a terminal,\n"
     "unless NO_COLOR is set or TERM is dumb)",
     0, "", [](BatchOptions& o, OptionReading&, std::string_view v) { o.colour = colourChoice(v); }},
};

// An option of either table: the options' or the sources'.
struct FoundOption {
    const OptionRow* option = nullptr;
    const SourceDescriptor* source = nullptr;
    std::string_view name() const { return option != nullptr ? option->name : source->option; }
    bool takesValue() const { return option != nullptr ? !option->value.empty() : !source->value.empty(); }
};

FoundOption findOption(std::string_view name) {
    for (const auto& entry : OPTIONS) {
        if (entry.name == name) return {&entry, nullptr};
    }
    return {nullptr, sourceNamedBy(name)};
}

// A source's option: it chooses the source; a value is joined to one given
// before, or refused as a second, as the source's row says.
void applySource(const SourceDescriptor& row, BatchOptions& options, const OptionReading& reading,
                 std::string_view value) {
    options.source = row.kind;
    if (row.value.empty()) return;
    std::string& text = options.*row.text;
    if (row.joinsRepeats) {
        appendList(text, value);
        return;
    }
    if (reading.has(row.option))
        throw Failure{"more than one " + std::string(row.option) + " (" + quotedText(value) + ")"};
    text = value;
}

void readPositional(std::string_view argument, OptionReading& reading) {
    if (reading.expression) throw Failure{"more than one expression (" + quotedText(argument) + ")"};
    reading.expression = std::string(argument);
}

// Reads the option arguments[at] (and its value, when given apart); returns the next index.
std::size_t readOption(const std::vector<std::string>& arguments, std::size_t at, BatchOptions& options,
                       OptionReading& reading) {
    const std::string_view argument = arguments[at];
    const auto equals = argument.find('=');
    const std::string_view name = argument.substr(0, equals);
    const FoundOption entry = argument.substr(0, 2) == "--" ? findOption(name) : FoundOption{};
    if (entry.option == nullptr && entry.source == nullptr)
        throw Failure{"unknown option " + quotedText(name)};
    if (entry.takesValue() && equals == std::string_view::npos && at + 1 >= arguments.size()) {
        throw Failure{std::string(name) + " needs a value"};
    }
    if (!entry.takesValue() && equals != std::string_view::npos) {
        throw Failure{std::string(name) + " takes no value"};
    }
    std::string_view value;
    if (entry.takesValue())
        value = equals != std::string_view::npos ? argument.substr(equals + 1) : arguments[++at];
    if (entry.option != nullptr) {
        entry.option->apply(options, reading, value);
    } else {
        applySource(*entry.source, options, reading, value);
    }
    reading.given.push_back(entry.name());
    return at + 1;
}

void readArguments(const std::vector<std::string>& arguments, BatchOptions& options, OptionReading& reading) {
    bool optionsEnded = false;
    for (std::size_t at = 0; at < arguments.size();) {
        const std::string_view argument = arguments[at];
        if (!optionsEnded && argument == "--") {
            optionsEnded = true;
            ++at;
        } else if (!optionsEnded && argument.size() > 1 && argument[0] == '-') {
            at = readOption(arguments, at, options, reading);
        } else {
            readPositional(argument, reading);
            ++at;
        }
    }
}

void refuse(bool condition, std::string_view message) {
    if (condition) throw Failure{std::string(message)};
}

// The names `wanted` picks from a table's rows, listed.
template <typename Rows, typename Name, typename Wanted>
std::string nameList(const Rows& rows, Name name, Wanted wanted, std::string_view last) {
    std::vector<std::string> names;
    for (const auto& row : rows) {
        if (wanted(row)) names.emplace_back(name(row));
    }
    return listedNames(names, last);
}

// The options of the sources that read no EXPR: "--minterms or --pla".
std::string sourcesWithoutExpression(std::string_view last) {
    return nameList(
        sourceTable(), [](const SourceDescriptor& row) { return row.option; },
        [](const SourceDescriptor& row) { return !row.readsExpression; }, last);
}

// At most one source named by its option, and none that reads EXPR
// beside one that does not.
void checkSourcesNamed(const OptionReading& reading) {
    const SourceDescriptor* withValue = nullptr;
    const SourceDescriptor* flag = nullptr;
    for (const auto& row : sourceTable()) {
        if (row.option.empty() || !reading.has(row.option)) continue;
        if (!row.value.empty()) {
            refuse(withValue != nullptr, "give one of " + sourcesWithoutExpression(" and "));
            withValue = &row;
        } else {
            flag = &row;
        }
    }
    if (withValue != nullptr && flag != nullptr) {
        throw Failure{std::string(flag->option) + " reads EXPR: it does not go with " +
                      sourcesWithoutExpression(" or ")};
    }
}

void checkSource(BatchOptions& options, OptionReading& reading) {
    checkSourcesNamed(reading);
    const SourceDescriptor& source = sourceDescriptor(options.source);
    if (!source.readsExpression && reading.expression) {
        throw Failure{"EXPR (" + quotedText(*reading.expression) + ") does not go with " +
                      sourcesWithoutExpression(" or ")};
    }
    for (const auto& option : OPTIONS) {
        const bool goesWith = option.sources == 0 || (option.sources & sourceBit(options.source)) != 0;
        refuse(!goesWith && reading.has(option.name), option.refusal);
    }
    if (const auto refusal = source.refusal(options, reading.given)) throw Failure{*refusal};
    if (!source.readsExpression) return;
    if (!reading.expression) throw Failure{"no expression given (use - to read them from standard input)"};
    options.fromInput = *reading.expression == "-";
    if (options.source == SourceKind::Formula) {
        options.expression = *reading.expression;
        options.dontCare = reading.dontCare;
        return;
    }
    if (!options.fromInput) options.expression = checkedExpression("", *reading.expression);
    for (const auto& text : reading.dontCare)
        options.dontCare.push_back(checkedExpression("--dont-care: ", text));
}

// What --explain, --all and --check go with.
void checkSteps(const BatchOptions& options, const FormatDescriptor& format, const std::string& name) {
    const bool print = options.action == BatchAction::Print;
    refuse(options.explain && print, "--explain goes with --minimize");
    refuse(options.all && print, "--all goes with --minimize");
    refuse(options.check && print && !options.cover, "--check goes with --minimize or --print --cover");
    refuse(options.check && options.fromInput, "--check takes one EXPR, not -");
    const char* step = options.explain ? "--explain"
                       : options.all   ? "--all"
                       : options.check ? "--check"
                                       : nullptr;
    if (step == nullptr) return;
    if (print) {
        refuse(!format.checkedMap,
               name + " does not draw the answer of --check: it goes with --format=" +
                   nameList(
                       formatTable(), [](const FormatDescriptor& row) { return row.name; },
                       [](const FormatDescriptor& row) { return row.checkedMap; }, " or "));
    } else {
        refuse(!format.steps, name + " does not write the steps or the check: it does not go with " + step);
    }
}

// The options that only some actions and formats take.
void checkFormat(const BatchOptions& options) {
    const bool print = options.action == BatchAction::Print;
    refuse(options.cover && !print, "--cover goes with --print");
    refuse(options.layout != MapLayout::Screen && !print, "--layout goes with --print");
    refuse(options.cells != CellText::Marks && !print, "--cells goes with --print");
    refuse(options.caption && !(print && options.cover), "--caption goes with --print --cover");
    refuse(options.each && !(print && options.cover && options.format == OutputFormat::Text),
           "--each goes with --print --cover in text");
    refuse(options.cells == CellText::Minterms && options.format == OutputFormat::Text &&
               options.layout == MapLayout::Screen,
           "--cells=minterms in text goes with --layout=textbook: the map screen's cells hold one character");
    const FormatDescriptor& format = formatDescriptor(options.format);
    // The function's lists are the same for --print: with --pos its maxterms.
    refuse(options.productOfSums && print && !options.cover && !format.function,
           "--pos goes with --minimize or --print --cover");
    const std::string name = "--format=" + std::string(format.name);
    refuse(!(print ? format.print : format.minimize),
           name + " goes with " + (print ? "--minimize" : "--print"));
    if (options.cover && !format.cover) {
        throw Failure{"--cover draws on a map: it goes with --format=" +
                      nameList(
                          formatTable(), [](const FormatDescriptor& row) { return row.name; },
                          [](const FormatDescriptor& row) { return row.cover; }, " or ")};
    }
    refuse(options.productOfSums && !format.posRefusal.empty(),
           name + " " + std::string(format.posRefusal) + ": it does not go with --pos");
    refuse(options.fromInput && !format.stream, name + " takes one EXPR, not -");
    checkSteps(options, format, name);
    const SourceDescriptor& source = sourceDescriptor(options.source);
    if (source.severalOutputs && !format.severalOutputs)
        throw Failure{name + " draws one map: it does not go with " + std::string(source.option)};
}

// --name names a circuit, and must leave a name in its language.
void checkDesignName(const BatchOptions& options, const OptionReading& reading) {
    if (!reading.has("--name")) return;
    const FormatDescriptor& format = formatDescriptor(options.format);
    if (!format.circuit) {
        throw Failure{"--name names a circuit: it goes with --format=" +
                      nameList(
                          formatTable(), [](const FormatDescriptor& row) { return row.name; },
                          [](const FormatDescriptor& row) { return row.circuit.has_value(); }, " or ")};
    }
    if (const auto error = designNameError(*format.circuit, options.designName)) throw Failure{*error};
}

// --names writes the names: in prime notation unless --notation says
// another, and never in the program's own, whose variables are its letters.
void checkNaming(BatchOptions& options, const OptionReading& reading) {
    if (options.naming.names.empty()) return;
    if (!reading.has("--notation")) {
        options.naming.notation = Notation::Prime;
        return;
    }
    refuse(options.naming.notation == Notation::Kmap,
           "--notation=kmap writes the letters A to K: it does not go with --names");
}

// What the run will not use, said on standard error.
std::vector<std::string> unusedOptions(const BatchOptions& options, const OptionReading& reading) {
    std::vector<std::string> warnings;
    if (reading.has("--jobs") && !options.fromInput)
        warnings.emplace_back("--jobs is ignored: it answers the lines of standard input (EXPR -)");
    return warnings;
}

BatchOptions readOptions(const std::vector<std::string>& arguments, OptionReading& reading) {
    BatchOptions options;
    readArguments(arguments, options, reading);
    if (reading.print == reading.minimize) throw Failure{"give one of --print and --minimize"};
    options.action = reading.print ? BatchAction::Print : BatchAction::Minimize;
    checkSource(options, reading);
    checkFormat(options);
    checkNaming(options, reading);
    checkDesignName(options, reading);
    // As the grid size command does: an automatic size always scans the letters used.
    if (options.settings.gridSize == 0) options.settings.fixedFlag = 0;
    return options;
}

// The first of `names` that stands before any "--", or "".
std::string_view firstBeforeEnd(const std::vector<std::string>& arguments,
                                std::initializer_list<std::string_view> names) {
    for (const auto& argument : arguments) {
        if (argument == "--") return {};
        for (const std::string_view name : names) {
            if (argument == name) return name;
        }
    }
    return {};
}

}  // namespace

std::span<const OptionRow> optionTable() { return OPTIONS; }

std::string listedNames(const std::vector<std::string>& names, std::string_view last) {
    std::string list;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) list += i + 1 == names.size() ? last : std::string_view(", ");
        list += names[i];
    }
    return list;
}

std::vector<std::string> optionValues(const OptionRow& option) {
    std::vector<std::string> values;
    if (option.name == "--format") {
        for (const auto& row : formatTable()) values.emplace_back(row.name);
        return values;
    }
    if (option.name == "--notation") {
        for (const auto& entry : NOTATIONS) values.emplace_back(entry.name);
        return values;
    }
    for (std::size_t at = 0; at < option.values.size();) {
        const std::size_t end = std::min(option.values.find(' ', at), option.values.size());
        values.emplace_back(option.values.substr(at, end - at));
        at = end + 1;
    }
    return values;
}

bool wantsBatchMode(const std::vector<std::string>& arguments) {
    return !firstBeforeEnd(arguments, {"--print", "--minimize"}).empty();
}

bool wantsHelp(const std::vector<std::string>& arguments) {
    const std::string_view first = firstBeforeEnd(arguments, {"-h", "--help", "--version"});
    return first == "-h" || first == "--help";
}

bool wantsVersion(const std::vector<std::string>& arguments) {
    return firstBeforeEnd(arguments, {"-h", "--help", "--version"}) == "--version";
}

std::string topLevelError(const std::vector<std::string>& arguments) {
    bool optionsEnded = false;
    for (const auto& argument : arguments) {
        if (!optionsEnded && argument == "--") {
            optionsEnded = true;
            continue;
        }
        if (optionsEnded || argument.size() < 2 || argument[0] != '-')
            return quotedText(argument) + ": give --print or --minimize before an expression";
        const std::string_view name = std::string_view(argument).substr(0, argument.find('='));
        const FoundOption entry = name.substr(0, 2) == "--" ? findOption(name) : FoundOption{};
        if (entry.option == nullptr && entry.source == nullptr) return "unknown option " + quotedText(name);
        if (!entry.takesValue() && name.size() < argument.size())
            return std::string(name) + " takes no value";
        return quotedText(argument) + ": give --print or --minimize with this option";
    }
    return "give --print or --minimize and an expression after the options";
}

ParsedOptions parseBatchOptions(const std::vector<std::string>& arguments) {
    try {
        OptionReading reading;
        BatchOptions options = readOptions(arguments, reading);
        std::vector<std::string> warnings = unusedOptions(options, reading);
        return {std::move(options), {}, std::move(warnings)};
    } catch (const Failure& failure) {
        return {std::nullopt, failure.message, {}};
    }
}

}  // namespace kmap
