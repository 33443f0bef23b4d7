/*
 * Checks the idle lock's timer: when start, stop and user input restart it or halt it, how a
 * stored interval is bounded, and which desktop signals on a private D-Bus make the lock emit
 * sessionLocked. The timer is found as the child named lockTimer. Every test starts from cleared
 * settings, under which auto-lock is on and the interval is ten minutes.
 */
#include "idlelock.h"
#include "privatebus.h"
#include "settingskeys.h"
#include "testenvironment.h"

#include <memory>
#include <QDBusConnection>
#include <QKeyEvent>
#include <QSettings>
#include <QSignalSpy>
#include <QtTest>
#include <QWidget>

class TestIdleLock : public QObject
{
    Q_OBJECT

private slots:
    // Clears stored settings so that each test sees auto-lock on and the ten-minute interval.
    void init() { QSettings().clear(); }
    void inputRestartsTheCount();
    void intervalIsBounded_data();
    void intervalIsBounded();
    void desktopLocks_data();
    void desktopLocks();
};

namespace {

QTimer* timerOf(IdleLock& lock)
{
    // Found by object name; its interval is in milliseconds, minutes times 60000.
    return lock.findChild<QTimer*>(QStringLiteral("lockTimer"));
}

} // namespace

void TestIdleLock::inputRestartsTheCount()
{
    IdleLock lock(nullptr);
    QTimer* timer = timerOf(lock);
    QVERIFY(!timer->isActive());
    lock.start();
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 10 * 60000);

    // Time passes: a focused, untouched window counts too; its activation
    // plays no part.
    QTest::qWait(1200);
    QWidget widget;
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&widget, &activate);
    QVERIFY(timer->isActive());
    QVERIFY(timer->remainingTime() <= timer->interval() - 1000);
    // Keyboard input to any widget of the program starts the count again.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QCoreApplication::sendEvent(&widget, &key);
    // Within half a second of the full interval again, so the key press restarted the timer.
    QVERIFY(timer->remainingTime() > timer->interval() - 500);

    // Locked: nothing counts, not even input.
    lock.stop();
    QTest::qWait(1100);
    QCoreApplication::sendEvent(&widget, &key);
    // After stop, the timer stays inactive even when a key press arrives.
    QVERIFY(!timer->isActive());

    // Switched off in the preferences: never counted.
    QSettings().setValue(SettingsKeys::AutoLock, false);
    lock.start();
    // start leaves the timer off while AutoLock is false.
    QVERIFY(!timer->isActive());
}

void TestIdleLock::intervalIsBounded_data()
{
    // A settings file edited by hand: never a lock at once, never an
    // overflowing product of minutes and milliseconds.
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("minutes");
    QTest::newRow("in range") << QVariant(7) << 7;
    QTest::newRow("a minute") << QVariant(1) << 1;
    QTest::newRow("two hours") << QVariant(120) << 120;
    // Zero and negative values become one minute, so the lock never fires at once.
    QTest::newRow("zero") << QVariant(0) << 1;
    QTest::newRow("negative") << QVariant(-3) << 1;
    // Text that is not a number falls back to the ten-minute default.
    QTest::newRow("not a number") << QVariant(QStringLiteral("soon")) << 10;
    // Values above 120 are capped at 120: 35792 minutes times 60000 ms is 2,147,520,000, just
    // above the int maximum of 2,147,483,647.
    QTest::newRow("overflows int in ms") << QVariant(35792) << 120;
}

void TestIdleLock::intervalIsBounded()
{
    QFETCH(QVariant, stored);
    QFETCH(int, minutes);
    QSettings().setValue(SettingsKeys::AutoLockInterval, stored);
    IdleLock lock(nullptr);
    lock.start();
    // Compared in milliseconds; for example, 120 minutes gives 7,200,000.
    QCOMPARE(timerOf(lock)->interval(), minutes * 60000);
}

void TestIdleLock::desktopLocks_data()
{
    QTest::addColumn<QString>("service");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("interface");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariantList>("arguments");
    QTest::addColumn<bool>("locks");
    // The logind service name and manager object path shared by the sleep rows.
    const QString login = QStringLiteral("org.freedesktop.login1");
    const QString manager = QStringLiteral("/org/freedesktop/login1");
    QTest::newRow("going to sleep") << login << manager << "org.freedesktop.login1.Manager"
                                    << "PrepareForSleep" << QVariantList({true}) << true;
    // PrepareForSleep with false marks waking up and must not lock.
    QTest::newRow("waking up") << login << manager << "org.freedesktop.login1.Manager"
                               << "PrepareForSleep" << QVariantList({false}) << false;
    // Session "3": a leading digit is escaped in the object path.
    QTest::newRow("our session locks") << login << "/org/freedesktop/login1/session/_33"
                                       << "org.freedesktop.login1.Session"
                                       << "Lock" << QVariantList() << true;
    // Session 4, escaped as _34, does not match XDG_SESSION_ID 3, so its Lock is ignored.
    QTest::newRow("another session locks") << login << "/org/freedesktop/login1/session/_34"
                                           << "org.freedesktop.login1.Session"
                                           << "Lock" << QVariantList() << false;
    // The screen saver locks only when ActiveChanged carries true.
    QTest::newRow("screen saver starts") << "org.freedesktop.ScreenSaver"
                                         << "/org/freedesktop/ScreenSaver"
                                         << "org.freedesktop.ScreenSaver"
                                         << "ActiveChanged" << QVariantList({true}) << true;
    QTest::newRow("screen saver ends") << "org.freedesktop.ScreenSaver"
                                       << "/org/freedesktop/ScreenSaver"
                                       << "org.freedesktop.ScreenSaver"
                                       << "ActiveChanged" << QVariantList({false}) << false;
}

void TestIdleLock::desktopLocks()
{
    QFETCH(QString, service);
    QFETCH(QString, path);
    QFETCH(QString, interface);
    QFETCH(QString, name);
    QFETCH(QVariantList, arguments);
    QFETCH(bool, locks);
    PrivateBus bus;
    // Skipped rather than failed when the private bus cannot be brought up.
    if (!bus.isUp())
        QSKIP("no dbus-daemon on this machine");
    // Set before the lock is made and watching begins, so the session it matches is 3, whose path
    // ends in _33.
    qputenv("XDG_SESSION_ID", "3");
    IdleLock lock(nullptr);
    QDBusConnection listener = bus.connect(QStringLiteral("listener"));
    // The same connection is passed for both bus arguments of watchDesktop.
    lock.watchDesktop(listener, listener);
    QSignalSpy spy(&lock, &IdleLock::sessionLocked);
    // The emitter owns the desktop service's name, as logind or the screen
    // saver would.
    QVERIFY(bus.emitSignal(service, path, interface, name, arguments, listener));
    // Signal delivery is asynchronous, so every row waits 100 ms before counting, including the
    // rows that must not lock.
    QTest::qWait(100);
    QCOMPARE(spy.size(), locks ? 1 : 0);
}

KELVARON_TEST_MAIN(TestIdleLock)
#include "tst_idlelock.moc"
