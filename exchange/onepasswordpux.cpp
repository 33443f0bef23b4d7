/*
 * Reads a 1Password 1PUX zip export into an import plan. The archive must hold export.data, and
 * the declared sizes of all its files must fit the reader's bound before anything is extracted.
 * The JSON is walked from accounts through vaults to items. Each vault's name becomes a folder,
 * with archived items in a sub-folder. Each item with a document id is recorded by the index it
 * gets in the plan. readFiles then uses these indexes to attach files under files/ to their items,
 * or offers them unattached.
 */
#include "onepasswordpux.h"

#include "entrybuilder.h"
#include "importreader.h"
#include "unzip.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString DataName = QStringLiteral("export.data");
const QString FilesFolder = QStringLiteral("files/");

QString stringOf(const QJsonValue& value)
{
    // Numbers are cut to whole numbers, so 2025.0 gives "2025".
    if (value.isDouble())
        return QString::number(qint64(value.toDouble()));
    // An object, such as an address, becomes its non-empty members joined by ", " in the object's
    // key order.
    if (value.isObject()) {
        QStringList parts;
        for (const QJsonValue part : value.toObject())
            if (!stringOf(part).trimmed().isEmpty())
                parts.append(stringOf(part).trimmed());
        return parts.join(QStringLiteral(", "));
    }
    return value.toString();
}

QDateTime secondsTime(const QJsonValue& value)
{
    // Anything that is not a number, a missing value included, gives an invalid time.
    return value.isDouble() ? QDateTime::fromSecsSinceEpoch(qint64(value.toDouble()), Qt::UTC)
                            : QDateTime();
}

// One field of a section: its value object holds one key naming its kind.
void addSectionField(EntryBuilder& entry, const QJsonObject& field)
{
    const QString title = field.value(QLatin1String("title")).toString();
    const QJsonObject value = field.value(QLatin1String("value")).toObject();
    if (value.isEmpty())
        return;
    // Only the first key is used as the kind; any others in the value object are ignored.
    const QString kind = value.keys().first();
    const QJsonValue content = value.value(kind);
    if (kind == QLatin1String("totp"))
        entry.add("TOTP", content.toString());
    else if (kind == QLatin1String("date"))
        entry.addNamed(title, secondsTime(content).date().toString(Qt::ISODate));
    else if (kind == QLatin1String("monthYear")) {
        const QString digits = stringOf(content);
        // Six digits are read as year and month: 202512 gives "2025-12". Any other length is kept
        // as it is.
        entry.addNamed(title, digits.size() == 6 ? digits.left(4) + '-' + digits.mid(4) : digits);
    } else
        entry.addNamed(title, stringOf(content), kind == QLatin1String("concealed"));
}

QString previousPassword(const QJsonObject& details, const QString& current)
{
    QString previous;
    // Starts below any time, so the first qualifying entry is always taken, even one with no time
    // (read as 0).
    qint64 when = -1;
    for (const QJsonValue old : details.value(QLatin1String("passwordHistory")).toArray()) {
        const QJsonObject object = old.toObject();
        const QString password = object.value(QLatin1String("value")).toString();
        const qint64 time = qint64(object.value(QLatin1String("time")).toDouble());
        // The newest time wins, and ties go to the later entry in the array. The current password
        // and empty ones are skipped.
        if (!password.isEmpty() && password != current && time >= when) {
            previous = password;
            when = time;
        }
    }
    return previous;
}

ImportPlan::Entry itemEntry(int number, const QStringList& path, const QJsonObject& item)
{
    const QJsonObject overview = item.value(QLatin1String("overview")).toObject();
    const QJsonObject details = item.value(QLatin1String("details")).toObject();
    EntryBuilder entry(number, path, overview.value(QLatin1String("title")).toString());
    QString password;
    for (const QJsonValue login : details.value(QLatin1String("loginFields")).toArray()) {
        const QJsonObject field = login.toObject();
        const QString designation = field.value(QLatin1String("designation")).toString();
        const QString value = field.value(QLatin1String("value")).toString();
        if (designation == QLatin1String("username"))
            entry.add("USER", value);
        else if (designation == QLatin1String("password"))
            entry.add("PASS", password = value);
        else
            entry.addNamed(field.value(QLatin1String("name")).toString(), value,
                           field.value(QLatin1String("fieldType")).toString() == "P");
    }
    // The primary address comes first, then each further one not already listed.
    QStringList addresses{overview.value(QLatin1String("url")).toString()};
    for (const QJsonValue url : overview.value(QLatin1String("urls")).toArray())
        if (!addresses.contains(url.toObject().value(QLatin1String("url")).toString()))
            addresses.append(url.toObject().value(QLatin1String("url")).toString());
    for (const QString& address : addresses)
        entry.add("LINK", address);
    entry.add("NOTE", details.value(QLatin1String("notesPlain")).toString());
    for (const QJsonValue section : details.value(QLatin1String("sections")).toArray())
        for (const QJsonValue field : section.toObject().value(QLatin1String("fields")).toArray())
            addSectionField(entry, field.toObject());
    entry.add("OLDP", previousPassword(details, password));
    QStringList tags;
    for (const QJsonValue tag : overview.value(QLatin1String("tags")).toArray())
        tags.append(tag.toString());
    entry.addTags(tags);
    ImportPlan::Entry taken = entry.take();
    taken.created = secondsTime(item.value(QLatin1String("createdAt")));
    taken.modified = secondsTime(item.value(QLatin1String("updatedAt")));
    return taken;
}

void readVaults(const QJsonObject& data, ImportPlan* plan, QHash<QString, int>* documents)
{
    // Numbers run across all vaults and accounts, one per item, in the order items appear.
    int number = 0;
    for (const QJsonValue account : data.value(QLatin1String("accounts")).toArray()) {
        for (const QJsonValue vaultValue :
             account.toObject().value(QLatin1String("vaults")).toArray()) {
            const QJsonObject vault = vaultValue.toObject();
            const QString name = vault.value(QLatin1String("attrs"))
                                     .toObject()
                                     .value(QLatin1String("name"))
                                     .toString();
            // A vault without a name is still given a folder.
            const QStringList path{name.isEmpty() ? QCoreApplication::translate("", "Vault")
                                                  : name};
            for (const QJsonValue itemValue : vault.value(QLatin1String("items")).toArray()) {
                const QJsonObject item = itemValue.toObject();
                ++number;
                const bool archived =
                    item.value(QLatin1String("state")).toString() == QLatin1String("archived");
                const QString document = item.value(QLatin1String("details"))
                                             .toObject()
                                             .value(QLatin1String("documentAttributes"))
                                             .toObject()
                                             .value(QLatin1String("documentId"))
                                             .toString();
                if (!document.isEmpty())
                    documents->insert(document, plan->entries.size());
                plan->add(itemEntry(
                    number,
                    archived ? path + QStringList{QCoreApplication::translate("", "Archived")}
                             : path,
                    item));
            }
        }
    }
}

// The files under files/, each offered to be saved; named after its item
// when its name begins with a document's id.
void readFiles(UnZip& zip, const QHash<QString, int>& documents, ImportPlan* plan)
{
    for (const UnZip::EntryInfo& info : zip.entryList()) {
        // Only files below files/ are read; directory records are skipped.
        if (!info.name.startsWith(FilesFolder) || info.name.endsWith(QLatin1Char('/')))
            continue;
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        // A file that cannot be extracted is silently left out.
        if (zip.extractFile(info.name, &buffer) != UnZip::Ok)
            continue;
        const QString name = info.name.mid(FilesFolder.size());
        ImportPlan::Attachment attachment{{}, QString(), name, buffer.data()};
        // The id is the text before the first "__". For example, "abc__scan.pdf" gives id "abc",
        // and the attachment is named "scan.pdf".
        const QString id = name.section(QStringLiteral("__"), 0, 0);
        if (documents.contains(id)) {
            const ImportPlan::Entry& entry = plan->entries.value(documents.value(id));
            attachment.folderPath = entry.folderPath;
            attachment.entryTitle = entry.title;
            attachment.name = name.section(QStringLiteral("__"), 1);
        }
        plan->attachments.append(attachment);
    }
    plan->noteAttachments();
}

} // namespace

bool OnePasswordPux::looksLike(const QByteArray& bytes)
{
    // Matches any zip archive; read refuses one that holds no export.data.
    return bytes.startsWith(QByteArrayLiteral("PK\x03\x04"));
}

ImportPlan OnePasswordPux::read(const QByteArray& bytes)
{
    // A copy that can be non-const, since QBuffer opens a non-const array.
    QByteArray archiveBytes = bytes;
    QBuffer archive(&archiveBytes);
    archive.open(QIODevice::ReadOnly);
    UnZip zip;
    if (zip.openArchive(&archive) != UnZip::Ok || !zip.fileList().contains(DataName))
        return ImportPlan::refused(QCoreApplication::translate(
            "", "This zip file is not a 1Password export: it holds no export.data."));
    qint64 declared = 0;
    for (const UnZip::EntryInfo& info : zip.entryList())
        declared += info.size;
    if (declared > ImportReader::MaxDecompressedBytes)
        return ImportPlan::refused(
            QCoreApplication::translate("",
                                        "The export unpacks to more than %1 MiB; it was not read.")
                .arg(ImportReader::MaxDecompressedBytes >> 20));
    QBuffer data;
    data.open(QIODevice::WriteOnly);
    if (zip.extractFile(DataName, &data) != UnZip::Ok)
        return ImportPlan::refused(QCoreApplication::translate(
            "", "The 1Password export is damaged: its export.data cannot be unpacked."));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data.data(), &error);
    if (!document.isObject())
        return ImportPlan::refused(
            QCoreApplication::translate("", "The 1Password export's data is not JSON: %1")
                .arg(error.errorString()));
    ImportPlan plan(ImportPlan::Places::Items);
    plan.format = QCoreApplication::translate("", "1Password 1PUX");
    QHash<QString, int> documents;
    readVaults(document.object(), &plan, &documents);
    // Runs after readVaults, so the document ids already map to entries.
    readFiles(zip, documents, &plan);
    return plan;
}
