// kmap: draws the Karnaugh map of a sum-of-products expression on the terminal.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/main_cycle.h"
#include "app/program.h"
#include "console/terminal_console.h"

namespace {

constexpr const char* USAGE = "usage: kmap [--help | --version]\n";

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
        "Needs a UTF-8 terminal of 80 columns by 60 rows for the map (25 for the menu).\n",
        stdout);
}

// Standard output after --help or --version: 0 when everything reached it,
// else 1 with a one-line reason (a full disk, a closed descriptor).
int finishOutput() {
    if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0) return 0;
    const int error = errno;
    std::fprintf(stderr, "kmap: cannot write to standard output: %s\n",
                 error != 0 ? std::strerror(error) : "write error");
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) {
        if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
            printHelp();
            return finishOutput();
        }
        if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
            std::printf("kmap %s\n", KMAP_VERSION);
            return finishOutput();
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
