#pragma once

#include "otpkey.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

class QTreeWidgetItem;

// The one-time-password rows of the field list. A time-based key's row shows
// its current code, grouped, and the seconds until the next ("123 456 · 17 s"),
// refreshed at every second while the row is shown; a counter-based key's row
// says "Next code". The key itself shows only while the item's secrets are
// shown. Nothing runs while no such row is shown, so nothing runs locked.
class OtpRows : public QObject
{
    Q_OBJECT

public:
    explicit OtpRows(QObject* parent);

    // row's value column now shows the field that holds keyText.
    void add(QTreeWidgetItem* row, const QString& keyText, bool secretShown);
    // The list is about to be emptied or refilled: no row is followed any more.
    void clear();
    // Writes every followed row's text as at unixTime.
    void refresh(qint64 unixTime);
    bool isRunning() const { return m_timer.isActive(); }

    // The code to copy for keyText at unixTime (a counter-based key's at its
    // counter), with, for a time-based key, how many seconds it stays valid;
    // empty when keyText is not a usable key.
    static QString codeOf(const QString& keyText, qint64 unixTime, int* validFor);
    // What the field holds once its code has been used: a counter-based key
    // one counter further on, any other key as it is.
    static QString afterUse(const QString& keyText);

private:
    // A followed row and its key, read once when the row is added.
    struct Row
    {
        QTreeWidgetItem* item;
        QString keyText;
        OtpKey key;
        bool secretShown;
    };
    // What row shows at unixTime.
    static QString textOf(const Row& row, qint64 unixTime);
    void tick();
    void scheduleTick();

    QList<Row> m_rows;
    QTimer m_timer;
};
