/*
 * Locks the wallet after a stretch without input, using one single-shot timer that runs only
 * between start() and stop(). An event filter on the whole application restarts the timer on
 * input, but at most once a second. Each restart reads the auto-lock settings again, so switching
 * auto-lock off stops the timer. The D-Bus signals from logind and the screen saver emit
 * sessionLocked() directly, whether or not the count is running.
 */
#include "idlelock.h"

#include "settingskeys.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QEvent>
#include <QSettings>

namespace {

// Input more often than this restarts the count only once.
constexpr qint64 RestartEveryMs = 1000;

// Only presses, pointer moves, wheel turns and touch starts count as activity; releases and all
// other events leave the count alone.
bool isInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
        return true;
    default:
        return false;
    }
}

// The D-Bus object path of a logind session id: every byte that is not a
// letter or a digit, and a leading digit, is written as "_" and two hex digits.
QString sessionPath(const QByteArray& id)
{
    QString path = QStringLiteral("/org/freedesktop/login1/session/");
    for (int i = 0; i < id.size(); ++i) {
        const char c = id.at(i);
        // A digit is plain only after the first byte. For example, "c2" stays "c2", but "2"
        // becomes "_32" because '2' is the byte 0x32.
        const bool plain =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9' && i > 0);
        // The uchar cast makes a byte above 0x7f print as two hex digits rather than as a negative
        // number.
        path += plain ? QString(QLatin1Char(c))
                      : QStringLiteral("_%1").arg(uchar(c), 2, 16, QLatin1Char('0'));
    }
    return path;
}

} // namespace

IdleLock::IdleLock(QObject* parent) : QObject(parent)
{
    m_timer.setObjectName(QStringLiteral("lockTimer"));
    m_timer.setParent(this);
    m_timer.setSingleShot(true);
    // A coarse timer of ten minutes could fire half a minute late.
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &IdleLock::idle);
    // The filter sits on the application, so input to any of its windows or objects passes through
    // eventFilter.
    QCoreApplication::instance()->installEventFilter(this);
}

IdleLock::~IdleLock()
{
    // The application object may already be gone when this object is destroyed.
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

void IdleLock::start()
{
    m_counting = true;
    restart();
}

void IdleLock::settingsChanged()
{
    // While the wallet is locked, a settings change must not start the timer.
    if (m_counting)
        restart();
}

void IdleLock::stop()
{
    m_counting = false;
    m_timer.stop();
}

void IdleLock::restart()
{
    // The throttle clock restarts even when auto-lock is off, so later input is still limited to
    // one restart a second.
    m_sinceRestart.start();
    if (!QSettings().value(SettingsKeys::AutoLock, SettingsKeys::AutoLockDefault).toBool()) {
        m_timer.stop();
        return;
    }
    // Minutes become milliseconds: 10 minutes gives 600000 ms.
    m_timer.start(SettingsKeys::autoLockMinutes() * 60000);
}

bool IdleLock::eventFilter(QObject* watched, QEvent* event)
{
    // Input within 1000 ms of the last restart is ignored. A stream of mouse moves therefore
    // restarts the timer about once a second, and the lock may come up to a second earlier than
    // the last input plus the delay.
    if (m_counting && isInput(event->type()) && m_sinceRestart.elapsed() >= RestartEveryMs)
        restart();
    // The event is never consumed; the filter only watches it.
    return QObject::eventFilter(watched, event);
}

void IdleLock::watchDesktop(QDBusConnection system, QDBusConnection session)
{
    const QString login = QStringLiteral("org.freedesktop.login1");
    if (system.isConnected()) {
        system.connect(login, QStringLiteral("/org/freedesktop/login1"),
                       QStringLiteral("org.freedesktop.login1.Manager"),
                       QStringLiteral("PrepareForSleep"), this, SLOT(prepareForSleep(bool)));
        const QByteArray id = qgetenv("XDG_SESSION_ID");
        // Without XDG_SESSION_ID, only sleep and the screen saver lock the wallet.
        if (!id.isEmpty())
            system.connect(login, sessionPath(id), QStringLiteral("org.freedesktop.login1.Session"),
                           QStringLiteral("Lock"), this, SIGNAL(sessionLocked()));
    }
    if (session.isConnected())
        session.connect(QString(), QString(), QStringLiteral("org.freedesktop.ScreenSaver"),
                        QStringLiteral("ActiveChanged"), this,
                        SLOT(screenSaverActiveChanged(bool)));
}

void IdleLock::prepareForSleep(bool sleeping)
{
    // logind sends true before sleeping and false on resume; only the first one locks.
    if (sleeping)
        emit sessionLocked();
}

void IdleLock::screenSaverActiveChanged(bool active)
{
    if (active)
        emit sessionLocked();
}
