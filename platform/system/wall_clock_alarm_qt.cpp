#include "platform/system/wall_clock_alarm.h"

#include <QTimer>

namespace ternak::platform {

// Qt's timers count the time awake only, and a clock set goes unnoticed: the alarm rings that
// much later, at the latest corrected by the hourly update.
struct WallClockAlarm::System {
    QTimer* timer = nullptr;
};

WallClockAlarm::WallClockAlarm(QObject* parent) : QObject(parent), system_(new System) {
    system_->timer = new QTimer(this);
    system_->timer->setSingleShot(true);
    connect(system_->timer, &QTimer::timeout, this, &WallClockAlarm::Rang);
}

WallClockAlarm::~WallClockAlarm() = default;

void WallClockAlarm::Arm(std::chrono::milliseconds delay) {
    system_->timer->start(delay);
}

bool WallClockAlarm::Armed() const {
    return system_->timer->isActive();
}

} // namespace ternak::platform
