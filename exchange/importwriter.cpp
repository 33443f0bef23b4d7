#include "importwriter.h"

#include "importeddate.h"
#include "walletdatabase.h"

#include <QCoreApplication>
#include <QDate>
#include <QHash>
#include <QSet>

namespace {

// The label code for every field, making the labels that are missing.
class LabelCodes
{
public:
    explicit LabelCodes(WalletDatabase* db) : m_db(db)
    {
        for (const LabelRecord& label : db->listLabels(0)) {
            m_byName.insert(label.labelName.toLower(), label.fieldType);
            m_labels.insert(label.fieldType, label);
        }
    }

    // The field as the wallet stores it: (code, value). A date or a time is
    // taken into the stored form; one that is not a date (or a time) goes,
    // as it is, to a text field named after its label, so that nothing is
    // lost and no editor reads it as a date it is not. An empty code when a
    // label could not be made.
    QPair<QString, QString> stored(const ImportPlan::Field& field)
    {
        const QString code = codeOf(field);
        const LabelRecord label = m_labels.value(code);
        const bool date = label.valueType == QLatin1String("date");
        if (code.isEmpty() || (!date && label.valueType != QLatin1String("time")))
            return {code, field.value};
        const QString value =
            date ? ImportedDate::storedDate(field.value) : ImportedDate::storedTime(field.value);
        if (!value.isEmpty())
            return {code, value};
        const ImportPlan::Field text{
            {},
            QCoreApplication::translate("", "%1 (text)").arg(label.labelName),
            field.value,
            false};
        return {codeOf(text), field.value};
    }

    // The field's code, or an empty text when its label could not be made.
    QString codeOf(const ImportPlan::Field& field)
    {
        if (!field.code.isEmpty())
            return field.code;
        const QString key = field.label.toLower();
        auto found = m_byName.constFind(key);
        if (found != m_byName.constEnd())
            return found.value();
        const QString valueType = field.secret ? QStringLiteral("pass") : QStringLiteral("text");
        const QString code =
            m_db->addCustomLabel(field.label, QStringLiteral("labelempty"), valueType);
        if (!code.isEmpty()) {
            m_byName.insert(key, code);
            m_labels.insert(code, LabelRecord{code, field.label, valueType, false, {}});
        }
        return code;
    }

private:
    WalletDatabase* m_db;
    QHash<QString, QString> m_byName;
    QHash<QString, LabelRecord> m_labels;
};

} // namespace

QString ImportWriter::folderName(const QDateTime& now)
{
    // The minute of the import, and a number when the root already holds a
    // live folder of that name (two imports within a minute).
    QSet<QString> taken;
    for (const ItemRecord& child : WalletDatabase::instance()->listChildren(RootItemId))
        taken.insert(child.name);
    const QString name = QCoreApplication::translate("", "Imported %1")
                             .arg(now.toString(QStringLiteral("yyyy-MM-dd HH:mm")));
    QString candidate = name;
    for (int number = 2; taken.contains(candidate); ++number)
        candidate = QStringLiteral("%1 (%2)").arg(name).arg(number);
    return candidate;
}

QString ImportWriter::write(const ImportPlan& plan, const QDateTime& now)
{
    WalletDatabase* db = WalletDatabase::instance();
    if (!plan.canBeWritten() || !db || !db->hasPassword())
        return {};
    QString top;
    const bool written = db->writeAll([&] {
        top =
            db->addItemWithFields(RootItemId, folderName(now), QStringLiteral("folder"), true, {});
        if (top.isEmpty())
            return false;
        const ImportPlan::FolderTree tree = plan.folderTree();
        QStringList folderIds;
        folderIds.reserve(tree.folders.size());
        const auto idOf = [&](int folder) { return folder < 0 ? top : folderIds.at(folder); };
        for (const ImportPlan::Folder& folder : tree.folders) {
            const QString id = db->addItemWithFields(idOf(folder.parent), folder.name,
                                                     QStringLiteral("folder"), true, {});
            if (id.isEmpty())
                return false;
            folderIds.append(id);
        }
        LabelCodes labels(db);
        for (int i = 0; i < plan.entries.size(); ++i) {
            const ImportPlan::Entry& entry = plan.entries.at(i);
            QList<QPair<QString, QString>> fields;
            for (const ImportPlan::Field& field : entry.fields) {
                fields.append(labels.stored(field));
                if (fields.last().first.isEmpty())
                    return false;
            }
            const QString id = db->addItemWithFields(idOf(tree.entryFolder.at(i)), entry.title,
                                                     entry.icon, false, fields);
            if (id.isEmpty())
                return false;
            // The times the file gives are the item's own.
            if ((entry.created.isValid() || entry.modified.isValid()) &&
                !db->setItemTimes(id, entry.created, entry.modified))
                return false;
        }
        return true;
    });
    return written ? top : QString();
}
