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
    "usage: kmap [-h | --help | --version]\n"
    "       kmap --print [--cover [--pos]] [--format=text|json|svg|tex] [SETTINGS] SOURCE\n"
    "       kmap --minimize [--pos] [--time-limit=SECONDS] [--jobs=N] [--format=text|json|pla]\n"
    "                  [SETTINGS] SOURCE\n";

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
        "Needs a terminal of 80 columns by 60 rows for the map (25 for the menu); box\n"
        "and block glyphs in a UTF-8 locale, an ASCII rendering of them otherwise.\n"
        "\n"
        "Batch mode, for any standard output (the terminal is not taken over):\n"
        "  --print             print the finished map\n"
        "  --cover             with --print: the minimal sum of products drawn on the map,\n"
        "                      each term's tag in its cells and one legend line per term\n"
        "                      (with --pos: the minimal product of sums, on the empty cells)\n"
        "  --minimize          print a minimal sum of products of what the map shows\n"
        "  --pos               with --minimize or --cover: a minimal product of sums instead\n"
        "  --time-limit=S      give up proving minimality after S seconds, a plain\n"
        "                      decimal number above 0 and at most 1000000 (default 10)\n"
        "  --format=F          text (default), json (one object a line), with --minimize\n"
        "                      pla, with --print svg (an SVG picture) or tex (a LaTeX\n"
        "                      document with a TikZ picture); svg and tex take one EXPR\n"
        "  --jobs=N            with EXPR -: answer the lines on N threads (default 1)\n"
        "SOURCE, one of:\n"
        "  EXPR                an expression; 0 and 1 stand for no cell and every cell;\n"
        "                      a term whose letters are all outside the map is dropped\n"
        "  --formula EXPR      EXPR is a formula: ! ~ or postfix ' for NOT, AND side by\n"
        "                      side or * . &, ^ XOR, + | OR, parentheses, 0 and 1\n"
        "  --minterms=LIST     the minterms LIST names, as 1,3,7-11, over the first\n"
        "                      --grid-size letters, A the most significant bit\n"
        "  --pla=FILE          every output of a PLA file (- for standard input)\n"
        "  EXPR - reads one expression (or formula) a line from standard input.\n"
        "SETTINGS:\n"
        "  --grid-type=0|1     0: digit labels, 1: letter labels (default 1)\n"
        "  --grid-size=N       0 to 11; 0 sizes the grid to the letters used (default 11)\n"
        "  --fixed=0|1         1: the map shows the first N letters (default 1); 0: the\n"
        "                      letters EXPR uses, on a grid of N variables or more\n"
        "  --dont-care=EXPR    cells EXPR covers may be either; drawn as x; repeated\n"
        "                      ones are ORed (a formula with --formula)\n"
        "  --dont-care-minterms=LIST  the don't-care minterms, with --minterms\n"
        "  --color=WHEN        auto, always or never (default auto: on a terminal,\n"
        "                      unless NO_COLOR is set)\n"
        "-- ends the options.\n"
        "Exit status: 0 done, 1 input or output failed, 2 a bad option or input.\n",
        stdout);
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (kmap::wantsHelp(arguments)) {
        printHelp();
        return kmap::finishStandardOutput();
    }
    if (kmap::wantsBatchMode(arguments)) return kmap::runBatchMode(arguments);
    if (argc > 1) {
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
