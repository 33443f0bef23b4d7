#include "healthinput.h"

#include "walletdatabase.h"

#include <QSet>

namespace {

const QString PasswordValueType = QStringLiteral("pass");
const QString DateValueType = QStringLiteral("date");
const QString PreviousPasswordCode = QStringLiteral("OLDP");
const QString ExpiryCode = QStringLiteral("EXPD");
constexpr int MaxDepth = 256; // a damaged file's parents may form a cycle

void overwrite(QString& text)
{
    if (text.isDetached())
        text.fill(QChar(0));
    text.clear();
}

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
    for (const char* word : {"expir", "valid until", "valid to", "срок", "истек", "годен"})
        if (name.contains(QString::fromUtf8(word)))
            return true;
    return false;
}

bool HealthInput::isExamined(const LabelRecord& label)
{
    return isPassword(label) || isPreviousPassword(label) || isExpiry(label);
}

bool HealthInput::readStep(WalletDatabase* db, int pageSize)
{
    if (m_complete)
        return true;
    WalletDatabase::LivePage page = db->readLivePage(
        m_lastId, pageSize,
        m_scope == Scope::Report ? &HealthInput::isExamined : &HealthInput::isExpiry);
    for (const ItemRecord& item : page.items)
        m_items.insert(item.itemId, {item.parentId, item.name, item.icon, item.folder});
    m_fields.append(page.fields);
    for (auto& field : page.unreadable) {
        overwrite(field.second.value);
        m_unreadable.append(field);
    }
    if (page.items.size() < pageSize)
        m_complete = true;
    else
        m_lastId = page.items.constLast().itemId;
    return m_complete;
}

void HealthInput::wipe()
{
    for (auto& item : m_items)
        overwrite(item.name);
    for (auto& field : m_fields)
        overwrite(field.second.value);
    m_items.clear();
    m_fields.clear();
    m_unreadable.clear();
    m_lastId.clear();
    m_complete = false;
}

QString HealthInput::pathOf(const QString& itemId) const
{
    QStringList names;
    QSet<QString> seen;
    QString id = m_items.value(itemId).parentId;
    while (id != RootItemId && m_items.contains(id) && !seen.contains(id) &&
           seen.size() < MaxDepth) {
        seen.insert(id);
        names.prepend(m_items.value(id).name);
        id = m_items.value(id).parentId;
    }
    return QLatin1Char('/') + names.join(QLatin1Char('/'));
}
