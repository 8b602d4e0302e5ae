#include "batch/help_text.h"

#include <string_view>
#include <vector>

#include "batch/batch_options.h"
#include "batch/format_table.h"
#include "batch/source_table.h"

namespace kmap {

namespace {

constexpr std::size_t HELP_COLUMN = 22;  // where the help of an option starts
constexpr std::size_t HELP_WIDTH = 80;

// One option's lines: its spelling, then its help from HELP_COLUMN on (one
// line further when the spelling is too long), "\n" in the help starting a
// line of its own.
std::string optionLines(std::string_view spelling, std::string_view help) {
    std::string text("  ");
    text.append(spelling);
    text.append(text.size() + 2 <= HELP_COLUMN ? HELP_COLUMN - text.size() : 2, ' ');
    for (const char ch : help) {
        text += ch;
        if (ch == '\n') text.append(HELP_COLUMN, ' ');
    }
    return text + "\n";
}

// `words` broken into lines of at most HELP_WIDTH columns from HELP_COLUMN on, "\n" between.
std::string wrapped(std::string_view words) {
    std::string text;
    std::size_t column = HELP_COLUMN;
    std::size_t at = 0;
    while (at < words.size()) {
        const std::size_t end = std::min(words.find(' ', at), words.size());
        const std::string_view word = words.substr(at, end - at);
        if (column > HELP_COLUMN && column + 1 + word.size() > HELP_WIDTH) {
            text += '\n';
            column = HELP_COLUMN;
        } else if (column > HELP_COLUMN) {
            text += ' ';
            ++column;
        }
        text += word;
        column += word.size();
        at = end + 1;
    }
    return text;
}

// What --format=F takes: each format with the action it needs when it goes
// with one only (said once for a run of such formats), and which take one EXPR.
std::string formatHelp() {
    std::vector<std::string> items;
    std::vector<std::string> oneText;
    std::string_view before;  // the action said last
    for (const auto& row : formatTable()) {
        const std::string_view action = row.print && row.minimize ? "" : row.print ? "--print" : "--minimize";
        std::string item;
        if (!action.empty() && action != before) item.append("with ").append(action).append(" ");
        before = action;
        item += row.name;
        if (!row.help.empty()) item.append(" ").append(row.help);
        items.push_back(item);
        if (!row.stream) oneText.emplace_back(row.name);
    }
    std::string text = listedNames(items, " or ");
    if (!oneText.empty()) text.append("; ").append(listedNames(oneText, " and ")).append(" take one EXPR");
    return wrapped(text);
}

std::string optionGroup(OptionGroup group) {
    std::string text;
    for (const auto& option : optionTable()) {
        if (option.group != group) continue;
        std::string spelling(option.name);
        if (!option.value.empty()) spelling.append("=").append(option.value);
        text += optionLines(spelling, option.name == "--format" ? formatHelp() : std::string(option.help));
    }
    return text;
}

std::string sourceLines() {
    std::string text;
    for (const auto& row : sourceTable()) {
        std::string spelling = row.option.empty() ? "EXPR" : std::string(row.option);
        if (!row.value.empty()) spelling.append("=").append(row.value);
        text += optionLines(spelling, row.help);
    }
    return text;
}

// "       kmap " and the words, broken into lines of at most HELP_WIDTH
// columns, each further line indented under the first word.
std::string usageLine(const std::vector<std::string>& words) {
    const std::string lead = "       kmap ";
    std::string text = lead;
    std::size_t column = lead.size();
    for (const std::string& word : words) {
        if (column > lead.size() && column + 1 + word.size() > HELP_WIDTH) {
            text.append(1, '\n').append(lead.size(), ' ');
            column = lead.size();
        } else if (column > lead.size()) {
            text += ' ';
            ++column;
        }
        text += word;
        column += word.size();
    }
    return text + "\n";
}

}  // namespace

std::string usageText() {
    return "usage: kmap [-h | --help | --version]\n" +
           usageLine({"--print", "[--cover [--pos]]", "[--format=" + formatNames(BatchAction::Print) + "]",
                      "[SETTINGS]", "SOURCE"}) +
           usageLine({"--minimize", "[--pos]", "[--explain]", "[--all]", "[--check=ANSWER]",
                      "[--time-limit=SECONDS]", "[--jobs=N]", "[--name=NAME]",
                      "[--format=" + formatNames(BatchAction::Minimize) + "]", "[SETTINGS]", "SOURCE"});
}

std::string batchHelpText() {
    return "Batch mode, for any standard output (the terminal is not taken over):\n" +
           optionGroup(OptionGroup::Batch) + "SOURCE, one of:\n" + sourceLines() +
           "  EXPR - reads one expression (or formula) a line from standard input.\n"
           "SETTINGS:\n" +
           optionGroup(OptionGroup::Setting) +
           "-- ends the options.\n"
           "Exit status: 0 done, 1 input or output failed, 2 a bad option or input;\n"
           "with --check 3 the answer is the function but not minimal, 4 it is not.\n";
}

}  // namespace kmap
