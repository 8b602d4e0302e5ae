// The batch mode: prints maps or minimal expressions of functions given on
// the command line, read from standard input or from a PLA file, without
// taking over the terminal.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kmap {

// Exit statuses of the batch mode.
inline constexpr int EXIT_BAD_INPUT = 2;      // a bad option or expression
inline constexpr int EXIT_OUTPUT_FAILED = 1;  // standard output could not be written
inline constexpr int EXIT_READ_FAILED = 1;    // the input could not be read
inline constexpr int EXIT_OUT_OF_MEMORY = 1;  // memory ran out

// Runs the batch mode on the arguments after the program name; returns the
// exit status. `version` is the program's, for the files that name it.
int runBatchMode(const std::vector<std::string>& arguments, std::string_view version = "");

// After a write to standard output failed: a one-line reason on standard
// error (from errno: a full disk, a closed descriptor), and EXIT_OUTPUT_FAILED.
int reportOutputFailure();
// Flushes standard output: 0 when everything reached it, else what
// reportOutputFailure returns.
int finishStandardOutput();

}  // namespace kmap
