#include "batch/source_table.h"

#include <algorithm>
#include <cstdlib>

namespace kmap {

// The factories, one a source file.
std::unique_ptr<Source> makeExpressionSource(const BatchOptions& options);
std::unique_ptr<Source> makeFormulaSource(const BatchOptions& options);
std::unique_ptr<Source> makeMintermSource(const BatchOptions& options);
std::unique_ptr<Source> makePlaSource(const BatchOptions& options);
std::unique_ptr<Source> makeTruthTableSource(const BatchOptions& options);
std::unique_ptr<Source> makeRandomSource(const BatchOptions& options);

namespace {

bool given(const std::vector<std::string_view>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

std::optional<std::string> refusesNothing(const BatchOptions&, const std::vector<std::string_view>&) {
    return std::nullopt;
}

std::optional<std::string> mintermRefusal(const BatchOptions& options, const std::vector<std::string_view>&) {
    const std::string option = options.source == SourceKind::Maxterms ? "--maxterms" : "--minterms";
    if (options.settings.gridSize == 0) return option + " needs --grid-size from 1 to 11";
    if (options.settings.fixedFlag == 0)
        return option + " numbers the first letters: it does not go with --fixed=0";
    return std::nullopt;
}

std::optional<std::string> plaRefusal(const BatchOptions&, const std::vector<std::string_view>& names) {
    if (given(names, "--grid-size") || given(names, "--fixed"))
        return "--pla sizes the map to its inputs: it does not go with --grid-size or --fixed";
    return std::nullopt;
}

std::optional<std::string> truthTableRefusal(const BatchOptions&,
                                             const std::vector<std::string_view>& names) {
    if (given(names, "--grid-size") || given(names, "--fixed"))
        return "--truth-table sizes the map to its length: it does not go with --grid-size or --fixed";
    return std::nullopt;
}

std::optional<std::string> randomRefusal(const BatchOptions&, const std::vector<std::string_view>& names) {
    if (given(names, "--grid-size") || given(names, "--fixed"))
        return "--random sizes the map to N: it does not go with --grid-size or --fixed";
    return std::nullopt;
}

const SourceDescriptor SOURCES[] = {
    {SourceKind::Expression, "", "", true, false, false, &BatchOptions::expression,
     "an expression; 0 and 1 stand for no cell and every cell;\n"
     "a term whose letters are all outside the map is dropped",
     refusesNothing, makeExpressionSource},
    {SourceKind::Formula, "--formula", "", true, false, false, &BatchOptions::expression,
     "EXPR is a formula: ! ~ or postfix ' for NOT, AND side by\n"
     "side or * . &, ^ XOR, + | OR, parentheses, 0 and 1",
     refusesNothing, makeFormulaSource},
    {SourceKind::Minterms, "--minterms", "LIST", false, true, false, &BatchOptions::minterms,
     "the minterms LIST names, as 1,3,7-11, over the first\n"
     "--grid-size letters, A the most significant bit",
     mintermRefusal, makeMintermSource},
    {SourceKind::Maxterms, "--maxterms", "LIST", false, true, false, &BatchOptions::maxterms,
     "the maxterms LIST names, numbered as --minterms numbers\n"
     "them: the function is 0 there, 1 where no list names",
     mintermRefusal, makeMintermSource},
    {SourceKind::Pla, "--pla", "FILE", false, false, true, &BatchOptions::plaPath,
     "every output of a PLA file (- for standard input)", plaRefusal, makePlaSource},
    {SourceKind::TruthTable, "--truth-table", "STRING", false, false, false, &BatchOptions::truthTable,
     "a column of 0, 1 and x, the values of minterms 0, 1, 2\n"
     "and so on (2 to 2048 values); - reads standard input,\n"
     "any other text than values names a file",
     truthTableRefusal, makeTruthTableSource},
    {SourceKind::Random, "--random", "N", false, false, false, &BatchOptions::random,
     "a random function of N variables (1 to 11), the same\n"
     "for the same --seed on every machine",
     randomRefusal, makeRandomSource},
};

}  // namespace

std::span<const SourceDescriptor> sourceTable() { return SOURCES; }

const SourceDescriptor& sourceDescriptor(SourceKind kind) {
    for (const auto& row : SOURCES) {
        if (row.kind == kind) return row;
    }
    std::abort();  // every kind has its row
}

const SourceDescriptor* sourceNamedBy(std::string_view option) {
    for (const auto& row : SOURCES) {
        if (!row.option.empty() && row.option == option) return &row;
    }
    return nullptr;
}

std::unique_ptr<Source> makeSource(const BatchOptions& options) {
    return sourceDescriptor(options.source).make(options);
}

std::string sourceWords(const BatchOptions& options) {
    const SourceDescriptor& row = sourceDescriptor(options.source);
    if (row.readsExpression) return {};
    std::string words = std::string(row.option) + "=" + options.*row.text;
    if (row.joinsRepeats && !options.dontCareMinterms.empty())
        words += " --dont-care-minterms=" + options.dontCareMinterms;
    if (options.source == SourceKind::Random)
        words += " --seed=" + std::to_string(options.seed) +
                 " --dont-care-share=" + std::to_string(options.dontCareShare);
    return words;
}

}  // namespace kmap
