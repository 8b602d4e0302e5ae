#include "terminal/poll_pacing.h"

#include <algorithm>

namespace kmap {

std::optional<PollPacing::Time> PollPacing::sleepAfter(Time now, Outlook outlook) {
    clockSeen_ = now;
    if (outlook.outputBlocked) return programTime_ = std::max(programTime_, now + STALL_WAIT);
    programTime_ = std::max(programTime_, clockSeen_ + WAIT_TIME);
    if (outlook.showable() || programTime_ - clockSeen_ > DRIFT_LIMIT) return programTime_;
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
