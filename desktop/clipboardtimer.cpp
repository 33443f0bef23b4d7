/*
 * Counts down, one tick per tickMs, the seconds a copied secret may stay on the clipboard, then
 * clears it.
 */
#include "clipboardtimer.h"

#include "secretclipboard.h"
#include "settingskeys.h"

ClipboardTimer::ClipboardTimer(QObject* parent, int tickMs) : QObject(parent)
{
    m_timer.setInterval(tickMs);
    connect(&m_timer, &QTimer::timeout, this, &ClipboardTimer::tick);
}

void ClipboardTimer::copy(const QString& secret)
{
    copySecretToClipboard(secret);
    m_secondsLeft = SettingsKeys::clipboardClearSeconds();
    // A setting of 0 stops any running count and emits nothing.
    if (m_secondsLeft == 0) {
        m_timer.stop();
        return;
    }
    m_timer.start();
    emit countdown(m_secondsLeft);
}

void ClipboardTimer::tick()
{
    if (--m_secondsLeft > 0) {
        emit countdown(m_secondsLeft);
        return;
    }
    clearNow();
}

void ClipboardTimer::clearNow()
{
    const bool counting = m_timer.isActive();
    m_timer.stop();
    m_secondsLeft = 0;
    clearSecretFromClipboard();
    // countdown(0) is emitted only when a count was running.
    if (counting)
        emit countdown(0);
}
