#pragma once

#include "globalshortcut.h"
#include "keytyper.h"
#include "windowmatcher.h"

#include <functional>
#include <QObject>

class QWidget;

// Auto-type as the user runs it: the global shortcut from any window, or
// Edit > Auto-type on the chosen item. It takes the active window and its
// title, unlocks the wallet first when it is locked, finds the items of the
// window (one types at once; several or none open the picker, which
// remembers the choice per title), and has the item's sequence typed into
// that window. What it did or why it typed nothing is said by message().
class AutoTypeCommand : public QObject
{
    Q_OBJECT

public:
    // unlock asks for the master password and opens the wallet; false when
    // the user gave up.
    AutoTypeCommand(QWidget* window, std::function<bool()> unlock, QObject* parent);

    // Takes the settings: the shortcut (or none) and the pause between
    // keys. What keeps the shortcut from working, for Preferences; empty
    // when it works or is off.
    QString applySettings();
    // Types itemId into the window that was active before Kelvaron's.
    void typeItem(const QString& itemId);
    // Reads the entries for matching when they changed since the last
    // read, so that the shortcut finds them ready.
    void prepare();
    // The wallet locks: typing stops, the matcher forgets the items.
    void lock();
    KeyTyper* typer() { return &m_typer; }

    // Every live item as the matcher takes it: its name, web addresses and
    // window pattern (the only values deciphered).
    static QList<WindowMatcher::Candidate> candidates();
    // The keystrokes of itemId's sequence, its fields looked up; none with
    // error (for the user) when a field does not decipher, the sequence is
    // not valid or names a field the item lacks.
    static QList<AutoTypeSequence::Stroke> strokesFor(const QString& itemId, QString* error);

signals:
    void message(const QString& text);

public slots:
    void shortcutPressed();

private:
    void typeInto(X11Connection::WindowId window, const QString& itemId);
    QString chooseItem(const QString& title, const QStringList& matches);
    void refreshMatcher();
    // Types itemId into window once it is active again, trying a while.
    void waitFor(X11Connection::WindowId window, const QString& itemId, int triesLeft);
    // Types itemId into whichever window other than own becomes active.
    void waitForOther(X11Connection::WindowId own, const QString& itemId, int triesLeft);

    QWidget* m_window;
    std::function<bool()> m_unlock;
    GlobalShortcut m_shortcut;
    KeyTyper m_typer;
    WindowMatcher m_matcher;
    qint64 m_matcherWrites = -1;
};
