// kmap: draws the Karnaugh map of a sum-of-products expression on the terminal.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/main_cycle.h"
#include "app/program.h"
#include "batch/batch_mode.h"
#include "batch/batch_options.h"
#include "batch/help_text.h"
#include "terminal/terminal_console.h"

namespace {

void printHelp() {
    std::fputs(kmap::usageText().c_str(), stdout);
    std::fputs(
        "\n"
        "Draws the Karnaugh map of a sum-of-products Boolean expression over the\n"
        "variables A to K (upper case: the variable, lower case: its complement;\n"
        "letters side by side are ANDed, + separates ORed terms).\n"
        "\n"
        "Keys on the menu: type the expression, Backspace erases, Enter draws the map,\n"
        "1 recalls the last expression, 2 sets the grid type, 3 sets the grid size,\n"
        "Esc quits. While a map is drawn Esc stops it; any key then returns to the menu.\n"
        "\n"
        "Needs a terminal of 80 columns by 60 rows for the map (25 for the menu); box\n"
        "and block glyphs in a UTF-8 locale, an ASCII rendering of them otherwise.\n"
        "\n",
        stdout);
    std::fputs(kmap::batchHelpText().c_str(), stdout);
}

void printVersion() {
    std::printf("kmap %s\n", KMAP_VERSION);
    std::fputs(
        "Copyright (c) 2026 the kmap developers\n"
        "License MIT: this is free software: you are free to change and redistribute it.\n"
        "There is NO WARRANTY, to the extent permitted by law.\n",
        stdout);
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (kmap::wantsHelp(arguments)) {
        printHelp();
        return kmap::finishStandardOutput();
    }
    if (kmap::wantsVersion(arguments)) {
        printVersion();
        return kmap::finishStandardOutput();
    }
    if (kmap::wantsBatchMode(arguments)) return kmap::runBatchMode(arguments, KMAP_VERSION);
    if (argc > 1) {
        // What is wrong first, then the forms the program takes.
        std::fprintf(stderr, "kmap: %s\n", kmap::topLevelError(arguments).c_str());
        std::fputs(kmap::usageText().c_str(), stderr);
        return 2;
    }
    std::string error;
    auto console = kmap::TerminalConsole::open(STDIN_FILENO, STDOUT_FILENO, error);
    if (!console) {
        std::fprintf(stderr, "kmap: %s\n", error.c_str());
        return 1;
    }
    static kmap::Program program(*console);  // lives for the whole run
    kmap::runMainCycle(program);
}
