// The alarm for the next day: it rings once after its delay, and setting it again replaces the
// time it was set to. Run against each system's alarm. A clock set or a wake cannot be made here.
#include "platform/system/wall_clock_alarm.h"

#include <QSignalSpy>
#include <QTest>

using ternak::platform::WallClockAlarm;
using namespace std::chrono_literals;

class WallClockAlarmTest : public QObject {
    Q_OBJECT

private slots:
    void ringsOnceAfterItsDelay() {
        WallClockAlarm alarm;
        QVERIFY(!alarm.Armed());
        QSignalSpy rang(&alarm, &WallClockAlarm::Rang);
        alarm.Arm(20ms);
        QVERIFY(alarm.Armed());
        QTRY_COMPARE(rang.count(), 1);
        QVERIFY(!alarm.Armed());
        QTest::qWait(100);
        QCOMPARE(rang.count(), 1);
    }

    void settingItAgainReplacesTheEarlierTime() {
        WallClockAlarm alarm;
        QSignalSpy rang(&alarm, &WallClockAlarm::Rang);
        alarm.Arm(20ms);
        alarm.Arm(24h);
        QTest::qWait(100);
        QCOMPARE(rang.count(), 0);
        QVERIFY(alarm.Armed());
        alarm.Arm(1ms);
        QTRY_COMPARE(rang.count(), 1);
    }
};

QTEST_GUILESS_MAIN(WallClockAlarmTest)
#include "wall_clock_alarm_test.moc"
