// The first stage of the batch mode: the sources that turn what the command
// line names (an expression, a formula, minterm lists, a PLA file) into the
// functions to answer, each on its map.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "batch/batch_options.h"
#include "batch/map_function.h"

namespace kmap {

// The functions read, or a message saying what is wrong with the input.
struct SourceResult {
    std::vector<MappedFunction> functions;
    std::string error;        // empty when the input was read
    bool readFailed = false;  // the error is a failed read, not a malformed input
    // What was read with a warning ("FILE:LINE: warning: ..."), for standard error.
    std::vector<std::string> warnings = {};
};

// A source of one function per text: the EXPR of the command line, or each
// line of standard input in turn.
class LineSource {
public:
    virtual ~LineSource() = default;
    virtual SourceResult read(std::string_view text) = 0;
};

// The line source of the options: expressions, or formulas with --formula.
std::unique_ptr<LineSource> makeExpressionSource(const BatchOptions& options);
std::unique_ptr<LineSource> makeFormulaSource(const BatchOptions& options);
// --minterms and --dont-care-minterms over the first --grid-size letters.
SourceResult readMinterms(const BatchOptions& options);
// Every output of the PLA file of --pla, each as a function of its own; a
// file that cannot be opened or read is a failed read.
SourceResult readPla(const BatchOptions& options);
// The same from an open stream; messages name it `name`.
SourceResult readPlaStream(std::FILE* stream, const std::string& name, const BatchOptions& options);

}  // namespace kmap
