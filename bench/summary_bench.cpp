// One table, measured in one run, of what the program costs a user's
// terminal and processor, beside a stock curses optimiser drawing the same
// screens and the lower bound of bench/support/lower_bound.h:
//  - terminal bytes for the start-up menu, the default 11-variable map painted
//    by a one-literal term, the update from that map to the next term's
//    painting, and a poll where nothing changed;
//  - what the console costs idle, on a slow terminal and on a stalled one
//    (bench/support/console_costs.h);
//  - the median time from a key written into the terminal to its echo;
//  - the longest expression on the 11-variable grid from Enter to the any-key
//    prompt, in a pseudo-terminal and in-process.
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/main_cycle.h"
#include "app/program.h"
#include "bench/support/bench_table.h"
#include "bench/support/console_costs.h"
#include "bench/support/curses_reference.h"
#include "bench/support/lower_bound.h"
#include "bench/support/program_pty.h"
#include "bench/support/program_screens.h"
#include "map/map_screen.h"
#include "menu/menu.h"
#include "terminal/renderer.h"
#include "tests/support/longest_expression.h"
#include "tests/support/scripted_console.h"

namespace {

using namespace kmap;
using bench::Clock;
using bench::mapScreen;
using bench::number;
using bench::Row;

// The two map counts are odd, so their median is a measured run with equally many on either side.
constexpr int LATENCY_SAMPLES = 200;
constexpr int PTY_MAP_RUNS = 21;
constexpr int IN_PROCESS_MAP_RUNS = 201;
// Texts whose arrival in the program's output marks the any-key prompt and the menu. The
// pseudo-terminal runs wait for them before typing on, so they must match what the program prints.
constexpr std::string_view PROMPT = "PRESS <";
constexpr std::string_view MENU_READY = "ENTER EXPRESSION";

// Takes a copy because nth_element reorders it. The values must not be empty, which callers whose
// sampling can stop early check first. With an even count it returns the upper of the two middle
// values: for 200 samples, the one at index 100.
double median(std::vector<double> values) {
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

struct Screens {
    Screen menu, oneLiteral, firstTerm, secondTerm;
};

Screens buildScreens() {
    Screens screens;
    ScriptedConsole console;
    Session session(console);
    showMenu(console, session.settings, session.lastExpression);
    screens.menu = console.screen();
    screens.oneLiteral = mapScreen("a", true);
    // "a + B": Escape at the first poll of B's counting leaves a's painting
    // and B announced; without it B is painted too.
    const int firstTermPolls = 64 + 32 * 64;
    // The empty polls are queued before Escape, so the key is seen only after 64 + 32 * 64 = 2112
    // of them. The count is tied to how often the program polls while it draws: a change there
    // would stop the drawing at another point.
    screens.firstTerm = mapScreen("a + B", false, [&](ScriptedConsole& c) {
        c.addEmptyPolls(firstTermPolls);
        c.addKeys({std::string(1, KEY_ESCAPE)});
    });
    screens.secondTerm = mapScreen("a + B", false);
    return screens;
}

void byteRow(std::vector<Row>& rows, const char* measure, std::size_t ours, std::size_t theirs,
             std::size_t bound, double limit) {
    // A bound of zero gives a ratio of 0, which passes any limit and leaves the verdict to the
    // comparison with curses. Otherwise both tests count: 1050 bytes against a bound of 1000 is
    // 1.050x and meets a limit of 1.1, but only if curses sent more than 1050.
    const double ratio = bound == 0 ? 0 : static_cast<double>(ours) / static_cast<double>(bound);
    const bool ok = ours < theirs && ratio <= limit;
    rows.push_back({measure, number(ours), number(theirs), number(bound), number(ratio, "%.3fx"),
                    "< curses, <= " + number(limit, "%.1fx") + " bound", ok ? "met" : "MISSED"});
}

void measureBytes(std::vector<Row>& rows) {
    const Screens s = buildScreens();
    Renderer menuRenderer;
    bench::Pen pen;
    bench::CursesReference menuCurses(MENU_ROWS);
    const std::size_t menuBytes = menuRenderer.frame(s.menu, View{.rows = MENU_ROWS}).size();
    byteRow(rows, "start-up menu, bytes", menuBytes, menuCurses.paint(s.menu),
            bench::lowerBound(s.menu, s.menu, true, pen).total(), 1.1);

    const View map{.rows = MAP_ROWS};
    // A new renderer and a new curses reference, so that neither can save bytes by building on the
    // menu painted before.
    Renderer fullRenderer;
    bench::CursesReference fullCurses(MAP_ROWS);
    byteRow(rows, "11-variable map of one literal, bytes", fullRenderer.frame(s.oneLiteral, map).size(),
            fullCurses.paint(s.oneLiteral), bench::lowerBound(s.oneLiteral, s.oneLiteral, true, pen).total(),
            1.1);

    Renderer updateRenderer;
    bench::CursesReference updateCurses(MAP_ROWS);
    // The results of these two calls are dropped. They bring both sides to the first term's
    // painting, so that the row below counts only the step to the second.
    updateRenderer.frame(s.firstTerm, map);
    updateCurses.paint(s.firstTerm);
    // Called for the pen it leaves behind: the bound of the update has to start from the state in
    // which painting the first term ends.
    bench::lowerBound(s.firstTerm, s.firstTerm, true, pen);
    // The three figures come from separate renderer, curses and pen objects, so the unspecified
    // order in which arguments are evaluated can't alter them.
    byteRow(rows, "update to the next term's painting, bytes", updateRenderer.frame(s.secondTerm, map).size(),
            updateCurses.paint(s.secondTerm),
            bench::lowerBound(s.firstTerm, s.secondTerm, false, pen).total(), 1.5);

    // A terminal without back-colour erase (GNU screen's default): every cell is written.
    const auto withoutErase = [&](const char* measure, const Screen& screen, const View& view) {
        Renderer renderer;
        // Both settings have to be in place before the frame is made, since they decide how its
        // bytes are chosen.
        renderer.setBackColourErase(false);
        renderer.setTerminalSize(view.rows, SCREEN_COLUMNS);
        const std::size_t bytes = renderer.frame(screen, view).size();
        // A pen of its own, so the bound doesn't depend on which screens were measured earlier.
        bench::Pen start;
        const std::size_t bound = bench::lowerBound(screen, screen, true, start, false).total();
        const double ratio = static_cast<double>(bytes) / static_cast<double>(bound);
        rows.push_back({measure, number(bytes), "-", number(bound), number(ratio, "%.3fx"), "<= 1.1x bound",
                        ratio <= 1.1 ? "met" : "MISSED"});
    };

    // Must follow the update row: both sides last painted the second term, and this repeats it.
    // The target is exactly zero bytes, so there is no ratio to give, and the curses figure is
    // shown without affecting the verdict.
    const std::size_t unchanged = updateRenderer.frame(s.secondTerm, map).size();
    const std::size_t cursesUnchanged = updateCurses.paint(s.secondTerm);
    rows.push_back({"poll where nothing changed, bytes", number(unchanged), number(cursesUnchanged), "0", "-",
                    "0", unchanged == 0 ? "met" : "MISSED"});
    withoutErase("start-up menu, no back-colour erase, bytes", s.menu, View{.rows = MENU_ROWS});
    withoutErase("11-variable map of one literal, no back-colour erase, bytes", s.oneLiteral, map);
}

void measureLatency(std::vector<Row>& rows) {
    bench::ProgramPty program(60, 80);
    program.readUntil(MENU_READY);
    // Takes in the rest of the start-up output, so that it isn't waiting in front of the first
    // echo.
    program.drain(std::chrono::milliseconds(200));
    std::vector<double> samples;
    const char letters[] = "ABCDEF";  // no escape sequence the program sends ends with these
    for (int i = 0; i < LATENCY_SAMPLES; ++i) {
        const char key[] = {letters[i % 6], '\0'};
        const Clock::time_point start = Clock::now();
        program.send(key);
        // If the echo doesn't come, sampling stops with what it has, and the row's label gives the
        // number of samples really taken.
        if (!program.readUntil(key)) break;
        samples.push_back(bench::milliseconds(Clock::now() - start));
        program.send("\x7f");  // Backspace keeps the expression short
        // Reads the output that Backspace causes, outside the timed part, so the next key starts
        // with little or nothing left to read.
        program.drain(std::chrono::milliseconds(5));
    }
    program.quit();
    // Without samples the huge value makes the row a miss and keeps median from being called on an
    // empty vector.
    const double ms = samples.empty() ? 1e9 : median(samples);
    rows.push_back({"key to echo, median of " + std::to_string(samples.size()), number(ms, "%.3f ms"), "-",
                    "-", "-", "< 2 ms", ms < 2 ? "met" : "MISSED"});
}

void measureLongestMap(std::vector<Row>& rows) {
    const std::string expression = test::longestExpression();
    bench::ProgramPty program(60, 80);
    program.readUntil(MENU_READY);
    program.send(expression);
    // The echo of the typed expression has to be read before the first run, or its bytes would
    // count as part of the map.
    program.drain(std::chrono::milliseconds(500));
    std::vector<double> samples;
    std::vector<double> bytes;
    for (int run = 0; run < PTY_MAP_RUNS; ++run) {
        const std::size_t bytesBefore = program.bytesRead();
        const Clock::time_point start = Clock::now();
        program.send("\r");
        if (!program.readUntil(PROMPT)) break;
        // The time is taken as soon as the prompt's text arrives, before the drain below, whose 20
        // ms would otherwise be added to each sample. The byte count is taken after it, because it
        // needs the whole frame.
        samples.push_back(bench::milliseconds(Clock::now() - start));
        program.drain(std::chrono::milliseconds(20));  // the rest of the prompt's frame
        bytes.push_back(static_cast<double>(program.bytesRead() - bytesBefore));
        // Answers the any-key prompt. The menu has to be back before the next key is sent, or that
        // key could reach the wrong screen.
        program.send("x");
        program.readUntil(MENU_READY);
        program.send("1");  // recall the expression just drawn
        program.drain(std::chrono::milliseconds(50));
    }
    program.quit();
    const double pty = samples.empty() ? 1e9 : median(samples);
    rows.push_back({"longest map, Enter to prompt, pseudo-terminal", number(pty, "%.2f ms"), "-", "-", "-",
                    "< 20 ms", pty < 20 ? "met" : "MISSED"});
    // Every byte from Enter to the prompt, against the bound of painting the
    // final screen once.
    bench::Pen pen;
    const std::size_t bound = bench::lowerBound(Screen{}, mapScreen(expression, true), true, pen).total();
    // As with the time, no samples means a huge value and so a missed target.
    const double sent = bytes.empty() ? 1e9 : median(bytes);
    const double ratio = sent / static_cast<double>(bound);
    rows.push_back({"longest map, terminal bytes Enter to prompt", number(sent), "-", number(bound),
                    number(ratio, "%.3fx"), "<= 1.5x bound", ratio <= 1.5 ? "met" : "MISSED"});

    ScriptedConsole console;
    static Program inProcess(console);
    std::vector<double> times;
    for (int run = 0; run < IN_PROCESS_MAP_RUNS; ++run) {
        Session& session = inProcess.session;
        // Set again for each run, before the clock starts, so that every run draws the same
        // expression and the assignment isn't timed.
        session.expression = expression;
        const Clock::time_point start = Clock::now();
        const MapOutcome outcome = drawMap(inProcess);
        // The console was given no keys, so the wait at the prompt ends in ScriptEnded. Here that
        // is the normal end of a run, and the clock is read right after it.
        try {
            closeMap(session, outcome);
        } catch (const ScriptEnded&) {
        }
        times.push_back(bench::milliseconds(Clock::now() - start));
    }
    const double ms = median(times);
    rows.push_back({"longest map, Enter to prompt, in-process", number(ms, "%.2f ms"), "-", "-", "-",
                    "< 5 ms", ms < 5 ? "met" : "MISSED"});
}

std::string machine() {
    utsname name{};
    uname(&name);
    std::string cpu = "unknown processor";
    std::ifstream info("/proc/cpuinfo");
    for (std::string line; std::getline(info, line);) {
        // True only when the line starts with "model name". The first match is enough, as the file
        // repeats it for each processor. If the file can't be opened or has no such line, the text
        // set above stays.
        if (line.rfind("model name", 0) == 0) {
            // Skips the colon and the space after it.
            cpu = line.substr(line.find(':') + 2);
            break;
        }
    }
    return cpu + ", " + std::to_string(sysconf(_SC_NPROCESSORS_ONLN)) + " cores, " + name.sysname + " " +
           name.release;
}

}  // namespace

int main() {
    std::vector<Row> rows;
    try {
        // Comes first, so a failure in the byte counts ends the run before the much longer timed
        // measurements begin.
        measureBytes(rows);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "summary_bench: byte counts: %s\n", error.what());
        return 1;
    }
    // Joins all its threads before it returns, so none of its parallel runs compete for the
    // processor while the latency and map times below are taken. The order of these calls is also
    // the order of the rows in the table.
    bench::measureConsoleCosts(rows);
    measureLatency(rows);
    measureLongestMap(rows);

    std::printf("kmap benchmarks on %s\n\n", machine().c_str());
    std::printf("| measure | kmap | ncurses | lower bound | kmap / bound | target | |\n");
    std::printf("|---|---|---|---|---|---|---|\n");
    bool allMet = true;
    for (const Row& row : rows) {
        std::printf("| %s | %s | %s | %s | %s | %s | %s |\n", row.measure.c_str(), row.program.c_str(),
                    row.curses.c_str(), row.bound.c_str(), row.ratio.c_str(), row.target.c_str(),
                    row.verdict.c_str());
        // Only the exact text "met" counts, so a verdict with any addition makes the summary line
        // report a miss.
        allMet = allMet && row.verdict == "met";
    }
    std::printf("\n%s\n", allMet ? "all targets met" : "some targets missed");
    // Missed targets are reported in the text alone, and the exit status stays 0. A script that
    // needs to know must read the last line.
    return 0;
}
