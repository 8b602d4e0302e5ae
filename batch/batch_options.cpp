#include "batch/batch_options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "batch/expression_check.h"
#include "session/constants.h"

namespace kmap {

namespace {

constexpr double MAX_TIME_LIMIT = 1e6;
constexpr int MAX_JOBS = 256;

struct Failure {
    std::string message;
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

double timeLimit(std::string_view value) {
    const std::string text(value);
    char* end = nullptr;
    errno = 0;
    const double seconds = text.empty() ? 0 : std::strtod(text.c_str(), &end);
    if (text.empty() || end != text.c_str() + text.size() || errno != 0 || !std::isfinite(seconds) ||
        seconds <= 0 || seconds > MAX_TIME_LIMIT || !(text[0] >= '0' && text[0] <= '9')) {
        throw Failure{"--time-limit: '" + text + "' is not a number of seconds above 0"};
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
    if (value == "text") return OutputFormat::Text;
    if (value == "svg") return OutputFormat::Svg;
    if (value == "tex") return OutputFormat::Tex;
    throw Failure{"--format: '" + std::string(value) + "' is not text, svg or tex"};
}

std::string checkedExpression(std::string_view what, std::string_view text) {
    if (const auto error = expressionError(text)) throw Failure{std::string(what) + *error};
    return normalizedExpression(text);
}

// Reads one option that takes a value; true when `name` is one of them.
bool readValueOption(BatchOptions& options, std::string_view name, std::string_view value) {
    if (name == "--grid-type") {
        options.settings.gridType = settingValue(name, value, 1);
    } else if (name == "--grid-size") {
        options.settings.gridSize = settingValue(name, value, MAX_VARIABLES);
    } else if (name == "--fixed") {
        options.settings.fixedFlag = settingValue(name, value, 1);
    } else if (name == "--dont-care") {
        options.dontCare = checkedExpression("--dont-care: ", value);
    } else if (name == "--color") {
        options.colour = colourChoice(value);
    } else if (name == "--time-limit") {
        options.timeLimitSeconds = timeLimit(value);
    } else if (name == "--jobs") {
        const auto jobs = wholeNumber(value, 1, MAX_JOBS);
        if (!jobs) throw Failure{"--jobs: '" + std::string(value) + "' is not a whole number from 1 to 256"};
        options.jobs = *jobs;
    } else if (name == "--format") {
        options.format = outputFormat(value);
    } else {
        return false;
    }
    return true;
}

bool takesValue(std::string_view name) {
    return name == "--grid-type" || name == "--grid-size" || name == "--fixed" || name == "--dont-care" ||
           name == "--color" || name == "--time-limit" || name == "--format" || name == "--jobs";
}

struct Reading {
    bool print = false;
    bool minimize = false;
    std::optional<std::string> expression;
};

// Reads arguments[at] (and its value, when given apart); returns the next index.
std::size_t readArgument(const std::vector<std::string>& arguments, std::size_t at, BatchOptions& options,
                         Reading& reading) {
    const std::string_view argument = arguments[at];
    if (argument == "--print") {
        reading.print = true;
    } else if (argument == "--minimize") {
        reading.minimize = true;
    } else if (argument == "--pos") {
        options.productOfSums = true;
    } else if (argument == "--cover") {
        options.cover = true;
    } else if (argument.size() > 2 && argument.substr(0, 2) == "--") {
        const auto equals = argument.find('=');
        const std::string_view name = argument.substr(0, equals);
        if (!takesValue(name)) throw Failure{"unknown option '" + std::string(name) + "'"};
        if (equals != std::string_view::npos) {
            readValueOption(options, name, argument.substr(equals + 1));
        } else {
            if (at + 1 >= arguments.size()) throw Failure{std::string(name) + " needs a value"};
            readValueOption(options, name, arguments[++at]);
        }
    } else {
        if (reading.expression) throw Failure{"more than one expression ('" + std::string(argument) + "')"};
        reading.expression = std::string(argument);
    }
    return at + 1;
}

std::string formatName(OutputFormat format) { return format == OutputFormat::Svg ? "svg" : "tex"; }

// The options that only some actions take.
void checkPrintOptions(const BatchOptions& options) {
    const bool print = options.action == BatchAction::Print;
    if (options.cover && !print) throw Failure{"--cover goes with --print"};
    if (options.productOfSums && print && !options.cover) {
        throw Failure{"--pos goes with --minimize or --print --cover"};
    }
    if (options.format != OutputFormat::Text && !print) {
        throw Failure{"--format=" + formatName(options.format) + " goes with --print"};
    }
}

BatchOptions readOptions(const std::vector<std::string>& arguments) {
    BatchOptions options;
    Reading reading;
    for (std::size_t at = 0; at < arguments.size();) at = readArgument(arguments, at, options, reading);
    if (reading.print == reading.minimize) throw Failure{"give one of --print and --minimize"};
    options.action = reading.print ? BatchAction::Print : BatchAction::Minimize;
    checkPrintOptions(options);
    if (!reading.expression) throw Failure{"no expression given (use - to read them from standard input)"};
    options.fromInput = *reading.expression == "-";
    if (options.fromInput && options.format != OutputFormat::Text) {
        throw Failure{"--format=" + formatName(options.format) + " takes one EXPR, not -"};
    }
    if (!options.fromInput) options.expression = checkedExpression("", *reading.expression);
    // As the grid size command does: an automatic size always scans the letters used.
    if (options.settings.gridSize == 0) options.settings.fixedFlag = 0;
    return options;
}

}  // namespace

bool wantsBatchMode(const std::vector<std::string>& arguments) {
    for (const auto& argument : arguments) {
        if (argument == "--print" || argument == "--minimize") return true;
    }
    return false;
}

ParsedOptions parseBatchOptions(const std::vector<std::string>& arguments) {
    try {
        return {readOptions(arguments), {}};
    } catch (const Failure& failure) {
        return {std::nullopt, failure.message};
    }
}

}  // namespace kmap
