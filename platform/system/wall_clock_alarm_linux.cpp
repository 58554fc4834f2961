#include "platform/system/wall_clock_alarm.h"

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <sys/timerfd.h>
#include <unistd.h>

#include <QSocketNotifier>

namespace ternak::platform {

// A timer on the real-time clock at an absolute time: the kernel counts the time asleep and ends
// its wait when the clock is set. The program wakes only for that, with no polling. Without the
// timer (no descriptor left) the alarm never rings; the hourly update still comes.
struct WallClockAlarm::System {
    int timer = -1;
    bool armed = false;
};

WallClockAlarm::WallClockAlarm(QObject* parent) : QObject(parent), system_(new System) {
    system_->timer = timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (system_->timer < 0) {
        return;
    }
    auto* readable = new QSocketNotifier(system_->timer, QSocketNotifier::Read, this);
    connect(readable, &QSocketNotifier::activated, this, [this] {
        // It expired, or the clock was set (ECANCELED): either rings.
        std::uint64_t expirations = 0;
        if (read(system_->timer, &expirations, sizeof expirations) < 0 && errno == EAGAIN) {
            return;
        }
        system_->armed = false;
        emit Rang();
    });
}

WallClockAlarm::~WallClockAlarm() {
    if (system_->timer >= 0) {
        close(system_->timer);
    }
}

void WallClockAlarm::Arm(std::chrono::milliseconds delay) {
    if (system_->timer < 0) {
        return;
    }
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const auto due = std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec) +
                     std::chrono::nanoseconds(delay);
    const auto dueSeconds = std::chrono::floor<std::chrono::seconds>(due);
    itimerspec setting{};
    setting.it_value.tv_sec = static_cast<time_t>(dueSeconds.count());
    setting.it_value.tv_nsec = static_cast<long>((due - dueSeconds).count());
    // ECANCELED: the clock was set since the last ring; the alarm is set all the same, and its
    // delay counts from the clock as it is now.
    system_->armed = timerfd_settime(system_->timer, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET,
                                     &setting, nullptr) == 0 ||
                     errno == ECANCELED;
}

bool WallClockAlarm::Armed() const {
    return system_->armed;
}

} // namespace ternak::platform
