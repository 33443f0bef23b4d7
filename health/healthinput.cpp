/*
 * Loads wallet items and selected fields page by page, keeps them in memory, and overwrites them
 * on wipe. readStep advances a cursor of the last item id read, using a label test chosen by
 * scope; readFor repeats it within a time slice. The static label tests decide both what is read
 * and how HealthAnalysis routes each field. pathOf turns parent ids into folder paths.
 */
#include "healthinput.h"

#include "secretwipe.h"
#include "walletdatabase.h"

#include <QElapsedTimer>
#include <QSet>

namespace {

const QString PasswordValueType = QStringLiteral("pass");
const QString DateValueType = QStringLiteral("date");
const QString PreviousPasswordCode = QStringLiteral("OLDP");
const QString ExpiryCode = QStringLiteral("EXPD");
constexpr int MaxDepth = 256; // a damaged file's parents may form a cycle

} // namespace

bool HealthInput::isPassword(const LabelRecord& label)
{
    return label.valueType == PasswordValueType;
}

bool HealthInput::isPreviousPassword(const LabelRecord& label)
{
    return label.fieldType == PreviousPasswordCode;
}

bool HealthInput::isExpiry(const LabelRecord& label)
{
    if (label.fieldType == ExpiryCode)
        return true;
    if (label.valueType != DateValueType)
        return false;
    const QString name = label.labelName.toCaseFolded();
    // Only date-type labels are matched by name, as a case-folded substring; the built-in code
    // matches whatever its value type.
    for (const char* word : {"expir", "valid until", "valid to", "срок", "истек", "годен"})
        if (name.contains(QString::fromUtf8(word)))
            return true;
    return false;
}

bool HealthInput::isExamined(const LabelRecord& label)
{
    return isPassword(label) || isPreviousPassword(label) || isExpiry(label);
}

HealthInput::LabelTest HealthInput::isWanted(Scope scope)
{
    switch (scope) {
    case Scope::Expiries:
        return &HealthInput::isExpiry;
    case Scope::Passwords:
        return &HealthInput::isPassword;
    default:
        return &HealthInput::isExamined;
    }
}

bool HealthInput::readStep(WalletDatabase* db, int pageSize)
{
    // Once complete, calls do nothing until wipe clears the flag.
    if (m_complete)
        return true;
    // Only the report shows items: the other scopes need their ids alone.
    WalletDatabase::LivePage page =
        db->readLivePage(m_lastId, pageSize, isWanted(m_scope),
                         m_scope == Scope::Report ? WalletDatabase::ItemNames::Read
                                                  : WalletDatabase::ItemNames::Skipped);
    for (const ItemRecord& item : page.items)
        m_items.insert(item.itemId, {item.parentId, item.name, item.icon, item.folder});
    m_fields.append(page.fields);
    // What an unreadable field reads as is no secret: it is only dropped.
    for (auto& field : page.unreadable) {
        field.second.value.clear();
        m_unreadable.append(field);
    }
    // A full page may still be the last one. With pageSize 200 and 400 items, it is the third
    // call, reading no items, that completes.
    if (page.items.size() < pageSize)
        m_complete = true;
    else
        m_lastId = page.items.constLast().itemId;
    return m_complete;
}

void HealthInput::wipe()
{
    // Names and values are overwritten before the containers are cleared; unreadable values were
    // already cleared as they were read.
    for (auto& item : m_items)
        wipeSharedText(item.name);
    for (auto& field : m_fields)
        wipeSharedText(field.second.value);
    m_items.clear();
    m_fields.clear();
    m_unreadable.clear();
    m_lastId.clear();
    m_complete = false;
}

bool HealthInput::readFor(WalletDatabase* db, int milliseconds)
{
    QElapsedTimer slice;
    slice.start();
    // At least one page is read even with 0 milliseconds, since the time is checked only after
    // each step.
    while (!readStep(db))
        if (slice.elapsed() >= milliseconds)
            return false;
    return true;
}

QString HealthInput::pathOf(const QString& itemId) const
{
    QStringList names;
    QSet<QString> seen;
    QString id = m_items.value(itemId).parentId;
    // Stops at the root, at a parent that was not loaded, at a repeated id, or at MaxDepth, so a
    // top-level item gives "/".
    while (id != RootItemId && m_items.contains(id) && !seen.contains(id) &&
           seen.size() < MaxDepth) {
        seen.insert(id);
        names.prepend(m_items.value(id).name);
        id = m_items.value(id).parentId;
    }
    return QLatin1Char('/') + names.join(QLatin1Char('/'));
}
