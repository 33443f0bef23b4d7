#pragma once

#include "fieldrecord.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

class WalletDatabase;

// What the wallet-health report looks at, read from the unlocked wallet in
// pages so that the window is never held up for long: every live item and
// folder (for names and paths), and only the fields the report examines
// (passwords, previous passwords, expiration dates), deciphered, with
// their change times. It is never written anywhere, and wipe() overwrites it.
class HealthInput
{
public:
    struct Item
    {
        QString parentId;
        QString name;
        QString icon;
        bool folder = false;
    };
    using Field = QPair<QString, FieldRecord>; // the item's id and the field

    // What is read: every field the report examines, only the expiration
    // dates (what the notice at unlock needs; no password is deciphered for
    // it), or only the passwords.
    enum class Scope
    {
        Report,
        Expiries,
        Passwords
    };
    explicit HealthInput(Scope scope = Scope::Report) : m_scope(scope) {}
    ~HealthInput() { wipe(); }
    HealthInput(const HealthInput&) = delete;
    HealthInput& operator=(const HealthInput&) = delete;

    // Reads the next page; true once everything has been read.
    bool readStep(WalletDatabase* db, int pageSize = 200);
    // Reads pages for about milliseconds, so that the window stays
    // responsive; true once everything has been read.
    bool readFor(WalletDatabase* db, int milliseconds);
    bool isComplete() const { return m_complete; }
    void wipe();

    const QHash<QString, Item>& items() const { return m_items; }
    const QList<Field>& fields() const { return m_fields; }
    // Fields that did not open under the wallet's key (their values empty).
    const QList<Field>& unreadable() const { return m_unreadable; }
    // The item's folders from the root, "/" for the top level.
    QString pathOf(const QString& itemId) const;

    // Whether the report examines fields of label.
    static bool isExamined(const LabelRecord& label);
    static bool isPassword(const LabelRecord& label);
    static bool isPreviousPassword(const LabelRecord& label);
    // A date whose label says it is an expiration date: the built-in one,
    // or a date label of the user's or an import's named so.
    static bool isExpiry(const LabelRecord& label);

private:
    // The labels whose fields scope reads.
    using LabelTest = bool (*)(const LabelRecord&);
    static LabelTest isWanted(Scope scope);

    QHash<QString, Item> m_items;
    QList<Field> m_fields;
    QList<Field> m_unreadable;
    Scope m_scope;
    QString m_lastId;
    bool m_complete = false;
};
