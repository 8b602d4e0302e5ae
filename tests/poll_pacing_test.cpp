// The terminal console's pacing on fake time: which polls look at the clock,
// when input is read and frames go out, and when a wait sleeps and until when.
#include "terminal/poll_pacing.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <vector>

namespace kmap {
namespace {

using Time = PollPacing::Time;
using WaitStep = PollPacing::WaitStep;
using namespace std::chrono_literals;
constexpr Time START = 10s;
constexpr PollPacing::Outlook NOTHING_TO_SHOW{false, false};
constexpr PollPacing::Outlook CHANGE_TO_SHOW{true, false};
// The terminal has stopped reading: the last frame is not all taken.
constexpr PollPacing::Outlook STALLED{true, true};

// Which of `count` polls look at the clock.
std::vector<int> clockPolls(PollPacing& pacing, int count, bool decoderDue = false) {
    std::vector<int> looked;
    for (int poll = 1; poll <= count; ++poll) {
        if (pacing.poll(decoderDue)) looked.push_back(poll);
    }
    return looked;
}

TEST(PollPacing, PollsLookAtTheClockFirstThenEverySixteenth) {
    PollPacing pacing;
    EXPECT_EQ(clockPolls(pacing, 48), (std::vector<int>{1, 16, 32, 48}));
}

TEST(PollPacing, PollsLookAtTheClockEveryTimeWhileTheDecoderIsDue) {
    PollPacing pacing;
    EXPECT_EQ(clockPolls(pacing, 5, true), (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST(PollPacing, ReadAndFlushIntervals) {
    struct Case {
        Time since;
        bool readDue;
        bool flushDue;
    };
    const Case cases[] = {
        {0us, false, false},    {499us, false, false}, {500us, true, false},
        {15999us, true, false}, {16000us, true, true}, {1s, true, true},
    };
    for (const Case& c : cases) {
        PollPacing pacing;
        pacing.inputRead(START);
        pacing.flushed(START);
        EXPECT_EQ(pacing.readDue(START + c.since), c.readDue) << c.since.count() << " us";
        EXPECT_EQ(pacing.flushDue(START + c.since), c.flushDue) << c.since.count() << " us";
    }
}

TEST(PollPacing, AWaitAfterAKeyShowsItAndThenTheNextPollLooksAtTheClock) {
    PollPacing pacing;
    clockPolls(pacing, 1);  // the first poll's look is used up
    pacing.keyReturned();
    EXPECT_EQ(pacing.wait(NOTHING_TO_SHOW), WaitStep::ShowKey);
    EXPECT_TRUE(pacing.poll(false));
    EXPECT_EQ(pacing.wait(NOTHING_TO_SHOW), WaitStep::Done) << "the key is shown once";
    EXPECT_FALSE(pacing.poll(false)) << "a wait that had nothing to do does not make the next poll look";
}

TEST(PollPacing, WaitsWithNothingToShowSkipTheClockUntilTheDriftLimit) {
    PollPacing pacing;
    pacing.keyShown(START);
    ASSERT_EQ(pacing.wait(CHANGE_TO_SHOW), WaitStep::ReadClock);
    ASSERT_EQ(pacing.sleepAfter(START, NOTHING_TO_SHOW), std::nullopt) << "program time 1 ms ahead";
    // Program time now stands at START + 1 ms, and each wait adds 1 ms: the
    // clock is not read again until it runs more than 100 ms ahead of START.
    int skipped = 0;
    while (pacing.wait(NOTHING_TO_SHOW) == WaitStep::Done) ++skipped;
    EXPECT_EQ(skipped, 99);
    EXPECT_EQ(pacing.sleepAfter(START, NOTHING_TO_SHOW), START + 101ms) << "more than 100 ms ahead: sleep";
}

TEST(PollPacing, WhereTheWaitsSleep) {
    struct Case {
        const char* what;
        PollPacing::Outlook outlook;
        Time clock;  // the clock when the wait reads it, after one wait at START
        std::optional<Time> until;
    };
    const Case cases[] = {
        {"a change, the clock caught up: sleep one wait", CHANGE_TO_SHOW, START, START + 1ms},
        {"a change, the clock ahead: one wait from the clock", CHANGE_TO_SHOW, START + 50ms, START + 51ms},
        {"nothing to show: no sleep", NOTHING_TO_SHOW, START, std::nullopt},
        {"a change the stalled terminal cannot show: the stall wait", STALLED, START, START + 1s},
    };
    for (const Case& c : cases) {
        PollPacing pacing;
        pacing.keyShown(START - 1ms);  // program time at START - 1 ms; the wait adds 1 ms
        ASSERT_EQ(pacing.wait(c.outlook), WaitStep::ReadClock) << c.what;
        EXPECT_EQ(pacing.sleepAfter(c.clock, c.outlook), c.until) << c.what;
    }
}

TEST(PollPacing, TheEditorsSpinnerWakesOncePerFrame) {
    // A spinner frame lasts 80 waits and changes the screen once; between
    // changes the waits are free, at a change the wait sleeps until program
    // time, which the clock follows. 80 ms a frame: 12.5 sleeps a second.
    PollPacing pacing;
    Time clock = START;
    pacing.keyShown(clock);
    int sleeps = 0;
    for (int wait = 1; wait <= 1000; ++wait) {
        const PollPacing::Outlook outlook{wait % 80 == 0, false};
        const WaitStep step = pacing.wait(outlook);
        if (step != WaitStep::ReadClock) continue;
        if (const std::optional<Time> until = pacing.sleepAfter(clock, outlook)) {
            ++sleeps;
            clock = *until;
        }
    }
    EXPECT_EQ(sleeps, 12) << "1000 waits are 12.5 frames of 80";
    EXPECT_EQ(clock, START + 960ms);
}

// Sleeps a second of the clock holds: on a terminal that takes its output
// (a change to show at every wait), and on one that has stopped reading.
int sleepsInASecond(PollPacing::Outlook outlook) {
    PollPacing pacing;
    Time clock = START;
    pacing.keyShown(clock);
    int sleeps = 0;
    while (clock < START + 1s) {
        if (pacing.wait(outlook) != WaitStep::ReadClock) continue;
        if (const std::optional<Time> until = pacing.sleepAfter(clock, outlook)) {
            ++sleeps;
            clock = *until;
        }
    }
    return sleeps;
}

TEST(PollPacing, AStalledTerminalSleepsUntilItTakesOutput) {
    EXPECT_EQ(sleepsInASecond(CHANGE_TO_SHOW), 1000) << "a frame to send at every wait";
    EXPECT_EQ(sleepsInASecond(STALLED), 1) << "one stall wait, unless the terminal takes output first";
    PollPacing pacing;
    pacing.keyShown(START);
    ASSERT_EQ(pacing.wait(STALLED), WaitStep::ReadClock);
    ASSERT_EQ(pacing.sleepAfter(START, STALLED), START + 1s);
    pacing.keyWoke(START + 30ms);  // the terminal took output
    EXPECT_EQ(pacing.wait(CHANGE_TO_SHOW), WaitStep::ReadClock);
    EXPECT_EQ(pacing.sleepAfter(START + 30ms, CHANGE_TO_SHOW), START + 31ms) << "program time from the clock";
}

TEST(PollPacing, AKeyDuringASleepHoldsNoFrameBack) {
    PollPacing pacing;
    pacing.flushed(START - 1s);
    pacing.keyWoke(START);
    EXPECT_FALSE(pacing.flushDue(START + 15ms));
    EXPECT_TRUE(pacing.flushDue(START + 16ms));
    EXPECT_EQ(pacing.wait(CHANGE_TO_SHOW), WaitStep::ReadClock);
    EXPECT_EQ(pacing.sleepAfter(START, CHANGE_TO_SHOW), START + 1ms) << "program time goes on from the key";
}

TEST(PollPacing, AnIndefiniteWaitForgetsTheKeyAndRestartsTheTime) {
    PollPacing pacing;
    clockPolls(pacing, 1);
    pacing.keyReturned();
    pacing.indefiniteWaitBegins();
    EXPECT_TRUE(pacing.poll(false)) << "the next poll looks at the input";
    pacing.indefiniteWaitEnded(START + 5s);
    EXPECT_EQ(pacing.wait(CHANGE_TO_SHOW), WaitStep::ReadClock) << "the key was shown by the wait";
    EXPECT_EQ(pacing.sleepAfter(START, CHANGE_TO_SHOW), START + 5s + 1ms);
}

}  // namespace
}  // namespace kmap
