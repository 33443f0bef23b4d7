/*
 * Types a list of strokes through XTEST, one stroke per timer shot. type() gives back any spare
 * key codes still mapped and maps new ones for characters the layout lacks. It then releases
 * modifiers the user holds and starts the timer at zero. next() takes the first stroke, checks
 * that the target window is still active, sends the stroke and arms the timer again with the
 * pause. When typing finishes or is cancelled, the restore timer gives the spare codes back two
 * seconds later. The destructor gives them back at once.
 */
#include "keytyper.h"

#include <QHash>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>

namespace {

Display* display()
{
    // The shared connection must exist here; every caller runs only after that has been
    // established.
    return static_cast<Display*>(X11Connection::instance()->display());
}

const QHash<QString, unsigned long>& namedKeys()
{
    static const QHash<QString, unsigned long> keys = [] {
        // A key name not found in this table gives NoSymbol in next(). NoSymbol has key code 0, so
        // sendKey sends nothing.
        QHash<QString, unsigned long> all{{"TAB", XK_Tab},       {"ENTER", XK_Return},
                                          {"SPACE", XK_space},   {"BACKSPACE", XK_BackSpace},
                                          {"DELETE", XK_Delete}, {"INS", XK_Insert},
                                          {"UP", XK_Up},         {"DOWN", XK_Down},
                                          {"LEFT", XK_Left},     {"RIGHT", XK_Right},
                                          {"HOME", XK_Home},     {"END", XK_End},
                                          {"PGUP", XK_Page_Up},  {"PGDN", XK_Page_Down},
                                          {"ESC", XK_Escape},    {"a", XK_a}};
        // The function keys are consecutive keysyms: "F3" maps to XK_F1 + 2.
        for (int f = 1; f <= 16; ++f)
            all.insert(QStringLiteral("F%1").arg(f), XK_F1 + unsigned(f - 1));
        return all;
    }();
    return keys;
}

// The keysym of a character: Latin-1 as it is, the rest as Unicode keysyms.
unsigned long keysymOf(QChar character)
{
    const ushort code = character.unicode();
    // Printable Latin-1 is its own keysym, so 'é' (0xE9) gives 0xE9. Anything else, including
    // control characters, gets the 0x01000000 prefix: U+20AC gives 0x010020AC.
    if ((code >= 0x20 && code <= 0x7e) || (code >= 0xa0 && code <= 0xff))
        return code;
    return 0x01000000UL | code;
}

} // namespace

// How long spare key codes stay mapped after the last key: the target
// reads each key against its keymap when it gets to it, which may be a
// moment after the key was sent.
constexpr int RestoreDelayMs = 2000;

KeyTyper::KeyTyper(QObject* parent) : QObject(parent)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &KeyTyper::next);
    m_restoreTimer.setSingleShot(true);
    m_restoreTimer.setInterval(RestoreDelayMs);
    connect(&m_restoreTimer, &QTimer::timeout, this, &KeyTyper::restoreSpares);
}

KeyTyper::~KeyTyper()
{
    // Spare codes are given back at once here, because the restore timer dies with the object.
    restoreSpares();
    wipe();
}

bool KeyTyper::isAvailable()
{
    // Asked of the server once: the menu asks at every change of selection.
    static const bool available = [] {
        // With no X11 connection, for example on another platform, the answer is false for the
        // rest of the process.
        if (!X11Connection::instance())
            return false;
        int event = 0;
        int error = 0;
        int major = 0;
        int minor = 0;
        return bool(XTestQueryExtension(display(), &event, &error, &major, &minor));
    }();
    return available;
}

void KeyTyper::type(X11Connection::WindowId window, const QList<AutoTypeSequence::Stroke>& strokes,
                    int keyDelayMs)
{
    // The characters of an earlier run are blanked before the list is replaced.
    wipe();
    m_window = window;
    m_strokes = strokes;
    m_keyDelayMs = keyDelayMs;
    // Spare codes left from an earlier run are given back now, before the restore timer can remove
    // them in the middle of this run; mapSpares then maps codes for the new strokes.
    m_restoreTimer.stop();
    restoreSpares();
    mapSpares();
    releaseHeldModifiers();
    // A zero interval sends the first stroke from the event loop, after type() has returned.
    m_timer.start(0);
}

void KeyTyper::cancel(const QString& why)
{
    // When nothing is being typed, no stopped() is emitted.
    if (!isTyping())
        return;
    m_timer.stop();
    wipe();
    // The spare codes stay mapped for the same grace period as after a normal finish.
    m_restoreTimer.start();
    emit stopped(why);
}

void KeyTyper::wipe()
{
    // Each character is blanked before the list is cleared.
    for (AutoTypeSequence::Stroke& stroke : m_strokes)
        stroke.character = QChar();
    m_strokes.clear();
}

void KeyTyper::next()
{
    // The timer is not armed again here, so isTyping() turns false once the list is empty.
    if (m_strokes.isEmpty()) {
        m_restoreTimer.start();
        emit finished();
        return;
    }
    // The focus is checked before every stroke, including Wait and KeyDelay strokes.
    if (X11Connection::instance()->activeWindow() != m_window) {
        cancel(tr("Typing stopped: another window took the focus."));
        return;
    }
    const AutoTypeSequence::Stroke stroke = m_strokes.takeFirst();
    int pause = m_keyDelayMs;
    switch (stroke.kind) {
    case AutoTypeSequence::Stroke::Kind::Character:
        sendCharacter(stroke.character, stroke.modifiers);
        break;
    case AutoTypeSequence::Stroke::Kind::Key:
        sendKey(namedKeys().value(stroke.key, NoSymbol), stroke.modifiers);
        break;
    case AutoTypeSequence::Stroke::Kind::Wait:
        // Wait replaces the key delay for this one step only.
        pause = stroke.ms;
        break;
    case AutoTypeSequence::Stroke::Kind::KeyDelay:
        // KeyDelay sets the pause for all later strokes and moves on without waiting.
        m_keyDelayMs = stroke.ms;
        pause = 0;
        break;
    }
    m_timer.start(pause);
}

void KeyTyper::pressKeycode(unsigned int keycode, bool down)
{
    // The events go into Xlib's output queue; the callers flush or sync afterwards.
    XTestFakeKeyEvent(display(), keycode, down ? True : False, CurrentTime);
}

void KeyTyper::setModifiers(int modifiers, bool down)
{
    const std::pair<int, unsigned long> keys[] = {{AutoTypeSequence::Shift, XK_Shift_L},
                                                  {AutoTypeSequence::Control, XK_Control_L},
                                                  {AutoTypeSequence::Alt, XK_Alt_L}};
    // Modifiers go down in the order Shift, Control, Alt and come up in that same order.
    for (const auto& [modifier, keysym] : keys)
        if (modifiers & modifier)
            pressKeycode(XKeysymToKeycode(display(), keysym), down);
}

void KeyTyper::sendKey(unsigned long keysym, int modifiers)
{
    const unsigned int keycode = XKeysymToKeycode(display(), keysym);
    // A keysym that no key produces is skipped silently.
    if (keycode == 0)
        return;
    setModifiers(modifiers, true);
    pressKeycode(keycode, true);
    pressKeycode(keycode, false);
    setModifiers(modifiers, false);
    XFlush(display());
}

unsigned int KeyTyper::keycodeOf(unsigned long keysym, int group, int* level)
{
    const unsigned int keycode = XKeysymToKeycode(display(), keysym);
    *level = -1;
    // Only levels 0 and 1 of the group are tried. On a US layout, XK_A finds the 'a' key, whose
    // level 1 is 'A', so level is 1. A character available only at an AltGr level leaves -1, and
    // mapSpares gives it a spare code.
    for (int candidate = 0; keycode != 0 && candidate < 2 && *level < 0; ++candidate)
        if (XkbKeycodeToKeysym(display(), KeyCode(keycode), group, candidate) == keysym)
            *level = candidate;
    return keycode;
}

void KeyTyper::sendCharacter(QChar character, int modifiers)
{
    const unsigned long keysym = keysymOf(character);
    XkbStateRec state{};
    XkbGetState(display(), XkbUseCoreKbd, &state);
    int level = -1;
    // A spare code mapped by mapSpares takes precedence over the layout.
    unsigned int keycode = m_spares.value(keysym, 0);
    const bool viaSpare = keycode != 0;
    if (!viaSpare)
        keycode = keycodeOf(keysym, state.group, &level);
    // A character with neither a spare code nor a plain or shifted level is skipped.
    if (keycode == 0 || (!viaSpare && level < 0))
        return;
    // Caps Lock turns a letter's case: Shift is what the level asks for,
    // turned over when the lock is on. A spare key has the character at
    // both levels.
    const bool capsLock = state.locked_mods & LockMask;
    const bool letter = character.toLower() != character.toUpper();
    // For 'A' at level 1 with Caps Lock off, 1 != false, so Shift is held. With Caps Lock on it is
    // 1 != true, so Shift is not held and the lock supplies the capital. For '1' at level 0, the
    // lock does not count because '1' is not a letter.
    const bool shift = !viaSpare && ((level == 1) != (capsLock && letter));
    // The stroke's own modifiers are held together with any Shift the level needs.
    const int held = modifiers | (shift ? AutoTypeSequence::Shift : 0);
    setModifiers(held, true);
    pressKeycode(keycode, true);
    pressKeycode(keycode, false);
    setModifiers(held, false);
    XFlush(display());
}

void KeyTyper::releaseHeldModifiers()
{
    // The 32 bytes give one bit for each of 256 key codes; key code k is bit k%8 of byte k/8.
    char keys[32];
    XQueryKeymap(display(), keys);
    XModifierKeymap* map = XGetModifierMapping(display());
    // The modifier map has 8 rows of max_keypermod codes each; a zero is an empty slot.
    for (int i = 0; i < 8 * map->max_keypermod; ++i) {
        const KeyCode code = map->modifiermap[i];
        if (code != 0 && (keys[code / 8] & (1 << (code % 8))))
            pressKeycode(code, false);
    }
    XFreeModifiermap(map);
    XFlush(display());
}

void KeyTyper::mapSpares()
{
    XkbStateRec state{};
    XkbGetState(display(), XkbUseCoreKbd, &state);
    QList<unsigned long> needed;
    // Only characters missing from levels 0 and 1 of the current group are collected, each keysym
    // once.
    for (const AutoTypeSequence::Stroke& stroke : m_strokes) {
        if (stroke.kind != AutoTypeSequence::Stroke::Kind::Character)
            continue;
        const unsigned long keysym = keysymOf(stroke.character);
        int level = -1;
        if ((keycodeOf(keysym, state.group, &level) == 0 || level < 0) && !needed.contains(keysym))
            needed.append(keysym);
    }
    if (needed.isEmpty())
        return;
    int first = 0;
    int last = 0;
    XDisplayKeycodes(display(), &first, &last);
    int perCode = 0;
    KeySym* map = XGetKeyboardMapping(display(), KeyCode(first), last - first + 1, &perCode);
    // The highest key codes without any symbol are the least likely in use.
    for (int code = last; code >= first && !needed.isEmpty(); --code) {
        bool empty = true;
        for (int i = 0; i < perCode; ++i)
            empty = empty && map[(code - first) * perCode + i] == NoSymbol;
        if (!empty)
            continue;
        // The same keysym at both levels keeps the character the same whatever the Shift state.
        KeySym both[2] = {needed.first(), needed.first()};
        XChangeKeyboardMapping(display(), code, 2, both, 1);
        m_spares.insert(needed.takeFirst(), unsigned(code));
    }
    XFree(map);
    // The sync makes the server apply the new mapping before the first key is sent.
    XSync(display(), False);
}

void KeyTyper::restoreSpares()
{
    // With no connection, m_spares is left as it is.
    if (m_spares.isEmpty() || !X11Connection::instance())
        return;
    KeySym none[1] = {NoSymbol};
    // Each spare code is set back to a single NoSymbol.
    for (const unsigned int code : qAsConst(m_spares))
        XChangeKeyboardMapping(display(), int(code), 1, none, 1);
    XSync(display(), False);
    m_spares.clear();
}
