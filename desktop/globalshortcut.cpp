/*
 * Grabs one global key combination on the X11 root window and emits activated when it is pressed.
 * set converts the Qt sequence into a keycode and modifier mask, then grabs it once for each lock
 * variant inside an error trap. If the trap reports an error, set undoes the grab. Events on the
 * shared connection are read when its socket becomes readable and, from the queue only, before the
 * event loop waits.
 */
#include "globalshortcut.h"

#include "x11connection.h"

#include <QAbstractEventDispatcher>
#include <QSocketNotifier>
#include <X11/keysym.h>
#include <X11/Xlib.h>
// Xlib names its status type with a macro that hides GlobalShortcut::Status.
#undef Status

namespace {

// The lock modifiers a grab is repeated for: Caps Lock and Num Lock.
const unsigned int LockVariants[] = {0, LockMask, Mod2Mask, LockMask | Mod2Mask};

Display* display()
{
    // Callers here reach this only after an X11Connection instance is known to exist.
    return static_cast<Display*>(X11Connection::instance()->display());
}

KeySym keysymOf(int key)
{
    // Qt gives letters as uppercase codes, but the grab uses lowercase keysyms: Qt::Key_C becomes
    // XK_c. Other printable ASCII maps as it is, and anything else, such as Space, gives NoSymbol.
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return XK_a + KeySym(key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return XK_0 + KeySym(key - Qt::Key_0);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35)
        return XK_F1 + KeySym(key - Qt::Key_F1);
    if (key > Qt::Key_Space && key < 0x7f)
        return KeySym(key);
    return NoSymbol;
}

unsigned int maskOf(int modifiers)
{
    unsigned int mask = 0;
    if (modifiers & Qt::ShiftModifier)
        mask |= ShiftMask;
    if (modifiers & Qt::ControlModifier)
        mask |= ControlMask;
    if (modifiers & Qt::AltModifier)
        mask |= Mod1Mask;
    if (modifiers & Qt::MetaModifier)
        mask |= Mod4Mask;
    return mask;
}

} // namespace

GlobalShortcut::GlobalShortcut(QObject* parent) : QObject(parent)
{
    X11Connection* connection = X11Connection::instance();
    if (!connection) {
        // No notifier is made, and set() keeps reporting NotX11.
        m_status = Status::NotX11;
        return;
    }
    m_notifier = new QSocketNotifier(ConnectionNumber(display()), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] { readEvents(true); });
    // Other requests on the connection may have read events into its queue
    // without the socket telling: that queue is looked at before every wait,
    // without reading the socket (the notifier does that).
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
            [this] { readEvents(false); });
}

GlobalShortcut::~GlobalShortcut()
{
    release();
}

void GlobalShortcut::release()
{
    if (m_status != Status::Registered)
        return;
    X11Connection* connection = X11Connection::instance();
    for (const unsigned int variant : LockVariants)
        XUngrabKey(display(), int(m_keycode), m_modifiers | variant, connection->root());
    XFlush(display());
    m_status = Status::Off;
}

GlobalShortcut::Status GlobalShortcut::set(const QKeySequence& sequence)
{
    if (!X11Connection::instance())
        return m_status = Status::NotX11;
    // The old grab is released first, so a failed new grab leaves no shortcut at all.
    release();
    if (sequence.isEmpty())
        return m_status = Status::Off;
    // Only the first combination counts; it carries the key and the modifiers in one int.
    const int combined = sequence[0];
    const KeySym keysym = keysymOf(combined & ~int(Qt::KeyboardModifierMask));
    const KeyCode keycode = keysym == NoSymbol ? 0 : XKeysymToKeycode(display(), keysym);
    // A keycode of 0 means no keysym, or no key for it on the current layout.
    if (keycode == 0)
        return m_status = Status::Unsupported;
    m_keycode = keycode;
    m_modifiers = maskOf(combined & int(Qt::KeyboardModifierMask));
    X11Connection* connection = X11Connection::instance();
    X11Connection::ErrorTrap trap(connection);
    for (const unsigned int variant : LockVariants)
        XGrabKey(display(), keycode, m_modifiers | variant, connection->root(), True, GrabModeAsync,
                 GrabModeAsync);
    // The status is set to Registered before the check so that release(), which acts only on a
    // Registered shortcut, undoes any variant that was grabbed before the trap caught an error.
    m_status = Status::Registered;
    if (trap.failed()) {
        release();
        m_status = Status::Taken;
    }
    return m_status;
}

void GlobalShortcut::readEvents(bool fromSocket)
{
    if (!X11Connection::instance())
        return;
    // QueuedAfterReading reads the socket; QueuedAlready only drains events already queued,
    // leaving the socket to the notifier.
    while (XEventsQueued(display(), fromSocket ? QueuedAfterReading : QueuedAlready) > 0) {
        XEvent event;
        XNextEvent(display(), &event);
        // Caps Lock and Num Lock are masked out of the state. Other events are taken from the
        // queue and dropped.
        if (event.type == KeyPress && m_status == Status::Registered &&
            event.xkey.keycode == m_keycode &&
            (event.xkey.state & ~(LockMask | Mod2Mask)) == m_modifiers)
            emit activated();
    }
}

QString GlobalShortcut::describe(Status status, const QKeySequence& sequence)
{
    const QString keys = sequence.toString(QKeySequence::NativeText);
    switch (status) {
    case Status::Taken:
        return QCoreApplication::translate(
                   "", "%1 is taken by another program; choose another shortcut.")
            .arg(keys);
    case Status::NotX11:
        return QCoreApplication::translate(
            "", "Auto-type is not available in this desktop session (Wayland): it needs X11. "
                "Everything else works.");
    case Status::Unsupported:
        return QCoreApplication::translate("", "%1 cannot be a global shortcut; choose another.")
            .arg(keys);
    case Status::Off:
    case Status::Registered:
        break;
    }
    // Off and Registered need no message, so they give an empty string.
    return {};
}
