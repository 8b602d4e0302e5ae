// Minterm lists (--minterms or --maxterms, and --dont-care-minterms):
// numbers and ranges over the first --grid-size letters, numbered as
// textbooks number them. The maxterms are the OFF minterms: what neither
// list names is ON.
#include <memory>
#include <string>

#include "batch/expression_check.h"
#include "batch/source.h"

namespace kmap {

namespace {

struct ListError {
    std::string message;
};

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// A minterm number: decimal digits, below 2^variableCount.
unsigned mintermNumber(std::string_view option, std::string_view item, std::string_view text,
                       int variableCount) {
    const unsigned limit = 1U << variableCount;
    unsigned value = 0;
    bool tooLarge = false;
    for (const char ch : text) {
        if (ch < '0' || ch > '9') {
            throw ListError{std::string(option) + ": " + quotedText(item) + " is not a number or a range"};
        }
        value = value * 10 + static_cast<unsigned>(ch - '0');
        tooLarge = tooLarge || value >= limit;
        if (tooLarge) value = limit;  // keeps the value from overflowing
    }
    if (text.empty()) {
        throw ListError{std::string(option) + ": " + quotedText(item) + " is not a number or a range"};
    }
    if (tooLarge) {
        throw ListError{std::string(option) + ": " + std::string(text) + " is not a minterm of " +
                        std::to_string(variableCount) + " variables (0 to " + std::to_string(limit - 1) +
                        ")"};
    }
    return value;
}

// "1,3,7-11": the minterms, in the textbook numbering.
TruthTable mintermList(std::string_view option, std::string_view list, int variableCount) {
    TruthTable table;
    if (trimmed(list).empty()) return table;
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t end = list.find(',', start);
        if (end == std::string_view::npos) end = list.size();
        const std::string_view item = trimmed(list.substr(start, end - start));
        const std::size_t dash = item.find('-');
        const unsigned first = mintermNumber(option, item, trimmed(item.substr(0, dash)), variableCount);
        unsigned last = first;
        if (dash != std::string_view::npos) {
            last = mintermNumber(option, item, trimmed(item.substr(dash + 1)), variableCount);
            if (last < first)
                throw ListError{std::string(option) + ": " + quotedText(item) + " is a backward range"};
        }
        for (unsigned index = first; index <= last; ++index) table.set(index);
        start = end + 1;
    }
    return table;
}

// The text is the --minterms or --maxterms list; the don't-care list is the options'.
class MintermSource : public Source {
public:
    explicit MintermSource(const BatchOptions& options) : options_(options) {}
    SourceResult read(std::string_view text) override;

private:
    const BatchOptions& options_;
};

SourceResult MintermSource::read(std::string_view text) {
    const BatchOptions& options = options_;
    const Settings settings{options.settings.gridType, options.settings.gridSize, 1};
    MappedFunction mapped = emptyFunction(settings, "");
    const bool maxterms = options.source == SourceKind::Maxterms;
    const std::string option = maxterms ? "--maxterms" : "--minterms";
    mapped.text = (maxterms ? "maxterms " : "minterms ") + std::string(text);
    const int count = mapped.geometry.variableCount;
    try {
        const TruthTable listed = mintermList(option, text, count);
        const TruthTable dontCare = mintermList("--dont-care-minterms", options.dontCareMinterms, count);
        const TruthTable both = listed & dontCare;
        if (both.any()) {
            unsigned index = 0;
            while (!both[index]) ++index;
            return {{},
                    (maxterms ? "maxterm " : "minterm ") + std::to_string(index) + " is both in " + option +
                        " and in --dont-care-minterms"};
        }
        TruthTable on = listed;
        if (maxterms) {
            on.reset();
            for (unsigned index = 0; index < (1U << count); ++index)
                on.set(index, !listed[index] && !dontCare[index]);
        }
        mapped.function.on = textbookTable(on, count);
        mapped.function.dontCare = textbookTable(dontCare, count);
    } catch (const ListError& error) {
        return {{}, error.message};
    }
    return {{{std::move(mapped)}}, {}};
}

}  // namespace

std::unique_ptr<Source> makeMintermSource(const BatchOptions& options) {
    return std::make_unique<MintermSource>(options);
}

}  // namespace kmap
