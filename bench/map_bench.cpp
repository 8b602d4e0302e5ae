// Times a whole map in-process on the scripted console: the longest
// expression (319 characters of one-letter terms) on the default 11-variable
// grid, from the start of the map screen to the any-key prompt. Prints the
// median over many runs and the number of keyboard polls per map.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/main_cycle.h"
#include "app/program.h"
#include "map/map_screen.h"
#include "tests/support/longest_expression.h"
#include "tests/support/scripted_console.h"

namespace {

constexpr int RUNS = 201;
// One map; the any-key wait ends it, since the script holds no key.
void runMap(kmap::Program& program, const std::string& expression) {
    kmap::Session& session = program.session;
    session.expression = expression;
    const kmap::MapOutcome outcome = kmap::drawMap(program);
    try {
        kmap::closeMap(session, outcome);
    } catch (const kmap::ScriptEnded&) {
        // the prompt is shown and the wait has begun: the map is done
    }
}

}  // namespace

int main() {
    kmap::ScriptedConsole console;
    static kmap::Program program(console);
    const std::string expression = kmap::test::longestExpression();

    std::vector<double> milliseconds;
    milliseconds.reserve(RUNS);
    std::size_t polls = 0;
    for (int run = 0; run < RUNS; ++run) {
        const std::size_t pollsBefore = console.polls();
        const auto start = std::chrono::steady_clock::now();
        runMap(program, expression);
        const auto end = std::chrono::steady_clock::now();
        polls = console.polls() - pollsBefore;
        milliseconds.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    std::nth_element(milliseconds.begin(), milliseconds.begin() + RUNS / 2, milliseconds.end());
    std::printf("map_bench: %zu-character expression, 11 variables (32 x 64), in-process\n",
                expression.size());
    std::printf("  median %.3f ms from the map screen to the any-key prompt over %d runs (target < 5 ms)\n",
                milliseconds[RUNS / 2], RUNS);
    std::printf("  %zu polls per map\n", polls);
    return 0;
}
