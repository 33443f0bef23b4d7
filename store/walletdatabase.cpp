/*
 * Opens, checks, unlocks and writes the one wallet file through Qt's default SQLite connection,
 * held by a process-wide WalletDatabase. open() refuses any file other than a missing or empty one
 * or a SQLite file holding only the wallet's schema, and records the outcome as a State and a
 * problem text instead of throwing. checkPassword() unlocks by deciphering the root item's name.
 * For a sealed wallet it also keeps a StructureSeal, but only when the file passes verify();
 * without one, canWrite() refuses. Every write passes through beginTransaction() and
 * commitOrRollback(), which start the seal's record of changed rows and write its MAC as the
 * transaction's last step. write() and writeAll() wrap a body so that a failing body leaves
 * nothing behind.
 */
#include "walletdatabase.h"

#include "filesafety.h"
#include "randomstring.h"
#include "rollbackguard.h"
#include "sealedtext.h"
#include "structureseal.h"
#include "valueplace.h"
#include "walletrowaccess.h"

#include <cstdlib>
#include <memory>
#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QVariant>

// The root item's enciphered name is what checkPassword deciphers to test a password, and census
// leaves this row out of its counts.
const QString RootItemId = QStringLiteral("__ROOT__");

namespace {

// The single wallet, replaced whole by each openWalletDatabase call; instance() returns null
// before the first call.
std::unique_ptr<WalletDatabase>& walletInstance()
{
    static std::unique_ptr<WalletDatabase> instance;
    return instance;
}

// Called by write() after each transaction that commits, never after a rollback, and not for the
// nested bodies of writeAll.
std::function<void()>& writeObserver()
{
    static std::function<void()> observer;
    return observer;
}

// How long a statement waits for another program that holds the file.
constexpr int BusyTimeoutMs = 3000;

// createSchema runs these in order. These four table names and tree_idx1 are the only objects
// isWalletSchemaObject accepts, so an object added here must be added there too.
const char* const SchemaStatements[] = {
    "CREATE TABLE IF NOT EXISTS kelvaron_properties ( database_id      CHAR(32) PRIMARY KEY  NOT "
    "NULL ,   lang             CHAR(2) NOT NULL ,   version          CHAR(10),    email            "
    "CHAR(200),   sync_timestamp   DATETIME,    update_timestamp DATETIME)  ",
    "CREATE TABLE IF NOT EXISTS kelvaron_labels ( field_type       CHAR(4) PRIMARY KEY  NOT NULL  "
    ",   label_name       VARCHAR(255),        value_type       VARCHAR(10),         icon          "
    "   CHAR(48),            system           BOOL DEFAULT 0,      change_timestamp DATETIME,      "
    "      deleted          BOOL DEFAULT 0)    ",
    "CREATE TABLE IF NOT EXISTS kelvaron_fields ( item_id          CHAR(8) NOT NULL ,   field_id  "
    "       CHAR(4) NOT NULL ,   type             CHAR(4),   value            BLOB,   "
    "change_timestamp DATETIME,   deleted          BOOL DEFAULT 0,   sort_weight      INTEGER, "
    "PRIMARY KEY (item_id,field_id) )",
    "CREATE TABLE IF NOT EXISTS kelvaron_items ( item_id          CHAR(8) PRIMARY KEY  NOT NULL ,  "
    " parent_id        CHAR(8),    name             BLOB,       icon             CHAR(48),   "
    "field_id         CHAR(4),    folder           BOOL,       create_timestamp DATETIME,   "
    "change_timestamp DATETIME,   deleted          BOOL DEFAULT 0)",
    "CREATE INDEX tree_idx1 ON kelvaron_items(parent_id)",
};

} // namespace

WalletDatabase::WalletDatabase() = default;

WalletDatabase::~WalletDatabase()
{
    // Drops the cipher and the seal, so their key bytes are overwritten when the wallet object
    // goes away.
    forgetPassword();
}

WalletDatabase* WalletDatabase::instance()
{
    return walletInstance().get();
}

QString WalletDatabase::dataFolderPath()
{
    return QDir::toNativeSeparators(QStandardPaths::writableLocation(QStandardPaths::DataLocation));
}

QString WalletDatabase::databaseFilePath()
{
    return QDir::toNativeSeparators(dataFolderPath() + QDir::separator() +
                                    QStringLiteral("kelvaron.dat"));
}

// The autoindex prefix covers the indexes SQLite makes for the tables' text primary keys, for
// example the one behind kelvaron_fields' (item_id, field_id).
bool WalletDatabase::isWalletSchemaObject(const QString& type, const QString& name)
{
    static const QSet<QString> tables = {
        QStringLiteral("kelvaron_items"), QStringLiteral("kelvaron_fields"),
        QStringLiteral("kelvaron_labels"), QStringLiteral("kelvaron_properties")};
    if (type == QLatin1String("table"))
        return tables.contains(name);
    return type == QLatin1String("index") &&
           (name == QLatin1String("tree_idx1") ||
            name.startsWith(QLatin1String("sqlite_autoindex_kelvaron_")));
}

// Any exception from construction or open() gives false. A file that open() refuses still gives
// true, and its reason is held in the instance's state.
bool openWalletDatabase()
{
    try {
        walletInstance() = std::make_unique<WalletDatabase>();
        WalletDatabase* db = walletInstance().get();
        // Removes any default connection a previous wallet left open. After that the default
        // connection is not open, so open() runs against the file.
        db->close();
        if (!QSqlDatabase::database(QLatin1String(QSqlDatabase::defaultConnection), false).isOpen())
            db->open();
        return true;
    } catch (...) {
        return false;
    }
}

QString currentTimestamp()
{
    // UTC in a fixed-width form whose text order is also time order.
    return QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString languageCode()
{
    // Only "en" and "ru" are kept from the system locale's first two letters; any other or empty
    // locale gives "en".
    const QString code = QLocale::system().name().left(2);
    if (!code.isEmpty() && QStringLiteral("en,ru").contains(code))
        return code;
    return QStringLiteral("en");
}

void WalletDatabase::open()
{
    // Resets the outcome of any earlier open, so a reopen starts from Ready with no problem text.
    m_freshFile = false;
    m_state = State::Ready;
    m_problem.clear();
    const QString folder = dataFolderPath();
    QDir().mkpath(folder);
    // The folder is narrowed before the file is created in it.
    FileSafety::hideFromOthers(folder);
    const QString path = databaseFilePath();
    const QFileInfo info(path);
    // Only a missing or empty file is a new wallet; anything else that is
    // not SQLite is never written.
    m_freshFile = !info.exists() || info.size() == 0;
    // A non-empty file without the SQLite header is refused before SQLite is asked to open it.
    if (!m_freshFile && !hasSqliteHeader(path)) {
        refuse(State::Damaged, QCoreApplication::translate("", "it is not a Kelvaron wallet"));
        return;
    }
    // An existing file is narrowed. A missing one is created private first, so SQLite opens a file
    // that already has the narrow permissions.
    if (info.exists())
        FileSafety::hideFromOthers(path);
    else
        FileSafety::createPrivateFile(path);

    // No connection name is given, so this becomes the default connection that every bare
    // QSqlQuery in this file uses.
    m_connection = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
    m_connection.setDatabaseName(path);
    // A statement waits up to 3000 ms for another holder of the file. After that it fails with the
    // busy codes that checkExistingFile reports as Busy.
    m_connection.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(BusyTimeoutMs));
    if (!m_connection.open()) {
        refuse(State::Damaged, m_connection.lastError().text());
        return;
    }
    // The seal is followed through the address of m_seal. Each change is delivered to whatever
    // seal m_seal holds then, such as one set after unlock or by reencryptAll, and to none while
    // it is empty.
    StructureSeal::followChanges(m_connection, &m_seal);
    // checkExistingFile can turn m_freshFile on for a SQLite file without tables, so the test
    // below reads the updated value.
    if (!m_freshFile && !checkExistingFile())
        return;
    if (m_freshFile && !createSchema()) {
        refuse(State::Damaged,
               QCoreApplication::translate("", "a new wallet could not be created in it"));
        return;
    }
    // A file whose protection cannot be used is refused before anything is written.
    if (const QString problem = readProperties(); !problem.isEmpty())
        refuse(State::Damaged, problem);
}

bool WalletDatabase::hasSqliteHeader(const QString& path)
{
    QFile file(path);
    // The 16 bytes include the terminating NUL of the 15-character text, which matches SQLite's
    // header string.
    return file.open(QIODevice::ReadOnly) && file.read(16) == QByteArray("SQLite format 3", 16);
}

void WalletDatabase::refuse(State state, const QString& problem)
{
    // Only records the refusal; callers return straight after it, so nothing is written to a
    // refused file.
    m_state = state;
    m_problem = problem;
    qDebug() << "The wallet file cannot be used:" << problem;
}

bool WalletDatabase::checkExistingFile()
{
    // A file held by another program for longer than the busy timeout, or
    // one that SQLite finds damaged, is reported and never written.
    QSqlQuery check;
    // Native codes 5 and 6 are SQLite's BUSY and LOCKED, meaning another program holds the file,
    // as opposed to a damaged one.
    if (!check.exec(QStringLiteral("PRAGMA quick_check")) || !check.next()) {
        const bool busy = check.lastError().nativeErrorCode() == QLatin1String("5") ||
                          check.lastError().nativeErrorCode() == QLatin1String("6");
        refuse(busy ? State::Busy : State::Damaged, check.lastError().text());
        return false;
    }
    // quick_check returns a single "ok" row for a sound file; any other first row describes
    // damage.
    if (check.value(0).toString() != QLatin1String("ok")) {
        refuse(State::Damaged, QCoreApplication::translate("", "the file is damaged"));
        return false;
    }
    // Releases the check's statement before the counting queries run.
    check.clear();
    const int walletTables =
        rowCount(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type='table' AND name "
                                "IN ('kelvaron_items','kelvaron_fields','kelvaron_labels',"
                                "'kelvaron_properties')"));
    const int allTables = rowCount(QStringLiteral(
        "SELECT COUNT(*) FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%'"));
    // sqlite_ internal tables are not counted. A failed count gives -1, which is not 0, and for
    // walletTables is not 4 either, so a failed read is refused as another program's data.
    if (allTables == 0) {
        // An empty SQLite file, or a first run that ended before its tables
        // were committed: a new wallet.
        m_freshFile = true;
        return true;
    }
    if (walletTables != 4) {
        refuse(State::Damaged, QCoreApplication::translate("", "it holds another program's data"));
        return false;
    }
    {
        QSqlQuery objects;
        if (!objects.exec(QStringLiteral("SELECT type, name FROM sqlite_master"))) {
            refuse(State::Damaged, objects.lastError().text());
            return false;
        }
        // Every object in sqlite_master is checked, views and triggers included, so one extra
        // trigger makes the file refused.
        while (objects.next())
            if (!isWalletSchemaObject(objects.value(0).toString(), objects.value(1).toString())) {
                refuse(State::Damaged,
                       QCoreApplication::translate("", "it holds more than a wallet's plain data"));
                return false;
            }
    }
    // A failed count (-1) is refused the same as an empty properties table.
    if (rowCount(QStringLiteral("SELECT COUNT(*) FROM kelvaron_properties")) < 1) {
        refuse(State::Damaged, QCoreApplication::translate("", "its properties are missing"));
        return false;
    }
    // Items without the root item cannot be unlocked, because the password check needs the root's
    // name.
    if (isUninitialised() && rowCount(QStringLiteral("SELECT COUNT(*) FROM kelvaron_items")) > 0) {
        refuse(State::Damaged, QCoreApplication::translate("", "its root entry is missing"));
        return false;
    }
    return true;
}

WalletDatabase::Census WalletDatabase::census()
{
    Census census;
    QSqlQuery query;
    // Deleted rows count only as deleted, whatever their folder flag. If this query fails, the
    // three counts keep Census's own initial values.
    if (prepareBound(query,
                     QStringLiteral("SELECT folder, deleted, COUNT(*) FROM kelvaron_items WHERE "
                                    "item_id<>:rootID GROUP BY folder, deleted"),
                     {{QStringLiteral(":rootID"), RootItemId}}) &&
        query.exec()) {
        while (query.next()) {
            const int count = query.value(2).toInt();
            if (query.value(1).toBool())
                census.deleted += count;
            else
                (query.value(0).toBool() ? census.folders : census.items) += count;
        }
    }
    // Only live fields of live items count; a failed read gives -1.
    census.fields = rowCount(QStringLiteral(
        "SELECT COUNT(*) FROM kelvaron_fields JOIN kelvaron_items USING (item_id) WHERE "
        "kelvaron_fields.deleted=0 AND kelvaron_items.deleted=0"));
    QSqlQuery changed;
    if (changed.exec(QStringLiteral("SELECT update_timestamp FROM kelvaron_properties")) &&
        changed.next())
        census.changed = changed.value(0).toString();
    QSqlQuery created;
    if (prepareBound(created,
                     QStringLiteral("SELECT create_timestamp FROM kelvaron_items WHERE "
                                    "item_id=:rootID"),
                     {{QStringLiteral(":rootID"), RootItemId}}) &&
        created.exec() && created.next())
        census.created = created.value(0).toString();
    return census;
}

int WalletDatabase::rowCount(const QString& sql)
{
    // -1 when the query fails or returns no row, which callers compare against.
    QSqlQuery query;
    if (query.exec(sql) && query.next())
        return query.value(0).toInt();
    return -1;
}

void WalletDatabase::close()
{
    // Also drops the keys, so a closed wallet is locked too.
    closeConnection();
    forgetPassword();
}

int WalletDatabase::storedItemCount()
{
    return rowCount(QStringLiteral("SELECT COUNT(*) FROM kelvaron_items"));
}

void WalletDatabase::closeConnection()
{
    // The inner block's copy and m_connection are released before removeDatabase, because Qt
    // keeps, and warns about, a connection still referenced by a QSqlDatabase object.
    if (QSqlDatabase::contains(QLatin1String(QSqlDatabase::defaultConnection))) {
        QString name;
        {
            QSqlDatabase db =
                QSqlDatabase::database(QLatin1String(QSqlDatabase::defaultConnection), false);
            name = db.connectionName();
            db.close();
        }
        m_connection = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
    }
}

void WalletDatabase::lock()
{
    // After locking, open() and checkPassword() are needed again before anything can be read.
    close();
}

void WalletDatabase::forgetPassword()
{
    // Their key bytes are overwritten.
    m_cipher.reset();
    m_seal.reset();
    // The next unlock verifies the file again from scratch.
    m_structure = Structure::Unchecked;
}

bool WalletDatabase::createSchema()
{
    // Tables, properties and built-in labels in one transaction: a first run
    // that ends halfway leaves a file without tables, which is new again.
    QSqlDatabase db = QSqlDatabase::database();
    if (!beginTransaction())
        return false;
    // Once one statement fails, the && stops the rest from running.
    bool ok = true;
    {
        QSqlQuery query;
        for (const char* statement : SchemaStatements)
            ok = ok && query.exec(QLatin1String(statement));
    }
    // The new wallet's id is set before anything is enciphered, because every ValuePlace binds
    // values to m_walletId.
    m_walletId = randomString(WalletIdLength);
    const QString now = currentTimestamp();
    if (ok) {
        QSqlQuery query;
        query.prepare(QStringLiteral("INSERT INTO kelvaron_properties (database_id, version, lang) "
                                     "VALUES (:dbidValue, :dbVersionValue, :dbLangValue)"));
        query.bindValue(QStringLiteral(":dbidValue"), m_walletId);
        query.bindValue(QStringLiteral(":dbLangValue"), languageCode());
        // A new file starts at version 1. writeProtection later replaces this with the number of
        // the format reencryptAll writes.
        query.bindValue(QStringLiteral(":dbVersionValue"), 1);
        // setUpdateTimestamp finds the row through the m_walletId just inserted.
        ok = query.exec() && setUpdateTimestamp(now) && insertDefaultLabels(now);
    }
    if (!ok) {
        db.rollback();
        return false;
    }
    return commitOrRollback();
}

QString WalletDatabase::readProperties()
{
    // Cleared first, so a file whose properties cannot be read leaves no earlier wallet's id
    // behind.
    m_walletId.clear();
    QString problem;
    // The protection is read even from a file that then fails, and the id is read even when
    // problem is set; open() refuses such a file.
    m_protection = WalletProtection::read(m_connection, &problem);
    QSqlQuery query;
    if (query.exec(QStringLiteral("SELECT * FROM kelvaron_properties ")) && query.next())
        m_walletId = query.value(QStringLiteral("database_id")).toString();
    return problem;
}

bool WalletDatabase::setUpdateTimestamp(const QString& now)
{
    return execBound(
        QStringLiteral("UPDATE kelvaron_properties SET update_timestamp=:changeValue "
                       "WHERE database_id=:dbId "),
        {{QStringLiteral(":changeValue"), now}, {QStringLiteral(":dbId"), m_walletId}});
}

// structure_mac covers the properties row, so the timestamp goes through beginTransaction and
// commitOrRollback and is resealed like any other write. On a wallet that cannot be written
// nothing happens.
void WalletDatabase::touchUpdateTimestamp(const QString& now)
{
    if (!beginTransaction())
        return;
    if (setUpdateTimestamp(now))
        commitOrRollback();
    else
        QSqlDatabase::database().rollback();
}

bool WalletDatabase::isUninitialised()
{
    return !rowExists(QStringLiteral("SELECT item_id FROM kelvaron_items WHERE item_id=:rootID;"),
                      {{QStringLiteral(":rootID"), RootItemId}});
}

bool WalletDatabase::checkPassword(const QString& candidate)
{
    QSqlQuery query;
    query.prepare(QStringLiteral("SELECT name FROM kelvaron_items WHERE item_id=:rootID;"));
    query.bindValue(QStringLiteral(":rootID"), RootItemId);
    if (!query.exec() || !query.next())
        return false;
    const QByteArray name = query.value(0).toByteArray();
    // An empty root name cannot prove a password, so it is refused before keys are derived.
    if (name.isEmpty())
        return false;
    WalletKeys keys = m_protection.keysFor(candidate);
    if (!keys.cipher)
        return false;
    bool ok = false;
    // Only the cipher derived from the right password opens the root name at its own place.
    keys.cipher->decrypt(name, itemNamePlace(RootItemId), &ok);
    if (!ok)
        return false;
    // A password checked again while already unlocked replaces the cipher but does not verify the
    // file again.
    const bool unlocking = !m_cipher;
    m_cipher = std::move(keys.cipher);
    if (unlocking && m_protection.isSealed()) {
        // Nothing is shown before the whole file has passed its check; a
        // file that fails it stays readable, and is never written.
        auto seal = std::make_unique<StructureSeal>(keys.structureKey, m_connection);
        const bool genuine = seal->verify();
        m_structure = genuine ? Structure::Genuine : Structure::Changed;
        // A file that fails keeps m_seal empty, so canWrite() is false for this sealed wallet
        // until it is locked.
        if (genuine)
            m_seal = std::move(seal);
        else
            qDebug() << "The wallet file fails its structure check: it is open read-only";
    }
    return true;
}

qint64 WalletDatabase::writeCounter() const
{
    // -1 while no verified seal is held.
    return m_seal ? m_seal->writeCounter() : -1;
}

qint64 WalletDatabase::storedWriteCounter()
{
    // -1 for a wallet without the seal's columns, or when the read fails.
    if (!WalletProtection::hasSealColumns(m_connection))
        return -1;
    QSqlQuery query;
    if (query.exec(QStringLiteral("SELECT write_counter FROM kelvaron_properties")) && query.next())
        return query.value(0).toLongLong();
    return -1;
}

QByteArray WalletDatabase::itemNamePlace(const QString& itemId) const
{
    // Bound to m_walletId, so places are only right after createSchema or readProperties has set
    // it.
    return ValuePlace::itemName(m_walletId, itemId);
}

QByteArray WalletDatabase::itemIconPlace(const QString& itemId) const
{
    return ValuePlace::itemIcon(m_walletId, itemId);
}

QByteArray WalletDatabase::fieldPlace(const QString& itemId, const QString& fieldId,
                                      const QString& type) const
{
    return ValuePlace::fieldValue(m_walletId, itemId, fieldId, type);
}

QByteArray WalletDatabase::labelNamePlace(const QString& code) const
{
    return ValuePlace::labelName(m_walletId, code);
}

QVariant WalletDatabase::storedPlain(const QString& text, const QByteArray& place) const
{
    bool ok = false;
    // Whether enciphering worked is not passed on.
    return SealedText::stored(m_protection, m_cipher.get(), text, place, &ok);
}

QString WalletDatabase::readPlain(const QByteArray& stored, const QByteArray& place) const
{
    bool ok = false;
    const QString text = SealedText::plain(m_protection, m_cipher.get(), stored, place, &ok);
    // A value that does not open is shown as "(unreadable)", never as the bytes it deciphered to.
    return ok ? text : QCoreApplication::translate("", "(unreadable)");
}

namespace {

// What re-enciphering reads of one item or field: its key and its
// plaintexts (an item's name and icon, a field's value).
struct CipherRow
{
    QString itemId;
    // An empty fieldId marks an item row; rewrite uses this to choose its place and its bindings.
    QString fieldId; // empty for an item
    QString type;    // a field's type
    QString plaintext;
    QString icon; // an item's
};

} // namespace

bool WalletDatabase::reencryptAll(const QString& newPassword, WalletProtection::Format format,
                                  const std::function<void(int done, int total)>& progress,
                                  QStringList* unreadablePaths)
{
    // Without a held key every value would decipher as empty text and the
    // whole wallet would be re-enciphered as empty: refuse instead.
    if (!m_cipher || newPassword.isEmpty() || !canWrite())
        return false;

    // Every name and value must open under the current password before any
    // is rewritten: a row that does not would be re-enciphered as garbage.
    QList<CipherRow> items;
    QList<CipherRow> fields;
    QHash<QString, QString> labelNames;
    QSet<QString> unreadableNames;
    QSet<QString> unreadable;
    bool labelsRead = true;
    {
        QSqlQuery select;
        select.setForwardOnly(true);
        if (!select.exec(QStringLiteral("SELECT item_id, name, icon FROM kelvaron_items")))
            return false;
        while (select.next()) {
            bool ok = false;
            CipherRow row;
            row.itemId = select.value(0).toString();
            // An item's name is deciphered by the cipher directly, while its icon goes through
            // SealedText, which depends on the protection.
            row.plaintext =
                m_cipher->decrypt(select.value(1).toByteArray(), itemNamePlace(row.itemId), &ok);
            // Unreadable names are tracked apart, so their paths never show a deciphered name.
            if (!ok)
                unreadableNames.insert(row.itemId);
            row.icon =
                SealedText::plain(m_protection, m_cipher.get(), select.value(2).toByteArray(),
                                  itemIconPlace(row.itemId), &ok);
            if (!ok)
                unreadable.insert(row.itemId);
            items.append(row);
        }
        if (!select.exec(QStringLiteral("SELECT item_id, field_id, type, value FROM "
                                        "kelvaron_fields")))
            return false;
        while (select.next()) {
            bool ok = false;
            CipherRow row;
            row.itemId = select.value(0).toString();
            row.fieldId = select.value(1).toString();
            row.type = select.value(2).toString();
            row.plaintext = m_cipher->decrypt(select.value(3).toByteArray(),
                                              fieldPlace(row.itemId, row.fieldId, row.type), &ok);
            if (!ok)
                unreadable.insert(row.itemId);
            fields.append(row);
        }
        if (!select.exec(QStringLiteral("SELECT field_type, label_name FROM kelvaron_labels")))
            return false;
        while (select.next()) {
            bool ok = false;
            const QString code = select.value(0).toString();
            const QString name =
                SealedText::plain(m_protection, m_cipher.get(), select.value(1).toByteArray(),
                                  labelNamePlace(code), &ok);
            // Labels have no path of their own, so one failure marks them all and adds a single
            // generic entry.
            labelsRead = labelsRead && ok;
            labelNames.insert(code, name);
        }
    }
    // Nothing has been written yet, so a refusal here leaves the file as it was.
    if (!unreadable.isEmpty() || !unreadableNames.isEmpty() || !labelsRead) {
        if (unreadablePaths) {
            *unreadablePaths = unreadableItemPaths(unreadable + unreadableNames, unreadableNames);
            if (!labelsRead)
                unreadablePaths->append(QCoreApplication::translate("", "(a field type's name)"));
        }
        return false;
    }

    // The new keys are derived once, before anything is written.
    const WalletProtection protection = WalletProtection::fresh(format);
    WalletKeys keys = protection.keysFor(newPassword);
    if (!keys.cipher)
        return false;
    // This starts the current seal's record. The seal is then moved aside, so rows rewritten below
    // are recorded by no seal.
    if (!beginTransaction())
        return false;
    // The old structure check follows nothing from here: the new one, if
    // any, is made from the whole file once it is rewritten.
    std::unique_ptr<StructureSeal> oldSeal = std::move(m_seal);
    // Labels are not counted, so progress covers items and fields only.
    const int total = items.size() + fields.size();
    int done = 0;
    QString failure;
    // The first statement that fails ends the work: the transaction is rolled
    // back whole, even when SQLite has already ended it on its own.
    const auto rewrite = [&](const QList<CipherRow>& rows, const QString& sql) {
        // With 1200 rows progress is called at 500 and 1000, and then once with (1200, 1200) after
        // the work ends.
        constexpr int ProgressStep = 500;
        QSqlQuery update;
        if (!update.prepare(sql))
            return false;
        for (const CipherRow& row : rows) {
            // done is captured by reference, so numbering runs on across both lists.
            if (++done % ProgressStep == 0 && progress)
                progress(done, total);
            const bool field = !row.fieldId.isEmpty();
            bool ok = false;
            const QByteArray bytes = keys.cipher->encrypt(
                row.plaintext,
                field ? fieldPlace(row.itemId, row.fieldId, row.type) : itemNamePlace(row.itemId),
                &ok);
            if (!ok)
                return false;
            update.bindValue(QStringLiteral(":valueValue"), bytes);
            update.bindValue(QStringLiteral(":itemId"), row.itemId);
            if (field)
                update.bindValue(QStringLiteral(":fieldId"), row.fieldId);
            else
                update.bindValue(QStringLiteral(":iconValue"),
                                 SealedText::stored(protection, keys.cipher.get(), row.icon,
                                                    itemIconPlace(row.itemId), &ok));
            // For a field, ok still holds the encrypt result; for an item it holds the result of
            // the icon's SealedText::stored.
            if (!ok)
                return false;
            // An update that matched no row counts as a failure as well.
            if (!execWritesOneRow(update)) {
                failure = QStringLiteral("row %1 of %2: %3")
                              .arg(done)
                              .arg(total)
                              .arg(update.lastError().text());
                return false;
            }
        }
        return true;
    };
    bool ok = rewrite(items, QStringLiteral("UPDATE kelvaron_items SET name=:valueValue, "
                                            "icon=:iconValue WHERE item_id=:itemId ")) &&
              rewrite(fields, QStringLiteral("UPDATE kelvaron_fields SET value=:valueValue WHERE "
                                             "item_id=:itemId AND field_id=:fieldId ")) &&
              rewriteLabelNames(labelNames, protection, keys.cipher.get()) &&
              writeProtection(protection);
    // The new seal's counter starts above the counter RollbackGuard remembers for this wallet id,
    // so the rewritten file never looks older than one seen before.
    if (ok && protection.isSealed()) {
        m_seal = std::make_unique<StructureSeal>(keys.structureKey, m_connection);
        m_seal->begin();
        ok = m_seal->sealWhole(RollbackGuard::remembered(m_walletId));
    }
    if (progress)
        progress(total, total);
    if (!ok) {
        qDebug() << "Re-enciphering failed, rolling back at" << failure;
        QSqlDatabase::database().rollback();
        // The old seal and its key come back with the rolled-back file.
        m_seal = std::move(oldSeal);
        return false;
    }
    // The new seal writes its MAC here and keeps its state once the commit succeeds.
    if (!commitOrRollback()) {
        m_seal = std::move(oldSeal);
        return false;
    }
    // The new protection and cipher replace the old ones only after the commit.
    m_protection = protection;
    m_cipher = std::move(keys.cipher);
    m_structure = protection.isSealed() ? Structure::Genuine : Structure::Unchecked;
    return true;
}

bool WalletDatabase::rewriteLabelNames(const QHash<QString, QString>& names,
                                       const WalletProtection& protection, WalletCipher* cipher)
{
    QSqlQuery update;
    if (!update.prepare(QStringLiteral("UPDATE kelvaron_labels SET label_name=:labelName "
                                       "WHERE field_type=:labelId ")))
        return false;
    // Each label code must update exactly one row; a failed encipher or a missing row ends the
    // work.
    for (auto label = names.cbegin(); label != names.cend(); ++label) {
        bool ok = false;
        const QVariant name =
            SealedText::stored(protection, cipher, label.value(), labelNamePlace(label.key()), &ok);
        update.bindValue(QStringLiteral(":labelName"), name);
        update.bindValue(QStringLiteral(":labelId"), label.key());
        if (!ok || !execWritesOneRow(update))
            return false;
    }
    return true;
}

bool WalletDatabase::writeProtection(const WalletProtection& protection)
{
    static const char* const AddKdfColumns[] = {
        "ALTER TABLE kelvaron_properties ADD COLUMN kdf CHAR(16)",
        "ALTER TABLE kelvaron_properties ADD COLUMN kdf_salt BLOB",
        "ALTER TABLE kelvaron_properties ADD COLUMN kdf_memory INTEGER",
        "ALTER TABLE kelvaron_properties ADD COLUMN kdf_iterations INTEGER",
        "ALTER TABLE kelvaron_properties ADD COLUMN kdf_parallelism INTEGER"};
    static const char* const DropKdfColumns[] = {
        "ALTER TABLE kelvaron_properties DROP COLUMN kdf",
        "ALTER TABLE kelvaron_properties DROP COLUMN kdf_salt",
        "ALTER TABLE kelvaron_properties DROP COLUMN kdf_memory",
        "ALTER TABLE kelvaron_properties DROP COLUMN kdf_iterations",
        "ALTER TABLE kelvaron_properties DROP COLUMN kdf_parallelism"};
    static const char* const AddSealColumns[] = {
        "ALTER TABLE kelvaron_properties ADD COLUMN structure_mac BLOB",
        "ALTER TABLE kelvaron_properties ADD COLUMN write_counter INTEGER"};
    static const char* const DropSealColumns[] = {
        "ALTER TABLE kelvaron_properties DROP COLUMN structure_mac",
        "ALTER TABLE kelvaron_properties DROP COLUMN write_counter"};
    // A wallet in the original format has none of the key-derivation
    // columns; only version 3 has the structure check's.
    const auto columns = [](bool has, bool wanted, const auto& add, const auto& drop) {
        // Nothing runs when the file already matches the format. Converting a version-3 wallet to
        // a strong format that is not sealed drops only the two seal columns.
        if (has == wanted)
            return true;
        QSqlQuery query;
        for (const char* statement : wanted ? add : drop)
            if (!query.exec(QLatin1String(statement)))
                return false;
        return true;
    };
    if (!columns(WalletProtection::hasKdfColumns(m_connection), protection.isStrong(),
                 AddKdfColumns, DropKdfColumns) ||
        !columns(WalletProtection::hasSealColumns(m_connection), protection.isSealed(),
                 AddSealColumns, DropSealColumns))
        return false;
    const Bindings version = {{QStringLiteral(":dbVersionValue"), int(protection.format())},
                              {QStringLiteral(":dbId"), m_walletId}};
    // A format without key derivation stores only its version.
    if (!protection.isStrong())
        return execBoundOnOneRow(
            QStringLiteral("UPDATE kelvaron_properties SET version=:dbVersionValue "
                           "WHERE database_id=:dbId "),
            version);
    return execBoundOnOneRow(
        QStringLiteral("UPDATE kelvaron_properties SET version=:dbVersionValue, kdf=:kdfValue, "
                       "kdf_salt=:kdfSaltValue, kdf_memory=:kdfMemoryValue, "
                       "kdf_iterations=:kdfIterationsValue, kdf_parallelism=:kdfParallelismValue "
                       "WHERE database_id=:dbId "),
        version + Bindings{{QStringLiteral(":kdfValue"), QStringLiteral("argon2id")},
                           {QStringLiteral(":kdfSaltValue"), protection.salt()},
                           {QStringLiteral(":kdfMemoryValue"), protection.memoryKiB()},
                           {QStringLiteral(":kdfIterationsValue"), protection.iterations()},
                           {QStringLiteral(":kdfParallelismValue"), protection.parallelism()}});
}

QStringList WalletDatabase::unreadableItemPaths(const QSet<QString>& itemIds,
                                                const QSet<QString>& unreadableNames)
{
    // An item whose own name does not open is shown by its parent's path and
    // its id, never by the garbage its name deciphers to.
    QStringList paths;
    // An item whose name opens is shown by its own path.
    for (const QString& id : itemIds) {
        if (!unreadableNames.contains(id)) {
            paths.append(itemPath(id));
            continue;
        }
        // Deleted items are re-enciphered too, so the parent is read whether
        // or not the item is live (getParentId reads live items only).
        QSqlQuery query;
        const QString parent =
            prepareBound(
                query, QStringLiteral("SELECT parent_id FROM kelvaron_items WHERE item_id=:itemID"),
                {{QStringLiteral(":itemID"), id}}) &&
                    query.exec() && query.next()
                ? query.value(0).toString()
                : QString();
        paths.append(QCoreApplication::translate("", "%1 (item %2, name unreadable)")
                         .arg(parent.isEmpty() ? QStringLiteral("?") : itemPath(parent), id));
    }
    // Sorted, so the list does not depend on set order.
    paths.sort();
    return paths;
}

QByteArray WalletDatabase::encrypt(const QString& plaintext, const QByteArray& place) const
{
    bool ok = false;
    // Empty when locked; whether enciphering worked is not passed on.
    return m_cipher ? m_cipher->encrypt(plaintext, place, &ok) : QByteArray();
}

QString WalletDatabase::decrypt(const QByteArray& value, const QByteArray& place, bool* ok) const
{
    bool opened = false;
    const QString plaintext = m_cipher ? m_cipher->decrypt(value, place, &opened) : QString();
    if (ok)
        *ok = opened;
    // When locked the result is empty text with ok false, rather than "(unreadable)".
    if (opened || !m_cipher)
        return plaintext;
    return QCoreApplication::translate("", "(unreadable)");
}

bool WalletDatabase::write(const QString& now, Touch touch, const std::function<bool()>& body)
{
    // Inside writeAll, the outer transaction commits or rolls back the whole.
    if (m_inWriteAll)
        return body();
    // Reached only outside writeAll, so this is the outermost transaction.
    QSqlDatabase db = QSqlDatabase::database();
    bool committed = false;
    if (beginTransaction()) {
        // A body that could not write all it meant to leaves nothing behind.
        if (body())
            committed = commitOrRollback();
        else
            db.rollback();
    }
    // With Touch::Always the timestamp is updated even when the body failed or no transaction
    // could begin.
    if (committed || touch == Touch::Always)
        touchUpdateTimestamp(now);
    if (committed && writeObserver())
        writeObserver()();
    return committed;
}

void WalletDatabase::setWriteObserver(const std::function<void()>& observer)
{
    writeObserver() = observer;
}

bool WalletDatabase::writeAll(const std::function<bool()>& body)
{
    // A nested writeAll runs inside the outer one.
    if (m_inWriteAll)
        return body();
    return write(currentTimestamp(), Touch::OnCommit, [&] {
        // While the flag is set, every write() inside body runs its body directly, in this one
        // transaction.
        m_inWriteAll = true;
        const bool ok = body();
        m_inWriteAll = false;
        return ok;
    });
}

bool WalletDatabase::canWrite() const
{
    // A sealed wallet is writable only while a verified seal is held.
    return !isReadOnly() && (!m_protection.isSealed() || m_seal);
}

bool WalletDatabase::beginTransaction()
{
    if (!canWrite() || !QSqlDatabase::database().transaction())
        return false;
    // begin() runs after the transaction opens, so the rows it records belong to this transaction.
    if (m_seal)
        m_seal->begin();
    return true;
}

bool WalletDatabase::commitOrRollback()
{
    QSqlDatabase db = QSqlDatabase::database();
    // The structure check is brought up to date inside the transaction, as
    // its last statement.
    if (m_seal && !m_seal->seal()) {
        qDebug() << "The structure check could not be written, rolling back";
        db.rollback();
        // Drops what seal() computed, so the seal's state stays that of the last commit.
        m_seal->settle(false);
        return false;
    }
    const bool committed = db.commit();
    if (!committed) {
        qDebug() << "Commit failed, rolling back:" << db.lastError().text();
        // A failed commit is rolled back, and settle(false) below discards the seal's computation.
        db.rollback();
    }
    if (m_seal)
        m_seal->settle(committed);
    return committed;
}

bool WalletDatabase::execWritesOneRow(QSqlQuery& query)
{
    // Zero rows or several rows both count as failure.
    return query.exec() && query.numRowsAffected() == 1;
}

bool WalletDatabase::isLiveItem(const QString& itemId)
{
    return rowExists(
        QStringLiteral("SELECT item_id FROM kelvaron_items WHERE item_id=:itemID AND deleted=0 "),
        {{QStringLiteral(":itemID"), itemId}});
}

bool WalletDatabase::prepareBound(QSqlQuery& query, const QString& sql, const Bindings& bindings)
{
    if (!query.prepare(sql))
        return false;
    for (const auto& binding : bindings)
        query.bindValue(binding.first, binding.second);
    return true;
}

bool WalletDatabase::execBound(const QString& sql, const Bindings& bindings)
{
    QSqlQuery query;
    return prepareBound(query, sql, bindings) && query.exec();
}

bool WalletDatabase::execBoundOnOneRow(const QString& sql, const Bindings& bindings)
{
    QSqlQuery query;
    return prepareBound(query, sql, bindings) && execWritesOneRow(query);
}

bool WalletDatabase::rowExists(const QString& sql, const Bindings& bindings)
{
    QSqlQuery query;
    return prepareBound(query, sql, bindings) && query.exec() && query.next();
}

// After 100 draws the last id is returned even when taken.
QString WalletDatabase::unusedId(int length, const std::function<bool(const QString&)>& taken)
{
    // With the proper generator a repeat is very unlikely, but an insert under a
    // taken id would fail silently and lose the user's data: draw again instead.
    constexpr int MaxDraws = 100;
    QString id = randomString(length);
    // The first draw plus at most 99 more, each kept only while taken says yes.
    for (int draw = 1; draw < MaxDraws && taken(id); ++draw)
        id = randomString(length);
    return id;
}

bool WalletDatabase::readRows(WalletRows* rows, QString* problem)
{
    // Reading needs the held cipher; a locked wallet reports the reason instead.
    if (!m_cipher) {
        *problem = QCoreApplication::translate("", "the wallet is locked");
        return false;
    }
    return WalletRowAccess(m_connection, m_walletId, m_protection, m_cipher.get())
        .read(rows, problem);
}

bool WalletDatabase::writeRows(const WalletRows& target, const WalletRows& current)
{
    if (!m_cipher)
        return false;
    // Goes through write(), so the rows are changed in one transaction that the seal covers.
    return write(currentTimestamp(), Touch::OnCommit, [&] {
        return WalletRowAccess(m_connection, m_walletId, m_protection, m_cipher.get())
            .write(target, current);
    });
}
