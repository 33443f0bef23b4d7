#pragma once

#include "autotypesequence.h"
#include "x11connection.h"

#include <QCoreApplication>
#include <QHash>
#include <QObject>
#include <QTimer>

// Types strokes into one window as keystrokes (the XTEST extension), one
// key per pause: characters as the present keyboard layout makes them at a
// plain or shifted level, and the others (characters the layout lacks, or
// has only behind AltGr) through spare key codes, each mapped to one of them
// before the first key and given back a while after the last, so that the
// target never reads a key against a keymap that has changed under it. Modifiers the user still
// holds are released first. Before every key the window must still be the active one; when the
// focus has moved, typing stops at once and says so. Nothing typed is kept or logged.
class KeyTyper : public QObject
{
    Q_OBJECT

public:
    static constexpr int DefaultKeyDelayMs = 10;

    explicit KeyTyper(QObject* parent);
    ~KeyTyper() override;

    // Whether keystrokes can be sent at all (X11 with XTEST).
    static bool isAvailable();
    // Starts typing; finished() or stopped() tells how it ended.
    void type(X11Connection::WindowId window, const QList<AutoTypeSequence::Stroke>& strokes,
              int keyDelayMs);
    bool isTyping() const { return !m_strokes.isEmpty() || m_timer.isActive(); }
    // Stops at once, as if the focus had moved (the wallet locks).
    void cancel(const QString& why);

signals:
    void finished();
    void stopped(const QString& why);

private:
    void next();
    void sendKey(unsigned long keysym, int modifiers);
    void sendCharacter(QChar character, int modifiers);
    void pressKeycode(unsigned int keycode, bool down);
    void setModifiers(int modifiers, bool down);
    void releaseHeldModifiers();
    // The key code and level that type keysym in the present layout, -1 for
    // the level when it has none at a plain or shifted level.
    static unsigned int keycodeOf(unsigned long keysym, int group, int* level);
    // Maps a spare key code to every character of the strokes that needs one.
    void mapSpares();
    void restoreSpares();
    void wipe();

    X11Connection::WindowId m_window = 0;
    QList<AutoTypeSequence::Stroke> m_strokes;
    int m_keyDelayMs = DefaultKeyDelayMs;
    QTimer m_timer;
    // Characters typed through spare key codes: keysym, key code.
    QHash<unsigned long, unsigned int> m_spares;
    QTimer m_restoreTimer;
};
