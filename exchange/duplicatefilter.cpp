#include "duplicatefilter.h"

#include "walletdatabase.h"

#include <limits>
#include <QHash>
#include <QSet>

namespace {

// What makes two entries the same: the name, the first user name and the
// first web address, compared as a person would (spaces around ignored).
QString identity(const QString& name, const QString& user, const QString& address)
{
    return name.trimmed() + QChar(0) + user.trimmed() + QChar(0) + address.trimmed().toLower();
}

QSet<QString> walletIdentities()
{
    // The whole wallet in one read, only user names and addresses deciphered.
    const WalletDatabase::LivePage page = WalletDatabase::instance()->readLivePage(
        {}, std::numeric_limits<int>::max(), [](const LabelRecord& label) {
            return label.fieldType == QLatin1String("USER") ||
                   label.fieldType == QLatin1String("LINK");
        });
    QHash<QString, QPair<QString, QString>> firsts; // item id: first user name, first address
    for (const auto& field : page.fields) {
        QPair<QString, QString>& first = firsts[field.first];
        if (field.second.type == QLatin1String("USER") && first.first.isEmpty())
            first.first = field.second.value;
        if (field.second.type == QLatin1String("LINK") && first.second.isEmpty())
            first.second = field.second.value;
    }
    QSet<QString> identities;
    for (const ItemRecord& item : page.items)
        if (!item.folder)
            identities.insert(identity(item.name, firsts.value(item.itemId).first,
                                       firsts.value(item.itemId).second));
    return identities;
}

QString firstOf(const ImportPlan::Entry& entry, const QString& code)
{
    for (const ImportPlan::Field& field : entry.fields)
        if (field.code == code)
            return field.value;
    return {};
}

} // namespace

int DuplicateFilter::skipExisting(ImportPlan* plan)
{
    const QSet<QString> existing = walletIdentities();
    const int before = plan->entries.size();
    plan->entries.erase(std::remove_if(plan->entries.begin(), plan->entries.end(),
                                       [&](const ImportPlan::Entry& entry) {
                                           return existing.contains(identity(
                                               entry.title, firstOf(entry, QStringLiteral("USER")),
                                               firstOf(entry, QStringLiteral("LINK"))));
                                       }),
                        plan->entries.end());
    return before - plan->entries.size();
}
