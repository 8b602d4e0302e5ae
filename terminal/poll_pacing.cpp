#include "terminal/poll_pacing.h"

#include <algorithm>

namespace kmap {

bool PollPacing::poll(bool decoderDue) {
    ++polls_;
    if (!checkClock_ && polls_ % CLOCK_EVERY != 0 && !decoderDue) return false;
    checkClock_ = false;
    return true;
}

PollPacing::WaitStep PollPacing::wait(Outlook outlook) {
    checkClock_ = true;  // the next poll looks at the input
    if (keyRead_) {
        keyRead_ = false;
        return WaitStep::ShowKey;
    }
    // The clock only moves on: while the program time is not far ahead of
    // the clock last read and nothing waits to be shown, no need to read it.
    programTime_ += WAIT_TIME;
    if (!outlook.changeWaiting && programTime_ - clockSeen_ <= DRIFT_LIMIT) {
        checkClock_ = false;  // nor the input: the polls' own count does
        return WaitStep::Done;
    }
    return WaitStep::ReadClock;
}

std::optional<PollPacing::Time> PollPacing::sleepAfter(Time now, Outlook outlook) {
    clockSeen_ = now;
    programTime_ = std::max(programTime_, clockSeen_ + WAIT_TIME);
    if (outlook.changeWaiting || programTime_ - clockSeen_ > DRIFT_LIMIT) return programTime_;
    return std::nullopt;
}

void PollPacing::keyWoke(Time now) {
    programTime_ = now;
    lastFlush_ = now;
}

void PollPacing::indefiniteWaitBegins() {
    checkClock_ = true;
    keyRead_ = false;
}

}  // namespace kmap
