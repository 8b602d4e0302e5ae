#include "bench/support/console_costs.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "bench/support/lower_bound.h"
#include "bench/support/program_pty.h"
#include "bench/support/program_screens.h"
#include "tests/support/longest_expression.h"

namespace kmap::bench {

namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

constexpr auto IDLE = seconds(20);
constexpr auto IDLE_BYTES = seconds(10);  // the first part of the editor's idle time, for its bytes
constexpr auto SETTLE = milliseconds(200);
// The spinner: a frame every 80 waits of 1 ms, ten frames.
constexpr int SPINNER_POLLS = 80;
constexpr int SPINNER_FRAMES = 10;
constexpr double SPINNER_CHANGES_PER_SECOND = 1000.0 / SPINNER_POLLS;
constexpr int KEY_SAMPLES = 21;
constexpr std::size_t PASTE_BYTES = std::size_t{8} << 20;
constexpr int SLOW_READER = 960;  // bytes a second
constexpr int REPAINTS = 60;      // Ctrl-L repaints that overfill a terminal that reads nothing
// Enough of them that the program holds output the terminal has not taken
// for all of the stalled idle time.
constexpr int STALL_REPAINTS = 300;
constexpr std::string_view PROMPT = "PRESS <";
constexpr std::string_view MENU_READY = "ENTER EXPRESSION";
constexpr std::string_view QUESTION = "ENTER GRID TYPE";

using Steps = std::function<void(ProgramPty&)>;

double median(std::vector<double> values) {
    if (values.empty()) return 1e9;
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

struct Idle {
    double wakeUpsPerSecond = 0;
    double cpuShare = 0;    // percent of a core
    std::size_t bytes = 0;  // sent in the first IDLE_BYTES
};

// Lets `duration` pass, reading the output as a terminal does, or not at
// all as a terminal that has stopped reading.
void idleFor(ProgramPty& program, std::chrono::milliseconds duration, bool reading) {
    if (reading) {
        program.drain(duration);
    } else {
        std::this_thread::sleep_for(duration);
    }
}

// A run that idles for IDLE between `before` and `after`. Its CPU is that
// of the run less that of a run without the idle time, so that start-up and
// quitting cancel out; the wake-ups are counted over the idle time itself
// where the system tells them, else the same way as the CPU. Without
// `reading` the terminal reads nothing from the end of `before` on.
Idle measureIdle(const Steps& before, const Steps& after, bool reading = true) {
    long wakeUps[2];
    double cpu[2];
    long idleWakeUps = -1;
    Idle idle;
    for (int run = 0; run < 2; ++run) {
        ProgramPty program(60, 80);
        program.readUntil(MENU_READY);
        before(program);
        idleFor(program, SETTLE, reading);
        if (run == 1) {
            const long wakeUpsBefore = program.wakeUpsSoFar();
            const std::size_t start = program.bytesRead();
            idleFor(program, IDLE_BYTES, reading);
            idle.bytes = program.bytesRead() - start;
            idleFor(program, IDLE - IDLE_BYTES, reading);
            if (wakeUpsBefore >= 0) idleWakeUps = program.wakeUpsSoFar() - wakeUpsBefore;
        }
        after(program);
        program.quit();
        wakeUps[run] = program.wakeUps();
        cpu[run] = program.cpuSeconds();
    }
    if (idleWakeUps < 0) idleWakeUps = std::max(0L, wakeUps[1] - wakeUps[0]);
    const double idleSeconds = std::chrono::duration<double>(IDLE).count();
    idle.wakeUpsPerSecond = static_cast<double>(idleWakeUps) / idleSeconds;
    idle.cpuShare = 100.0 * std::max(0.0, cpu[1] - cpu[0]) / idleSeconds;
    return idle;
}

void idleRows(std::vector<Row>& rows, const std::string& where, const Idle& idle, double wakeLimit,
              double cpuLimit) {
    const bool noWakeUps = wakeLimit == 0;
    // At most one wake-up in the whole run is counted as none: a stray signal of the system.
    const double allowed = noWakeUps ? 1.0 / std::chrono::duration<double>(IDLE).count() : wakeLimit;
    rows.push_back({"wake-ups a second, " + where + ", 20 s", number(idle.wakeUpsPerSecond, "%.2f"), "-",
                    noWakeUps ? "0" : number(SPINNER_CHANGES_PER_SECOND, "%.1f"),
                    noWakeUps ? "-" : number(idle.wakeUpsPerSecond / SPINNER_CHANGES_PER_SECOND, "%.3fx"),
                    "<= " + number(wakeLimit, "%g") + "/s", verdict(idle.wakeUpsPerSecond <= allowed)});
    rows.push_back({"CPU, " + where + ", 20 s", number(idle.cpuShare, "%.3f%%"), "-", "-", "-",
                    "<= " + number(cpuLimit, "%.2f") + "% of a core", verdict(idle.cpuShare <= cpuLimit)});
}

// The bound of the spinner's changes over `duration` of idle editor: one
// cycle of its frames, bound frame to frame (after one change that brings
// the cursor to the spinner's row), scaled to the changes due.
std::size_t idleEditorBound(std::chrono::duration<double> duration) {
    const auto atFrame = [](int frame) {
        return editorScreen("", frame * SPINNER_POLLS + SPINNER_POLLS / 2);
    };
    Pen pen;
    Screen previous = atFrame(1);
    lowerBound(previous, previous, true, pen);
    const Screen second = atFrame(2);
    lowerBound(previous, second, false, pen);
    previous = second;
    std::size_t cycle = 0;
    for (int frame = 3; frame <= SPINNER_FRAMES + 2; ++frame) {
        const Screen next = atFrame(frame);
        cycle += lowerBound(previous, next, false, pen).total();
        previous = next;
    }
    const double changes = duration.count() * SPINNER_CHANGES_PER_SECOND;
    return static_cast<std::size_t>(static_cast<double>(cycle) * changes / SPINNER_FRAMES);
}

void byteRow(std::vector<Row>& rows, const std::string& measure, double sent, std::size_t bound,
             double limit) {
    const double ratio = sent / static_cast<double>(bound);
    rows.push_back({measure, number(sent), "-", number(static_cast<double>(bound)), number(ratio, "%.3fx"),
                    "<= " + number(limit, "%.1fx") + " bound", verdict(ratio <= limit)});
}

// The bytes from a typed key to its echo, against the bound of the change.
void measureTypedKey(std::vector<Row>& rows) {
    ProgramPty program(60, 80);
    program.readUntil(MENU_READY);
    program.drain(SETTLE);
    std::vector<double> samples;
    const char letters[] = "ABCDEF";  // no escape sequence the program sends ends with these
    for (int i = 0; i < KEY_SAMPLES; ++i) {
        const char key[] = {letters[i % 6], '\0'};
        const std::size_t before = program.bytesRead();
        program.send(key);
        if (!program.readUntil(key)) break;
        program.drain(milliseconds(5));  // the rest of the frame
        samples.push_back(static_cast<double>(program.bytesRead() - before));
        program.send("\x7f");  // Backspace
        program.drain(milliseconds(100));
    }
    program.quit();
    // The key lands at any phase of the spinner: the median bound over its frames.
    std::vector<double> bounds;
    for (int frame = 1; frame <= SPINNER_FRAMES; ++frame) {
        const std::size_t polls = frame * SPINNER_POLLS + SPINNER_POLLS / 2;
        // The terminal as the spinner's last change left it: pen and cursor row.
        Pen pen;
        const Screen earlier = editorScreen("", polls - SPINNER_POLLS);
        lowerBound(earlier, earlier, true, pen);
        const Screen before = editorScreen("", polls);
        lowerBound(earlier, before, false, pen);
        bounds.push_back(
            static_cast<double>(lowerBound(before, editorScreen("A", polls), false, pen).total()));
    }
    const auto bound = static_cast<std::size_t>(median(bounds));
    byteRow(rows, "typed key, terminal bytes, median of " + std::to_string(samples.size()), median(samples),
            bound, 1.2);
}

// Escape typed after a paste of PASTE_BYTES: how long it takes to act, and
// the memory the paste cost.
void measurePaste(std::vector<Row>& rows) {
    ProgramPty program(60, 80);
    program.readUntil(MENU_READY);
    program.drain(SETTLE);
    std::string paste = "\x1b[200~";
    while (paste.size() < PASTE_BYTES) paste += "Ab+cD ";
    paste += "\x1b[201~";
    program.send(paste);  // returns once the program has read nearly all of it
    const double delay = program.quitReading(seconds(30));
    rows.push_back({"Escape after an 8 MB paste, delay", number(delay, "%.1f ms"), "-", "-", "-", "< 100 ms",
                    verdict(delay >= 0 && delay < 100)});
    const double megabytes = static_cast<double>(program.peakResidentKib()) / 1024;
    rows.push_back({"8 MB paste, peak resident memory", number(megabytes, "%.1f MB"), "-", "-", "-", "< 8 MB",
                    verdict(megabytes < 8)});
}

// Ctrl-L repaints, a full frame each, that the terminal reads nothing of.
void overfill(ProgramPty& program, int repaints) {
    for (int i = 0; i < repaints; ++i) {
        program.send("\x0c");
        std::this_thread::sleep_for(milliseconds(5));
    }
}

// Escape while the terminal reads nothing and holds more unread output than it can.
void measureStalledExit(std::vector<Row>& rows) {
    ProgramPty program(60, 80);
    program.readUntil(MENU_READY);
    program.drain(SETTLE);
    overfill(program, REPAINTS);
    const double exit = program.quitUnread(seconds(5));
    const bool restored = program.modesRestored();
    rows.push_back(
        {"Escape while the terminal reads nothing, time to exit", number(exit, "%.1f ms"), "-", "-", "-",
         "< 100 ms, modes restored",
         verdict(exit >= 0 && exit < 100 && restored) + (restored ? "" : " (modes not restored)")});
}

struct SlowMap {
    double bytes = 0;
    double seconds = 0;
};

// The longest map on a terminal that reads SLOW_READER bytes a second.
SlowMap measureSlowMap() {
    const std::string expression = test::longestExpression();
    ProgramPty program(60, 80);
    program.readUntil(MENU_READY);
    program.send(expression);
    program.drain(milliseconds(500));
    const std::size_t before = program.bytesRead();
    const Clock::time_point start = Clock::now();
    program.send("\r");
    SlowMap result;
    if (program.readSlowlyUntil(PROMPT, SLOW_READER, seconds(120))) {
        result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
        program.drain(milliseconds(100));  // the rest of the prompt's frame
        result.bytes = static_cast<double>(program.bytesRead() - before);
    }
    program.send("x");
    program.readUntil(MENU_READY);
    program.quit();
    return result;
}

void slowMapRows(std::vector<Row>& rows, const SlowMap& map) {
    Pen pen;
    const std::size_t bound =
        lowerBound(Screen{}, mapScreen(test::longestExpression(), true), true, pen).total();
    byteRow(rows, "longest map at 960 B/s, terminal bytes Enter to prompt", map.bytes, bound, 1.1);
    const double boundSeconds = static_cast<double>(bound) / SLOW_READER;
    const double ratio = map.seconds / boundSeconds;
    rows.push_back({"longest map at 960 B/s, Enter to prompt", number(map.seconds, "%.2f s"), "-",
                    number(boundSeconds, "%.2f s"), number(ratio, "%.3fx"), "<= 1.1x bound's time",
                    verdict(map.seconds > 0 && ratio <= 1.1)});
}

}  // namespace

void measureConsoleCosts(std::vector<Row>& rows) {
    const Steps nothing = [](ProgramPty&) {};
    Idle editor, prompt, question, stalled;
    SlowMap slowMap;
    std::vector<std::thread> runs;
    runs.emplace_back([&] { editor = measureIdle(nothing, nothing); });
    runs.emplace_back([&] {
        prompt = measureIdle(
            [](ProgramPty& p) {
                p.send("a\r");
                p.readUntil(PROMPT);
            },
            [](ProgramPty& p) {
                p.send("x");
                p.readUntil(MENU_READY);
            });
    });
    runs.emplace_back([&] {
        question = measureIdle(
            [](ProgramPty& p) {
                p.send("2");
                p.readUntil(QUESTION);
            },
            [](ProgramPty& p) {
                p.send("1\r");
                p.readUntil(MENU_READY);
            });
    });
    runs.emplace_back(
        [&] { stalled = measureIdle([](ProgramPty& p) { overfill(p, STALL_REPAINTS); }, nothing, false); });
    runs.emplace_back([&] { slowMap = measureSlowMap(); });
    for (std::thread& run : runs) run.join();

    idleRows(rows, "editor", editor, 13, 0.1);
    idleRows(rows, "any-key prompt", prompt, 0, 0.01);
    idleRows(rows, "settings question", question, 0, 0.01);
    idleRows(rows, "stalled terminal", stalled, 12.5, 0.1);
    measureTypedKey(rows);
    byteRow(rows, "10 s of idle editor, terminal bytes", static_cast<double>(editor.bytes),
            idleEditorBound(IDLE_BYTES), 1.2);
    measurePaste(rows);
    measureStalledExit(rows);
    slowMapRows(rows, slowMap);
}

}  // namespace kmap::bench
