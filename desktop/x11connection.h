#pragma once

#include <memory>
#include <QString>

// The program's own connection to the X server, for what Qt does not do:
// the active window and its title, global key grabs and synthetic keys.
// Absent (null) when the session is not X11, as under Wayland.
class X11Connection
{
public:
    using WindowId = unsigned long;

    ~X11Connection();
    // The one connection, made at first use; null without an X11 session.
    static X11Connection* instance();

    void* display() const { return m_display; }
    WindowId root() const { return m_root; }
    // The window the desktop calls active (_NET_ACTIVE_WINDOW), or without
    // a window manager the top-level window holding the keyboard focus; 0
    // when there is none.
    WindowId activeWindow() const;
    // Its title (_NET_WM_NAME, else WM_NAME); empty when it has none.
    QString title(WindowId window) const;
    // Asks the window manager (or, without one, the server) to give window
    // the focus.
    void activate(WindowId window) const;

    // Runs an X request and tells whether the server refused it.
    class ErrorTrap
    {
    public:
        explicit ErrorTrap(X11Connection* connection);
        ~ErrorTrap();
        // Waits for the server's answer to what was sent; true when any
        // request since the trap was set failed.
        bool failed();

    private:
        X11Connection* m_connection;
        void* m_previous;
    };

private:
    X11Connection(void* display);
    WindowId topLevelOf(WindowId window) const;
    QString textProperty(WindowId window, const char* name, const char* type) const;

    void* m_display;
    WindowId m_root;
};
