// The drain of the output that waits for the terminal, on fake time: a
// scripted terminal makes room for one more byte at given moments, and the
// drain's waits move the fake clock on to the next of them or to the end of
// the wait, whichever comes first.
#include "terminal/output_drain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace kmap {
namespace {

using namespace std::chrono_literals;
using Ms = std::chrono::milliseconds;
const DrainTime START = DrainTime{} + 100s;

// A terminal whose buffer is full at START: at each of `room` (from START,
// in order) it has read one byte and takes one more. From `failFrom` on a
// write fails.
struct Script {
    std::vector<Ms> room;
    std::size_t bytes = 0;  // waiting at START
    std::optional<Ms> failFrom = std::nullopt;
};

struct ScriptedTerminal {
    explicit ScriptedTerminal(Script script)
        : room(std::move(script.room)), bytes(script.bytes), failFrom(script.failFrom) {}

    std::vector<Ms> room;
    std::size_t bytes;
    std::optional<Ms> failFrom;

    DrainTime now = START;
    std::size_t sent = 0;
    int writes = 0;
    std::vector<Ms> waitEnds;  // the `until` of every wait, from START

    std::size_t roomAt(DrainTime time) const {
        std::size_t count = 0;
        while (count < room.size() && START + room[count] <= time) ++count;
        return count;
    }
    bool send() {
        ++writes;
        if (failFrom && now >= START + *failFrom) return false;
        sent = std::max(sent, std::min(bytes, roomAt(now)));
        return true;
    }
    bool hasPending() const { return sent < bytes; }
    std::size_t taken() const { return sent; }
    void waitForRoom(DrainTime from, DrainTime until) {
        EXPECT_EQ(from, now) << "the drain waits from the time it was just told";
        EXPECT_GT(until, now) << "a wait that has already ended";
        waitEnds.push_back(std::chrono::duration_cast<Ms>(until - START));
        const DrainTime next = sent < room.size() ? START + room[sent] : until;
        now = std::max(now, std::min(next, until));
    }
};

// Room at `first`, then every `step`, `count` times in all.
std::vector<Ms> everyStep(Ms first, Ms step, int count) {
    std::vector<Ms> moments;
    for (int i = 0; i < count; ++i) moments.push_back(first + i * step);
    return moments;
}

struct Drained {
    bool allSent;
    std::size_t sent;
    Ms endedAt;  // from START
    int writes;
};

Drained drain(ScriptedTerminal& terminal, Ms deadline) {
    const bool allSent = drainOutput(
        terminal, [&terminal] { return terminal.now; }, START + deadline);
    return {allSent, terminal.sent, std::chrono::duration_cast<Ms>(terminal.now - START), terminal.writes};
}

TEST(OutputDrain, HowLongASlowOrStalledTerminalIsWaitedFor) {
    struct Case {
        const char* what;
        Script script;
        Ms deadline;
        Drained expected;
    };
    const Case cases[] = {
        {"room for all at once: one write", {{0ms, 0ms, 0ms}, 3}, 1s, {true, 3, 0ms, 1}},
        {"a byte every 10 ms is waited for to the last",
         {everyStep(10ms, 10ms, 10), 10},
         1s,
         {true, 10, 100ms, 11}},
        {"a byte every 19 ms: each byte starts the stall limit afresh",
         {everyStep(19ms, 19ms, 8), 8},
         1s,
         {true, 8, 152ms, 9}},
        {"a byte exactly at the stall limit still counts",
         {everyStep(20ms, 20ms, 3), 3},
         1s,
         {true, 3, 60ms, 4}},
        {"a steady terminal is waited for until the deadline",
         {everyStep(10ms, 10ms, 100), 100},
         55ms,
         {false, 5, 55ms, 7}},
        {"a terminal that takes nothing is given up on after the stall limit",
         {{}, 10},
         1s,
         {false, 0, 20ms, 2}},
        {"one that stops after a byte is given up on the stall limit after that byte",
         {{5ms, 26ms}, 2},
         1s,
         {false, 1, 25ms, 3}},
        {"the deadline comes before the stall limit", {{}, 10}, 5ms, {false, 0, 5ms, 2}},
        {"a deadline already past: one write, no wait", {{0ms}, 3}, 0ms, {false, 1, 0ms, 1}},
        {"a write error ends the drain at once",
         {everyStep(10ms, 10ms, 10), 10, 15ms},
         1s,
         {false, 1, 20ms, 3}},
        {"a write error on the first write", {{0ms, 0ms}, 2, 0ms}, 1s, {false, 0, 0ms, 1}},
    };
    for (const Case& c : cases) {
        ScriptedTerminal terminal(c.script);
        const Drained drained = drain(terminal, c.deadline);
        EXPECT_EQ(drained.allSent, c.expected.allSent) << c.what;
        EXPECT_EQ(drained.sent, c.expected.sent) << c.what;
        EXPECT_EQ(drained.endedAt, c.expected.endedAt) << c.what;
        EXPECT_EQ(drained.writes, c.expected.writes) << c.what;
    }
}

TEST(OutputDrain, EveryWaitEndsByTheStallLimitAfterTheLastByteOrTheDeadline) {
    // Bytes at 5 and 12 ms, then nothing: the waits end 20 ms after the start,
    // after 5 ms and after 12 ms; with the deadline at 30 ms that last wait
    // ends there instead.
    ScriptedTerminal stalls({{5ms, 12ms}, 5});
    drain(stalls, 1s);
    EXPECT_EQ(stalls.waitEnds, (std::vector<Ms>{20ms, 25ms, 32ms}));
    ScriptedTerminal capped({{5ms, 12ms}, 5});
    drain(capped, 30ms);
    EXPECT_EQ(capped.waitEnds, (std::vector<Ms>{20ms, 25ms, 30ms}));
}

TEST(OutputDrain, NothingWaitingIsAllSentWithoutAWait) {
    ScriptedTerminal idle({{}, 0});
    const Drained drained = drain(idle, 0ms);
    EXPECT_TRUE(drained.allSent);
    EXPECT_EQ(drained.writes, 1);
    EXPECT_TRUE(idle.waitEnds.empty());
}

}  // namespace
}  // namespace kmap
