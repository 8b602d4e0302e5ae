// The tables of options, sources and formats against what is written by
// hand elsewhere: the three shell completions and the man page name every
// option and every value of the tables, and nothing else.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "batch/batch_options.h"
#include "batch/format_table.h"
#include "batch/help_text.h"
#include "batch/source_table.h"

namespace kmap {
namespace {

using Names = std::set<std::string>;
using Values = std::map<std::string, Names>;

std::string fileText(const std::string& path) {
    std::ifstream in(std::string(KMAP_SOURCE_DIR) + "/" + path);
    EXPECT_TRUE(in) << path;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every option of the command line: the tables', --help and --version.
Names tableOptions() {
    Names names{"--help", "--version"};
    for (const auto& option : optionTable()) names.emplace(option.name);
    for (const auto& source : sourceTable()) {
        if (!source.option.empty()) names.emplace(source.option);
    }
    return names;
}

// The values the options that take one of a few offer.
Values tableValues() {
    Values values;
    for (const auto& option : optionTable()) {
        const auto list = optionValues(option);
        if (!list.empty()) values[std::string(option.name)] = Names(list.begin(), list.end());
    }
    return values;
}

// Every "--word" in the text.
Names longOptions(const std::string& text) {
    Names names;
    const std::regex option("--[a-z][a-z-]*[a-z]");
    for (std::sregex_iterator it(text.begin(), text.end(), option), end; it != end; ++it)
        names.insert(it->str());
    return names;
}

Names words(const std::string& text) {
    Names list;
    std::istringstream in(text);
    for (std::string word; in >> word;) list.insert(word);
    return list;
}

// The text without its comment lines, which may name placeholders ("--option=").
std::string withoutComments(const std::string& text) {
    return std::regex_replace(text, std::regex(R"((^|\n)[ \t]*#[^\n]*)"), "$1");
}

TEST(OptionTable, TheBashCompletionNamesEveryOptionAndValue) {
    const std::string text = withoutComments(fileText("completion/kmap.bash"));
    EXPECT_EQ(longOptions(text), tableOptions());
    std::smatch listed;
    ASSERT_TRUE(std::regex_search(text, listed, std::regex("local options='([^']*)'")));
    Names offered;
    for (std::string word : words(listed[1])) {
        if (word == "--") continue;
        if (word.back() == '=') word.pop_back();
        offered.insert(word);
    }
    EXPECT_EQ(offered, tableOptions());
    // The cases of _kmap_values: "--grid-type | --fixed) words='0 1' ;;".
    Values values;
    const std::regex valueCase(R"(([-a-z |]+)\) (?:compgen -W |words=)'([^']*)')");
    for (std::sregex_iterator it(text.begin(), text.end(), valueCase), end; it != end; ++it) {
        for (std::string option : words((*it)[1])) {
            if (option != "|") values[option] = words((*it)[2]);
        }
    }
    EXPECT_EQ(values, tableValues());
}

TEST(OptionTable, TheZshCompletionNamesEveryOptionAndValue) {
    const std::string text = withoutComments(fileText("completion/_kmap"));
    EXPECT_EQ(longOptions(text), tableOptions());
    // "'--grid-type=[the axis labels]:grid type:((0\:digits 1\:letters))'" and "...:(auto always never)'".
    Values values;
    const std::regex entry(R"('[^']*?(--[a-z-]+)=\[[^\]]*\]:[^:']*:\(([^']*)\)')");
    for (std::sregex_iterator it(text.begin(), text.end(), entry), end; it != end; ++it) {
        std::string list = (*it)[2];
        Names names;
        if (!list.empty() && list.front() == '(') {
            const std::regex described(R"(([^ (\\]+)\\:)");
            for (std::sregex_iterator v(list.begin(), list.end(), described), stop; v != stop; ++v)
                names.insert((*v)[1]);
        } else {
            names = words(list);
        }
        values[(*it)[1]] = names;
    }
    EXPECT_EQ(values, tableValues());
}

TEST(OptionTable, TheFishCompletionNamesEveryOptionAndValue) {
    const std::string text = withoutComments(fileText("completion/kmap.fish"));
    Names options;
    Values values;
    std::istringstream in(text);
    const std::regex longName(R"( -l ([a-z-]+))");
    const std::regex arguments(R"( -a '([^']*)')");
    for (std::string line; std::getline(in, line);) {
        std::smatch name;
        if (!std::regex_search(line, name, longName)) continue;
        const std::string option = "--" + name[1].str();
        options.insert(option);
        std::smatch listed;
        if (!std::regex_search(line, listed, arguments)) continue;
        // Each value may carry a description: 0\t"digit labels".
        const std::string list = std::regex_replace(listed[1].str(), std::regex(R"(\\t"[^"]*")"), "");
        values[option] = words(list);
    }
    EXPECT_EQ(options, tableOptions());
    for (const auto& named : longOptions(text)) EXPECT_TRUE(tableOptions().count(named) == 1) << named;
    EXPECT_EQ(values, tableValues());
}

TEST(OptionTable, TheManPageNamesEveryOptionAndValue) {
    // Roff writes a hyphen "\-"; the alternatives of a value are "a | b".
    const std::string text = std::regex_replace(fileText("kmap.1"), std::regex(R"(\\-)"), "-");
    EXPECT_EQ(longOptions(text), tableOptions());
    // ".BR --format=text | json | pla": values of the tables' options only,
    // and, over the page, every value of the formats and of --color.
    Values named;
    const std::regex alternatives(R"((--[a-z-]+)=([a-z0-9][a-z0-9-]*(?: \| [a-z0-9][a-z0-9-]*)+))");
    for (std::sregex_iterator it(text.begin(), text.end(), alternatives), end; it != end; ++it) {
        const std::string option = (*it)[1];
        for (const auto& value : words(std::regex_replace((*it)[2].str(), std::regex(R"(\|)"), " "))) {
            EXPECT_EQ(tableValues()[option].count(value), 1U) << option << "=" << value;
            named[option].insert(value);
        }
    }
    for (const char* option : {"--format", "--notation", "--color", "--grid-type", "--fixed"})
        EXPECT_EQ(named[option], tableValues()[option]) << option;
}

// --help from the tables: every option and source has its line, an option
// without a value reads as one (--formula makes EXPR a formula, it takes no
// EXPR of its own), and the usage lists the formats of each action.
TEST(HelpText, EveryOptionHasItsLineSpelledAsTheCommandLineTakesIt) {
    const std::string help = batchHelpText();
    for (const auto& option : optionTable()) {
        std::string spelling("\n  ");
        spelling.append(option.name);
        if (!option.value.empty()) spelling.append("=").append(option.value);
        spelling += ' ';
        EXPECT_NE(help.find(spelling), std::string::npos) << option.name;
    }
    EXPECT_NE(help.find("\n  --formula           EXPR is a formula"), std::string::npos) << help;
    EXPECT_NE(help.find("\n  --pla=FILE          "), std::string::npos);
    EXPECT_NE(help.find("\n  --minterms=LIST     "), std::string::npos);
    EXPECT_NE(help.find("\n  --maxterms=LIST     "), std::string::npos);
    EXPECT_NE(help.find("\n  --truth-table=STRING  "), std::string::npos);
    EXPECT_NE(help.find("with --print svg (an SVG\n                      picture), tex"), std::string::npos);
    EXPECT_NE(help.find("pla, verilog (a Verilog-2001 module), vhdl (a VHDL-93\n"), std::string::npos);
    const std::string usage = usageText();
    EXPECT_NE(usage.find("kmap --print [--cover [--pos]]\n"
                         "            [--format=text|json|svg|tex|minterms|truth-table] [SETTINGS] SOURCE\n"),
              std::string::npos);
    EXPECT_NE(usage.find("[--jobs=N] [--name=NAME]\n"
                         "            [--format=text|json|pla|verilog|vhdl|blif|minterms|truth-table]\n"
                         "            [SETTINGS] SOURCE\n"),
              std::string::npos);
    // Every line of the usage within 80 columns, however many formats.
    std::size_t start = 0;
    for (std::size_t end; (end = usage.find('\n', start)) != std::string::npos; start = end + 1)
        EXPECT_LE(end - start, 80U) << usage.substr(start, end - start);
}

}  // namespace
}  // namespace kmap
