#pragma once

#include <chrono>
#include <memory>

#include <QObject>

namespace ternak::platform {

// A single-shot alarm by the wall clock. It rings once the wall clock has gone on by the delay,
// time asleep counted, so it rings on waking when the time passed in sleep; and it rings at once
// when the system's clock is set, a wake from sleep included, since whatever was timed by it may
// be due sooner or later now. Where the system cannot tell that, the delay is counted while
// awake and a clock set goes unnoticed.
class WallClockAlarm : public QObject {
    Q_OBJECT
public:
    explicit WallClockAlarm(QObject* parent = nullptr);
    ~WallClockAlarm() override;

    // Rings after `delay`, instead of when it was set to before.
    void Arm(std::chrono::milliseconds delay);
    // Set and not rung yet.
    bool Armed() const;

signals:
    void Rang();

private:
    struct System;
    std::unique_ptr<System> system_;
};

} // namespace ternak::platform
