#include "batch/batch_options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "batch/expression_check.h"
#include "session/constants.h"

namespace kmap {

namespace {

constexpr int MAX_JOBS = 256;

struct Failure {
    std::string message;
};

// What the command line says beyond the options themselves.
struct Reading {
    bool print = false;
    bool minimize = false;
    std::optional<std::string> expression;
    std::vector<std::string> dontCare;    // as given
    std::vector<std::string_view> given;  // the names of the options given
    bool has(std::string_view name) const {
        return std::find(given.begin(), given.end(), name) != given.end();
    }
};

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
        throw Failure{std::string(name) + ": '" + std::string(value) + "' is not a whole number from 0 to " +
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
        throw Failure{"--time-limit: '" + std::string(value) +
                      "' is not a number of seconds above 0 and at most 1000000"};
    }
    return seconds;
}

ColourChoice colourChoice(std::string_view value) {
    if (value == "auto") return ColourChoice::Auto;
    if (value == "always") return ColourChoice::Always;
    if (value == "never") return ColourChoice::Never;
    throw Failure{"--color: '" + std::string(value) + "' is not auto, always or never"};
}

OutputFormat outputFormat(std::string_view value) {
    std::string names;
    for (const auto& entry : OUTPUT_FORMATS) {
        if (entry.name == value) return entry.format;
        names += names.empty() ? "" : ", ";
        names += entry.name;
    }
    throw Failure{"--format: '" + std::string(value) + "' is not one of " + names};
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

// One option: its name, whether it takes a value, and what it sets.
struct OptionSpec {
    std::string_view name;
    bool takesValue;
    void (*apply)(BatchOptions& options, Reading& reading, std::string_view value);
};

constexpr OptionSpec OPTIONS[] = {
    {"--print", false, [](BatchOptions&, Reading& r, std::string_view) { r.print = true; }},
    {"--minimize", false, [](BatchOptions&, Reading& r, std::string_view) { r.minimize = true; }},
    {"--pos", false, [](BatchOptions& o, Reading&, std::string_view) { o.productOfSums = true; }},
    {"--cover", false, [](BatchOptions& o, Reading&, std::string_view) { o.cover = true; }},
    {"--formula", false, [](BatchOptions& o, Reading&, std::string_view) { o.source = SourceKind::Formula; }},
    {"--grid-type", true,
     [](BatchOptions& o, Reading&, std::string_view v) {
         o.settings.gridType = settingValue("--grid-type", v, 1);
     }},
    {"--grid-size", true,
     [](BatchOptions& o, Reading&, std::string_view v) {
         o.settings.gridSize = settingValue("--grid-size", v, MAX_VARIABLES);
     }},
    {"--fixed", true,
     [](BatchOptions& o, Reading&, std::string_view v) {
         o.settings.fixedFlag = settingValue("--fixed", v, 1);
     }},
    {"--dont-care", true, [](BatchOptions&, Reading& r, std::string_view v) { r.dontCare.emplace_back(v); }},
    {"--color", true, [](BatchOptions& o, Reading&, std::string_view v) { o.colour = colourChoice(v); }},
    {"--time-limit", true,
     [](BatchOptions& o, Reading&, std::string_view v) { o.timeLimitSeconds = timeLimit(v); }},
    {"--jobs", true,
     [](BatchOptions& o, Reading&, std::string_view v) {
         const auto jobs = wholeNumber(v, 1, MAX_JOBS);
         if (!jobs) throw Failure{"--jobs: '" + std::string(v) + "' is not a whole number from 1 to 256"};
         o.jobs = *jobs;
     }},
    {"--format", true, [](BatchOptions& o, Reading&, std::string_view v) { o.format = outputFormat(v); }},
    {"--minterms", true,
     [](BatchOptions& o, Reading&, std::string_view v) {
         o.source = SourceKind::Minterms;
         appendList(o.minterms, v);
     }},
    {"--dont-care-minterms", true,
     [](BatchOptions& o, Reading&, std::string_view v) { appendList(o.dontCareMinterms, v); }},
    {"--pla", true,
     [](BatchOptions& o, Reading&, std::string_view v) {
         o.source = SourceKind::Pla;
         o.plaPath = v;
     }},
};

const OptionSpec* findOption(std::string_view name) {
    for (const auto& entry : OPTIONS) {
        if (entry.name == name) return &entry;
    }
    return nullptr;
}

void readPositional(std::string_view argument, Reading& reading) {
    if (reading.expression) throw Failure{"more than one expression ('" + std::string(argument) + "')"};
    reading.expression = std::string(argument);
}

// Reads the option arguments[at] (and its value, when given apart); returns the next index.
std::size_t readOption(const std::vector<std::string>& arguments, std::size_t at, BatchOptions& options,
                       Reading& reading) {
    const std::string_view argument = arguments[at];
    const auto equals = argument.find('=');
    const std::string_view name = argument.substr(0, equals);
    const OptionSpec* entry = argument.substr(0, 2) == "--" ? findOption(name) : nullptr;
    if (entry == nullptr) throw Failure{"unknown option '" + std::string(name) + "'"};
    if (entry->takesValue && equals == std::string_view::npos && at + 1 >= arguments.size()) {
        throw Failure{std::string(name) + " needs a value"};
    }
    if (!entry->takesValue && equals != std::string_view::npos) {
        throw Failure{std::string(name) + " takes no value"};
    }
    std::string_view value;
    if (entry->takesValue)
        value = equals != std::string_view::npos ? argument.substr(equals + 1) : arguments[++at];
    entry->apply(options, reading, value);
    reading.given.push_back(entry->name);
    return at + 1;
}

void readArguments(const std::vector<std::string>& arguments, BatchOptions& options, Reading& reading) {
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

void refuse(bool condition, const char* message) {
    if (condition) throw Failure{message};
}

// The sources that take no EXPR: minterm lists and PLA files.
void checkSourceWithoutExpression(const BatchOptions& options, const Reading& reading) {
    refuse(reading.has("--minterms") && reading.has("--pla"), "give one of --minterms and --pla");
    refuse(reading.has("--formula"), "--formula reads EXPR: it does not go with --minterms or --pla");
    if (reading.expression) {
        throw Failure{"EXPR ('" + *reading.expression + "') does not go with --minterms or --pla"};
    }
    refuse(!reading.dontCare.empty(),
           "--dont-care goes with EXPR (use --dont-care-minterms with --minterms)");
    if (options.source == SourceKind::Minterms) {
        refuse(options.settings.gridSize == 0, "--minterms needs --grid-size from 1 to 11");
        refuse(options.settings.fixedFlag == 0,
               "--minterms numbers the first letters: it does not go with --fixed=0");
    } else {
        refuse(reading.has("--grid-size") || reading.has("--fixed"),
               "--pla sizes the map to its inputs: it does not go with --grid-size or --fixed");
    }
}

void checkSource(BatchOptions& options, Reading& reading) {
    refuse(reading.has("--dont-care-minterms") && options.source != SourceKind::Minterms,
           "--dont-care-minterms goes with --minterms");
    if (options.source == SourceKind::Minterms || options.source == SourceKind::Pla) {
        checkSourceWithoutExpression(options, reading);
        return;
    }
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

std::string_view formatName(OutputFormat format) {
    for (const auto& entry : OUTPUT_FORMATS) {
        if (entry.format == format) return entry.name;
    }
    return "text";
}

// The options that only some actions and formats take.
void checkFormat(const BatchOptions& options) {
    const bool print = options.action == BatchAction::Print;
    refuse(options.cover && !print, "--cover goes with --print");
    refuse(options.productOfSums && print && !options.cover, "--pos goes with --minimize or --print --cover");
    const std::string format = "--format=" + std::string(formatName(options.format));
    switch (options.format) {
        case OutputFormat::Text:
            return;
        case OutputFormat::Json:
            if (options.cover)
                throw Failure{"--cover draws on a map: it goes with --format=text, svg or tex"};
            return;
        case OutputFormat::Pla:
            refuse(options.action != BatchAction::Minimize, "--format=pla goes with --minimize");
            refuse(options.productOfSums, "--format=pla writes a sum of products: it does not go with --pos");
            return;
        case OutputFormat::Svg:
        case OutputFormat::Tex:
            if (!print) throw Failure{format + " goes with --print"};
            if (options.fromInput) throw Failure{format + " takes one EXPR, not -"};
            if (options.source == SourceKind::Pla)
                throw Failure{format + " draws one map: it does not go with --pla"};
            return;
    }
}

BatchOptions readOptions(const std::vector<std::string>& arguments) {
    BatchOptions options;
    Reading reading;
    readArguments(arguments, options, reading);
    if (reading.print == reading.minimize) throw Failure{"give one of --print and --minimize"};
    options.action = reading.print ? BatchAction::Print : BatchAction::Minimize;
    checkSource(options, reading);
    checkFormat(options);
    // As the grid size command does: an automatic size always scans the letters used.
    if (options.settings.gridSize == 0) options.settings.fixedFlag = 0;
    return options;
}

// True when one of `names` stands before any "--".
bool givenBeforeEnd(const std::vector<std::string>& arguments,
                    std::initializer_list<std::string_view> names) {
    for (const auto& argument : arguments) {
        if (argument == "--") return false;
        if (std::find(names.begin(), names.end(), argument) != names.end()) return true;
    }
    return false;
}

}  // namespace

bool wantsBatchMode(const std::vector<std::string>& arguments) {
    return givenBeforeEnd(arguments, {"--print", "--minimize"});
}

bool wantsHelp(const std::vector<std::string>& arguments) {
    return givenBeforeEnd(arguments, {"-h", "--help"});
}

ParsedOptions parseBatchOptions(const std::vector<std::string>& arguments) {
    try {
        return {readOptions(arguments), {}};
    } catch (const Failure& failure) {
        return {std::nullopt, failure.message};
    }
}

}  // namespace kmap
