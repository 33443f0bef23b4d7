/*
 * Builds the benchmark environment and its data. runBenchmarks points HOME and the XDG data and
 * config folders at a temporary folder, then runs the benchmarks under an offscreen application
 * object. BenchWallet's constructor replaces the wallet file with a fresh one and fills it with
 * raw SQL inserts in a single transaction. writeKeePassXml then reads the open wallet back and
 * writes it as nested XML groups and entries.
 */
#include "benchwallet.h"

#include "randomstring.h"
#include "valuecipher.h"
#include "walletdatabase.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QMultiHash>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

const QString BenchWallet::Password = QStringLiteral("benchmark master password");

int runBenchmarks(int argc, char** argv, const std::function<void()>& beforeExit)
{
    // The temporary folder lives until this function returns, so any fixture that uses it must be
    // released in beforeExit.
    QTemporaryDir home;
    // The environment is set before the application object is made, so settings and data paths
    // resolve inside the temporary folder rather than the user's own.
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // This runs before the application object is destroyed at the end of the function. The
    // function returns 0 whether or not a benchmark was skipped with an error.
    if (beforeExit)
        beforeExit();
    return 0;
}

BenchWallet::BenchWallet()
{
    // These names decide where settings and the wallet file are looked up, so they must be set
    // before databaseFilePath is called.
    QCoreApplication::setOrganizationName(QStringLiteral("Tormelin Software"));
    QCoreApplication::setApplicationName(QStringLiteral("Kelvaron"));
    if (WalletDatabase::instance())
        WalletDatabase::instance()->close();
    // Any existing database is closed and its file deleted, so each construction starts from an
    // empty wallet that initialiseWallet then protects with Password.
    QFile::remove(WalletDatabase::databaseFilePath());
    openWalletDatabase();
    WalletDatabase* db = WalletDatabase::instance();
    db->initialiseWallet(Password);

    const QString now = currentTimestamp();
    // Every stored name and value is encrypted with the master password, as the wallet would store
    // it. The ok flag is not read.
    const auto cipher = [](const QString& text) {
        bool ok = false;
        return encryptValue(text, Password, &ok);
    };
    // A single transaction around all the inserts commits once at the end, instead of once per
    // row.
    QSqlDatabase::database().transaction();
    QSqlQuery item;
    item.prepare(QStringLiteral("INSERT INTO kelvaron_items (item_id, parent_id, name, icon, "
                                "folder, create_timestamp, change_timestamp) VALUES (?, ?, ?, ?, "
                                "?, ?, ?)"));
    QSqlQuery field;
    field.prepare(QStringLiteral("INSERT INTO kelvaron_fields (item_id, field_id, type, value, "
                                 "change_timestamp, sort_weight) VALUES (?, ?, ?, ?, ?, ?)"));
    const QStringList types = {"USER", "PASS", "LINK", "NOTE", "MAIL"};
    // Values are bound by position, so their order must match the columns in the prepared
    // statement.
    const auto addRow = [&](QSqlQuery& query, const QVariantList& values) {
        for (int i = 0; i < values.size(); ++i)
            query.bindValue(i, values[i]);
        query.exec();
    };
    // This inserts 500 folders, each with 20 items of 5 fields: 10,500 item rows and 50,000 field
    // rows, plus the item added below.
    for (int f = 0; f < Folders; ++f) {
        const QString folderId = randomString(ItemIdLength);
        folderIds.append(folderId);
        addRow(item, {folderId, RootItemId, cipher(QStringLiteral("Folder %1").arg(f)), "folder", 1,
                      now, now});
        for (int i = 0; i < ItemsPerFolder; ++i) {
            const QString itemId = randomString(ItemIdLength);
            addRow(item, {itemId, folderId, cipher(QStringLiteral("Account %1-%2").arg(f).arg(i)),
                          "key", 0, now, now});
            // Field ids are zero-padded to three digits, F000 to F004. Their sort weights are 100
            // to 500, so the fields keep their insertion order.
            for (int k = 0; k < FieldsPerItem; ++k)
                addRow(field,
                       {itemId, QStringLiteral("F%1").arg(k, 3, 10, QLatin1Char('0')), types[k],
                        cipher(QStringLiteral("value %1 of %2").arg(k).arg(itemId)), now,
                        (k + 1) * 100});
        }
    }
    itemWithTwentyFields = randomString(ItemIdLength);
    addRow(item, {itemWithTwentyFields, RootItemId, cipher(QStringLiteral("Twenty")), "key", 0, now,
                  now});
    // The five types repeat in turn, so for example k = 7 takes types[2], LINK. The ids run from
    // T000 to T019.
    for (int k = 0; k < 20; ++k)
        addRow(field, {itemWithTwentyFields, QStringLiteral("T%1").arg(k, 3, 10, QLatin1Char('0')),
                       types[k % types.size()], cipher(QStringLiteral("twenty %1").arg(k)), now,
                       (k + 1) * 100});
    QSqlDatabase::database().commit();
}

QString BenchWallet::addFolderOfThousand()
{
    WalletDatabase* db = WalletDatabase::instance();
    // The folder itself goes through addItem, which returns its id. Only its 1,000 children are
    // inserted directly.
    const QString folder = db->addItem(QString(), RootItemId, QStringLiteral("Thousand"),
                                       QStringLiteral("folder"), true)
                               .itemId;
    const QString now = currentTimestamp();
    QSqlDatabase::database().transaction();
    QSqlQuery item;
    // The folder column is the literal 0 in the SQL, so only six values are bound for each row.
    item.prepare(QStringLiteral("INSERT INTO kelvaron_items (item_id, parent_id, name, icon, "
                                "folder, create_timestamp, change_timestamp) VALUES (?, ?, ?, ?, "
                                "0, ?, ?)"));
    for (int i = 0; i < 1000; ++i) {
        bool ok = false;
        item.bindValue(0, randomString(ItemIdLength));
        item.bindValue(1, folder);
        item.bindValue(2, encryptValue(QStringLiteral("Site %1").arg(i), Password, &ok));
        item.bindValue(3, QStringLiteral("key"));
        item.bindValue(4, now);
        item.bindValue(5, now);
        item.exec();
    }
    QSqlDatabase::database().commit();
    return folder;
}

namespace {

// Maps USER, PASS, LINK and NOTE to the XML format's standard keys. Any other type, such as MAIL,
// is keyed by its label's name.
QString keePassKey(const FieldRecord& field)
{
    static const QHash<QString, QString> keys = {
        {QStringLiteral("USER"), QStringLiteral("UserName")},
        {QStringLiteral("PASS"), QStringLiteral("Password")},
        {QStringLiteral("LINK"), QStringLiteral("URL")},
        {QStringLiteral("NOTE"), QStringLiteral("Notes")}};
    return keys.value(field.type, field.label.labelName);
}

// Writes one group and recurses into each child folder, so the nesting of the XML follows the
// wallet's folder tree.
void writeGroup(QFile* file, const QString& groupId, const QString& name,
                const QMultiHash<QString, ItemRecord>& children,
                const QHash<QString, QList<FieldRecord>>& fieldsOf)
{
    file->write(QStringLiteral("<Group><Name>%1</Name>\n").arg(name.toHtmlEscaped()).toUtf8());
    for (const ItemRecord& child : children.values(groupId)) {
        if (child.folder) {
            writeGroup(file, child.itemId, child.name, children, fieldsOf);
            continue;
        }
        QString entry = QStringLiteral("<Entry><String><Key>Title</Key><Value>%1</Value></String>")
                            .arg(child.name.toHtmlEscaped());
        // KeePass keys are unique in an entry: a second field of a label
        // takes a number.
        QSet<QString> used{QStringLiteral("Title")};
        for (const FieldRecord& field : fieldsOf.value(child.itemId)) {
            QString key = keePassKey(field);
            // Repeated keys get a number: a second PASS field becomes "Password 2" and a third
            // "Password 3". Title is reserved from the start, so a field named Title becomes
            // "Title 2".
            for (int n = 2; used.contains(key); ++n)
                key = keePassKey(field) + QStringLiteral(" %1").arg(n);
            used.insert(key);
            entry += QStringLiteral("<String><Key>%1</Key><Value>%2</Value></String>")
                         .arg(key.toHtmlEscaped(), field.value.toHtmlEscaped());
        }
        file->write((entry + QStringLiteral("</Entry>\n")).toUtf8());
    }
    file->write("</Group>\n");
}

} // namespace

void writeKeePassXml(const QString& path)
{
    WalletDatabase* db = WalletDatabase::instance();
    QMultiHash<QString, ItemRecord> children;
    // Items are indexed by parent id, so writeGroup can look up each folder's children directly.
    // The root is left out because it is written as the outermost group.
    for (const ItemRecord& item : db->listLiveItems()) {
        if (item.itemId != RootItemId)
            children.insert(item.parentId, item);
    }
    QHash<QString, QList<FieldRecord>> fieldsOf;
    for (const auto& field : db->listLiveFields())
        fieldsOf[field.first].append(field.second);
    QFile file(path);
    // If the file cannot be opened, nothing is written and no error is reported.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    file.write("<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\n<KeePassFile><Meta>"
               "<DatabaseName>bench</DatabaseName></Meta><Root>\n");
    writeGroup(&file, RootItemId, QStringLiteral("Root"), children, fieldsOf);
    file.write("</Root></KeePassFile>\n");
}
