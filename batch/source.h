// The first stage of the batch mode: a source turns one text (the EXPR of
// the command line, one line of standard input, a minterm list, the name of
// a PLA file) into the functions to answer, each on its map. Every source
// has a row in the table of sources (source_table.h).
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "batch/batch_options.h"
#include "batch/map_function.h"

namespace kmap {

// The group read, or a message saying what is wrong with the input.
struct SourceResult {
    FunctionGroup group;
    std::string error;        // empty when the input was read
    bool readFailed = false;  // the error is a failed read, not a malformed input
    // What was read with a warning ("FILE:LINE: warning: ..."), for standard error.
    std::vector<std::string> warnings = {};
};

// One interface for every source. A source is made once for a run (or once
// a thread of the stream) and may keep what it worked out for the next text.
class Source {
public:
    virtual ~Source() = default;
    // The group of one text: what the source's row says it reads.
    virtual SourceResult read(std::string_view text) = 0;
};

// A PLA file from an open stream; messages name it `name`.
SourceResult readPlaStream(std::FILE* stream, const std::string& name, const BatchOptions& options);

}  // namespace kmap
