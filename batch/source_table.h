// The table of sources: for each place a function can come from, the option
// that names it, what text it reads, what it refuses, its line in --help and
// its factory. The command line, the batch mode and --help all read it.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "batch/batch_options.h"
#include "batch/source.h"

namespace kmap {

struct SourceDescriptor {
    SourceKind kind;
    std::string_view option;  // the option that names it; "" for EXPR alone
    std::string_view value;   // what the option takes ("LIST"); "" for a flag or EXPR alone
    // Reads EXPR, or with EXPR "-" each line of standard input; the other
    // sources read their option's value, once.
    bool readsExpression;
    bool joinsRepeats;                // a repeated option adds to the value; otherwise a repeat is refused
    bool severalOutputs;              // may give several functions for one text
    std::string BatchOptions::*text;  // the text it reads
    std::string_view help;            // its lines in --help, "\n" between them
    // What the source refuses of the options given (their names), or nothing.
    std::optional<std::string> (*refusal)(const BatchOptions& options,
                                          const std::vector<std::string_view>& given);
    std::unique_ptr<Source> (*make)(const BatchOptions& options);
};

// Every source, in the order --help lists them.
std::span<const SourceDescriptor> sourceTable();
// The row of a source.
const SourceDescriptor& sourceDescriptor(SourceKind kind);
// The row whose option is `option`, or null.
const SourceDescriptor* sourceNamedBy(std::string_view option);
// The source the options choose.
std::unique_ptr<Source> makeSource(const BatchOptions& options);
// A source that reads no EXPR as the command line names it, with the
// options that shape its function: "--pla=x.pla", "--minterms=1,3
// --dont-care-minterms=2", "--random=4 --seed=7 --dont-care-share=20".
std::string sourceWords(const BatchOptions& options);

}  // namespace kmap
