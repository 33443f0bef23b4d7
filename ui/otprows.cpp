/*
 * Keeps the field list's one-time-password rows and rewrites their value column once a second. add
 * parses each key once, writes its text at once and arms the single-shot timer if it is idle. tick
 * refreshes every row and re-arms the timer, so it runs until clear stops it. codeOf and afterUse
 * parse their text afresh.
 */
#include "otprows.h"

#include "onetimepassword.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QTreeWidgetItem>

namespace {

constexpr int ValueColumn = 1;

} // namespace

OtpRows::OtpRows(QObject* parent) : QObject(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &OtpRows::tick);
}

void OtpRows::add(QTreeWidgetItem* row, const QString& keyText, bool secretShown)
{
    QString problem;
    // Only the raw item pointer is kept, so clear must run before the list's items are deleted, or
    // refresh would write to freed rows.
    m_rows.append({row, keyText, OtpKey::parse(keyText, &problem), secretShown});
    row->setText(ValueColumn, textOf(m_rows.last(), QDateTime::currentSecsSinceEpoch()));
    if (!m_timer.isActive())
        scheduleTick();
}

void OtpRows::clear()
{
    m_timer.stop();
    m_rows.clear();
}

void OtpRows::refresh(qint64 unixTime)
{
    for (const Row& row : qAsConst(m_rows))
        row.item->setText(ValueColumn, textOf(row, unixTime));
}

void OtpRows::tick()
{
    refresh(QDateTime::currentSecsSinceEpoch());
    scheduleTick();
}

void OtpRows::scheduleTick()
{
    // Just after the next whole second, when a code may change.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // At 12.300 s this waits 1000 - 300 + 5 = 705 ms, so the tick falls at 13.005 s, just past the
    // boundary.
    m_timer.start(int(1000 - now % 1000) + 5);
}

QString OtpRows::textOf(const Row& row, qint64 unixTime)
{
    const OtpKey& key = row.key;
    if (!key.isValid()) {
        // A value that did not decipher says so, as every other field does.
        const QString unreadable = QCoreApplication::translate("", "(unreadable)");
        // The text shows as it is when it is the unreadable marker or while secrets are shown;
        // otherwise a placeholder hides it.
        return row.keyText == unreadable || row.secretShown ? row.keyText
                                                            : tr("(not a usable key)");
    }
    QString text = key.kind() == OtpKey::Kind::Hotp
                       ? tr("Next code")
                       : tr("%1 · %2 s")
                             .arg(OneTimePassword::grouped(OneTimePassword::atTime(key, unixTime)))
                             .arg(OneTimePassword::secondsLeft(key, unixTime));
    if (row.secretShown)
        text += QStringLiteral("   ") + row.keyText;
    return text;
}

QString OtpRows::codeOf(const QString& keyText, qint64 unixTime, int* validFor)
{
    QString problem;
    const OtpKey key = OtpKey::parse(keyText, &problem);
    *validFor = 0;
    if (!key.isValid())
        return {};
    if (key.kind() == OtpKey::Kind::Totp)
        *validFor = OneTimePassword::secondsLeft(key, unixTime);
    return OneTimePassword::current(key, unixTime);
}

QString OtpRows::afterUse(const QString& keyText)
{
    QString problem;
    const OtpKey key = OtpKey::parse(keyText, &problem);
    if (!key.isValid() || key.kind() != OtpKey::Kind::Hotp)
        return keyText;
    // Counter 7 becomes 8, and the key is written back as a URI, whatever form the stored text
    // had.
    return key.withCounter(key.counter() + 1).toUri();
}
