/*
 * Keeps one Xlib connection, opened on first use only on the xcb platform and closed at exit by a
 * function-static owner. It finds the active window from the EWMH property, or failing that from
 * the input focus walked up to its top level. It also reads window titles and activates windows.
 * ErrorTrap swaps Xlib's process-wide error handler for a flag during its scope. It syncs at each
 * end so that only errors of the requests inside the scope are counted.
 */
#include "x11connection.h"

#include <QGuiApplication>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// The flag is global because an Xlib error handler gets no user data; trapError sets it and each
// ErrorTrap clears it.
bool trappedError = false;

int trapError(Display*, XErrorEvent*)
{
    trappedError = true;
    // Returning here replaces Xlib's default handler, which would end the process on the error.
    return 0;
}

Display* dpy(void* display)
{
    return static_cast<Display*>(display);
}

} // namespace

X11Connection::X11Connection(void* display)
    : m_display(display), m_root(DefaultRootWindow(dpy(display)))
{
}

X11Connection::~X11Connection()
{
    XCloseDisplay(dpy(m_display));
}

X11Connection* X11Connection::instance()
{
    // The connection is created once. If the platform is not xcb or the display will not open,
    // this call and every later one return null.
    static const std::unique_ptr<X11Connection> connection([]() -> X11Connection* {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            return nullptr;
        Display* display = XOpenDisplay(nullptr);
        return display ? new X11Connection(display) : nullptr;
    }());
    return connection.get();
}

QString X11Connection::textProperty(WindowId window, const char* name, const char* type) const
{
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const Atom property = XInternAtom(dpy(m_display), name, False);
    const Atom wanted = XInternAtom(dpy(m_display), type, False);
    QString text;
    // The length is in 32-bit units, so at most 4096 bytes are read. Any other type or format
    // gives empty text.
    if (XGetWindowProperty(dpy(m_display), window, property, 0, 1024, False, wanted, &actualType,
                           &format, &count, &after, &data) == Success &&
        data && actualType == wanted && format == 8)
        text = QString::fromUtf8(reinterpret_cast<const char*>(data), int(count));
    if (data)
        XFree(data);
    return text;
}

X11Connection::WindowId X11Connection::topLevelOf(WindowId window) const
{
    // The focus may rest on a child: the top level is the ancestor whose
    // parent is the root.
    while (window != 0 && window != m_root && window != PointerRoot) {
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        // If the window is gone, XQueryTree fails and the result is 0.
        if (!XQueryTree(dpy(m_display), window, &root, &parent, &children, &count))
            return 0;
        if (children)
            XFree(children);
        if (parent == m_root)
            return window;
        window = parent;
    }
    return 0;
}

X11Connection::WindowId X11Connection::activeWindow() const
{
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const Atom active = XInternAtom(dpy(m_display), "_NET_ACTIVE_WINDOW", False);
    WindowId window = 0;
    // Only a single 32-bit window id is accepted.
    if (XGetWindowProperty(dpy(m_display), m_root, active, 0, 1, False, XA_WINDOW, &actualType,
                           &format, &count, &after, &data) == Success &&
        data && count == 1 && format == 32)
        window = *reinterpret_cast<Window*>(data);
    if (data)
        XFree(data);
    // A missing property, or a window manager reporting no active window, falls back to the input
    // focus.
    if (window != 0)
        return window;
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(dpy(m_display), &focus, &revert);
    return topLevelOf(focus);
}

QString X11Connection::title(WindowId window) const
{
    if (window == 0)
        return {};
    // The UTF-8 _NET_WM_NAME is preferred; without it, WM_NAME is read in the locale's encoding.
    const QString name = textProperty(window, "_NET_WM_NAME", "UTF8_STRING");
    if (!name.isEmpty())
        return name;
    char* legacy = nullptr;
    QString text;
    if (XFetchName(dpy(m_display), window, &legacy) && legacy)
        text = QString::fromLocal8Bit(legacy);
    if (legacy)
        XFree(legacy);
    return text;
}

void X11Connection::activate(WindowId window) const
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(dpy(m_display), "_NET_ACTIVE_WINDOW", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = 2; // from a pager: the user asked for it
    event.xclient.data.l[1] = CurrentTime;
    // The message goes to the root window with these masks so that the window manager receives it.
    XSendEvent(dpy(m_display), m_root, False, SubstructureRedirectMask | SubstructureNotifyMask,
               &event);
    // Without a window manager nobody answers that message.
    ErrorTrap trap(const_cast<X11Connection*>(this));
    // The focus is also set directly. The result of failed() is discarded, since the call only
    // syncs so that an error from this request reaches the trap.
    XSetInputFocus(dpy(m_display), window, RevertToParent, CurrentTime);
    trap.failed();
}

X11Connection::ErrorTrap::ErrorTrap(X11Connection* connection)
    : m_connection(connection), m_previous(reinterpret_cast<void*>(XSetErrorHandler(trapError)))
{
    // Errors from requests made before the trap set the flag here and are then cleared.
    XSync(dpy(m_connection->m_display), False);
    trappedError = false;
}

X11Connection::ErrorTrap::~ErrorTrap()
{
    XSync(dpy(m_connection->m_display), False);
    // The sync comes before the old handler returns, so late errors from the trapped requests
    // still land in trapError.
    XSetErrorHandler(reinterpret_cast<XErrorHandler>(m_previous));
}

bool X11Connection::ErrorTrap::failed()
{
    // Errors arrive asynchronously; the sync makes the server answer every request sent so far
    // before the flag is read.
    XSync(dpy(m_connection->m_display), False);
    return trappedError;
}
