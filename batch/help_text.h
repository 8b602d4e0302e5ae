// The usage lines and the batch mode's part of --help, made from the tables
// of options, sources and formats.
#pragma once

#include <string>

namespace kmap {

// "usage: kmap ...": the lines of the program's forms.
std::string usageText();
// The batch mode's options, sources and settings, each with its help, and
// the exit statuses.
std::string batchHelpText();

}  // namespace kmap
