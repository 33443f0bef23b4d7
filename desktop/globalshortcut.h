#pragma once

#include <QCoreApplication>
#include <QKeySequence>
#include <QObject>

class QSocketNotifier;

// A key combination that reaches Kelvaron from any window: an X11 key grab
// on the root window, made for the combination with and without Caps Lock
// and Num Lock, so that either lock being on does not hide it.
class GlobalShortcut : public QObject
{
    Q_OBJECT

public:
    enum class Status
    {
        Off,
        Registered,
        Taken,      // another program holds the combination
        NotX11,     // Wayland or no display: global shortcuts cannot be had
        Unsupported // a key an X11 grab cannot name
    };

    explicit GlobalShortcut(QObject* parent);
    ~GlobalShortcut() override;

    // Grabs sequence (its first combination), letting the last one go; an
    // empty sequence only lets go.
    Status set(const QKeySequence& sequence);
    Status status() const { return m_status; }
    // What status means, for the user; empty for a registered shortcut.
    static QString describe(Status status, const QKeySequence& sequence);

signals:
    void activated();

private:
    void release();
    // Handles the events of the connection: those the socket brings when
    // fromSocket, else only those already queued.
    void readEvents(bool fromSocket);

    Status m_status = Status::Off;
    unsigned int m_keycode = 0;
    unsigned int m_modifiers = 0;
    QSocketNotifier* m_notifier = nullptr;
};
