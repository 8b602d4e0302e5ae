// kmap: draws the Karnaugh map of a sum-of-products expression on the terminal.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/main_cycle.h"
#include "app/program.h"
#include "batch/batch_mode.h"
#include "batch/batch_options.h"
#include "terminal/terminal_console.h"

namespace {

constexpr const char* USAGE =
    "usage: kmap [--help | --version]\n"
    "       kmap --print [--cover [--pos]] [--format=text|svg|tex] [SETTINGS] EXPR\n"
    "       kmap --minimize [--pos] [--time-limit=SECONDS] [--jobs=N] [SETTINGS] EXPR\n";

void printHelp() {
    std::fputs(USAGE, stdout);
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
        "Needs a UTF-8 terminal of 80 columns by 60 rows for the map (25 for the menu).\n"
        "\n"
        "Batch mode, for any standard output (the terminal is not taken over):\n"
        "  --print             print the finished map of EXPR\n"
        "  --cover             with --print: the minimal sum of products drawn on the map,\n"
        "                      each term's tag in its cells and one legend line per term\n"
        "                      (with --pos: the minimal product of sums, on the empty cells)\n"
        "  --format=F          with --print: text (default), svg (an SVG picture) or tex\n"
        "                      (a LaTeX document with a TikZ picture); svg and tex take\n"
        "                      one EXPR, not -\n"
        "  --minimize          print a minimal sum of products of what the map shows\n"
        "  --pos               with --minimize or --cover: a minimal product of sums instead\n"
        "  --time-limit=S      give up proving minimality after S seconds (default 10)\n"
        "  --jobs=N            with EXPR -: answer the lines on N threads (default 1)\n"
        "SETTINGS:\n"
        "  --grid-type=0|1     0: digit labels, 1: letter labels (default 1)\n"
        "  --grid-size=N       0 to 11; 0 sizes the grid to the letters used (default 11)\n"
        "  --fixed=0|1         1: the map shows the first N letters (default 1)\n"
        "  --dont-care=EXPR    cells EXPR covers may be either; drawn as x\n"
        "  --color=WHEN        auto, always or never (default auto: on a terminal,\n"
        "                      unless NO_COLOR is set)\n"
        "EXPR - reads one expression a line from standard input.\n"
        "Exit status: 0 done, 1 output failed, 2 a bad option or expression.\n",
        stdout);
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (kmap::wantsBatchMode(arguments)) return kmap::runBatchMode(arguments);
    if (argc > 1) {
        if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
            printHelp();
            return kmap::finishStandardOutput();
        }
        if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
            std::printf("kmap %s\n", KMAP_VERSION);
            return kmap::finishStandardOutput();
        }
        std::fputs(USAGE, stderr);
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
