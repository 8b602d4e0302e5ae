// The table of output formats: for each value of --format, the actions and
// options it goes with, the message when it refuses one, its part of the
// --help line and its writer. The command line, the pipeline and --help all
// read it.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "batch/batch_options.h"
#include "batch/circuit_names.h"
#include "batch/writer.h"

namespace kmap {

struct FormatDescriptor {
    OutputFormat format;
    std::string_view name;                   // the value of --format
    bool print;                              // goes with --print
    bool minimize;                           // goes with --minimize
    bool cover;                              // draws --cover on the map
    bool function;                           // writes the function itself, never a minimal cover
    std::string_view posRefusal;             // why it refuses --pos; "" when it takes it
    bool stream;                             // answers the lines of EXPR -
    bool severalOutputs;                     // writes a source's several functions for one text
    bool steps;                              // writes what --explain, --all and --check add to --minimize
    bool checkedMap;                         // draws the answer of --check on the map of --print --cover
    std::string_view help;                   // what it writes, in the --help line of --format
    std::optional<CircuitLanguage> circuit;  // writes a circuit in this language, named by --name
    std::unique_ptr<Writer> (*make)(const WriterContext& context);
};

// Every format, in the order --help lists them; the first is the default.
std::span<const FormatDescriptor> formatTable();
const FormatDescriptor& formatDescriptor(OutputFormat format);
// The row named `name`, or null.
const FormatDescriptor* formatNamed(std::string_view name);
// The names of the formats that go with --print (or with --minimize), "|" between.
std::string formatNames(BatchAction action);

// The writer of a format.
std::unique_ptr<Writer> makeWriter(OutputFormat format, const WriterContext& context);

}  // namespace kmap
