// When the terminal console looks at the clock, reads input, sends a frame
// and sleeps, decided from the times it is given: no clock and no terminal
// here, so the pacing is tested with fake time.
//
// The program polls for keys in tight loops and waits in small steps (a
// spinner frame is 80 waits). Each wait stands for 1 ms of program time; the
// program sleeps only when that time runs ahead of the clock with a change to
// show, or by more than the drift limit. So the idle editor wakes once per
// visible change (12.5 a second), and a key ends a sleep at once. While the
// terminal has not taken the last frame nothing new can be shown: a wait
// sleeps until the terminal takes output, a key or a signal, or at the most
// for the stall wait, and program time goes on from the clock after it.
#pragma once

#include <chrono>
#include <optional>

namespace kmap {

class PollPacing {
public:
    using Time = std::chrono::microseconds;

    // Input is read at most this often while the program polls without waiting.
    static constexpr Time READ_INTERVAL{500};
    // Frames go out at most this often while the program polls without waiting.
    static constexpr Time FLUSH_INTERVAL{16000};
    // The clock is looked at on every this many polls.
    static constexpr unsigned CLOCK_EVERY = 16;
    // The program time one wait stands for, and how far it may run ahead of
    // the clock before a wait sleeps even with nothing to show.
    static constexpr Time WAIT_TIME{1000};
    static constexpr Time DRIFT_LIMIT{100000};
    // The longest sleep while the terminal takes nothing.
    static constexpr Time STALL_WAIT{1000000};

    // What a wait knows of the console beyond the times.
    struct Outlook {
        bool changeWaiting = false;  // the terminal does not show the screen as it is
        bool outputBlocked = false;  // the terminal has not taken the last frame yet
        // A change that a frame could show now.
        bool showable() const { return changeWaiting && !outputBlocked; }
    };

    enum class WaitStep {
        Done,       // nothing to do: the wait returns at once
        ShowKey,    // a key was returned: show what it did now (keyShown)
        ReadClock,  // read the clock and ask sleepAfter
    };

    // The program's every poll and wait passes here: the two are inline.

    // A poll: true when it should look at the clock (then readDue and flushDue
    // say what to do). `decoderDue`: the decoder must be asked at this poll.
    bool poll(bool decoderDue) {
        ++polls_;
        if (!checkClock_ && polls_ % CLOCK_EVERY != 0 && !decoderDue) return false;
        checkClock_ = false;
        return true;
    }
    bool readDue(Time now) const { return now - lastRead_ >= READ_INTERVAL; }
    bool flushDue(Time now) const { return now - lastFlush_ >= FLUSH_INTERVAL; }
    void inputRead(Time now) { lastRead_ = now; }
    void flushed(Time now) { lastFlush_ = now; }
    // A poll returned a key: the next wait shows its effect at once.
    void keyReturned() { keyRead_ = true; }

    // A wait for a key that may return without one.
    WaitStep wait(Outlook outlook) {
        checkClock_ = true;  // the next poll looks at the input
        if (keyRead_) {
            keyRead_ = false;
            return WaitStep::ShowKey;
        }
        // The clock only moves on: while the program time is not far ahead of
        // the clock last read and nothing waits to be shown, no need to read it.
        programTime_ += WAIT_TIME;
        if (!outlook.showable() && programTime_ - clockSeen_ <= DRIFT_LIMIT) {
            checkClock_ = false;  // nor the input: the polls' own count does
            return WaitStep::Done;
        }
        return WaitStep::ReadClock;
    }
    // The key's effect is shown at `now`; program time starts again from it.
    void keyShown(Time now) { programTime_ = now; }
    // After WaitStep::ReadClock, with the clock at `now`: the time to sleep
    // until, or none.
    std::optional<Time> sleepAfter(Time now, Outlook outlook);
    // A key arrived during a sleep at `now`, or the terminal took output: the
    // program goes on at once, and the next frame is not held back.
    void keyWoke(Time now);

    // A wait for a key with no end: the polls after it look at the input, and
    // program time goes on from `now` when it ends.
    void indefiniteWaitBegins();
    void indefiniteWaitEnded(Time now) { programTime_ = now; }

private:
    Time lastRead_{0};
    Time lastFlush_{0};
    unsigned polls_ = 0;
    Time programTime_{0};     // the clock as the waits count it
    Time clockSeen_{0};       // the clock when a wait last read it
    bool keyRead_ = false;    // a poll returned a key since the last wait
    bool checkClock_ = true;  // the next poll looks at the clock whatever the count
};

}  // namespace kmap
