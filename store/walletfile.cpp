/*
 * Gives one wallet file its own named SQLite connection, then vets it, unlocks it and moves rows
 * in and out of it. open checks for an SQLite header, runs checkContent, and reads the wallet id
 * and protection. unlock tests the keys by deciphering the root item's name; for a sealed file it
 * also verifies the structure seal and keeps it following changes. readRows and writeRows pass
 * rows through WalletRowAccess under the stored keys. The calls must come in that order, because
 * reading and writing refuse until unlock has stored keys.
 */
#include "walletfile.h"

#include "randomstring.h"
#include "structureseal.h"
#include "valueplace.h"
#include "walletdatabase.h"
#include "walletrowaccess.h"

#include <QSqlQuery>
#include <QVariant>

namespace {

// What a wallet may hold before it is used.
constexpr qint64 MaxRowsPerTable = 1000000;

} // namespace

// The checks stop at the first failure, in this order: integrity, then every schema object allowed
// by the wallet schema with exactly four of them tables, each table under the row limit, a
// properties row, and finally key settings that read without a problem.
WalletFile::Content WalletFile::checkContent(QSqlDatabase& db)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("PRAGMA integrity_check")) || !query.next() ||
        query.value(0).toString() != QLatin1String("ok"))
        return Content::Damaged;
    if (!query.exec(QStringLiteral("SELECT type, name FROM sqlite_master")))
        return Content::Damaged;
    int tables = 0;
    while (query.next()) {
        if (!WalletDatabase::isWalletSchemaObject(query.value(0).toString(),
                                                  query.value(1).toString()))
            return Content::NotPlainData;
        // Only entries of type table count toward the required four.
        tables += query.value(0).toString() == QLatin1String("table") ? 1 : 0;
    }
    if (tables != 4)
        return Content::NotAWallet;
    for (const char* table :
         {"kelvaron_items", "kelvaron_fields", "kelvaron_labels", "kelvaron_properties"}) {
        // A count that cannot be read is also reported as TooLarge.
        if (!query.exec(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table)) ||
            !query.next() || query.value(0).toLongLong() > MaxRowsPerTable)
            return Content::TooLarge;
    }
    if (!query.exec(QStringLiteral("SELECT database_id FROM kelvaron_properties")) || !query.next())
        return Content::NotAWallet;
    QString problem;
    WalletProtection::read(db, &problem);
    return problem.isEmpty() ? Content::Wallet : Content::BadKeySettings;
}

// A random suffix gives each object a distinct connection name, so several files can be open
// alongside the default connection.
WalletFile::WalletFile(const QString& path)
    : m_path(path),
      m_connectionName(QStringLiteral("kelvaron-wallet-file-") + randomString(FieldIdLength))
{
}

WalletFile::~WalletFile()
{
    close();
}

void WalletFile::close()
{
    // The seal is dropped first because it was made on m_db. The handle is then cleared before
    // removeDatabase, which expects no copy of the connection still in use.
    m_seal.reset();
    if (m_db.isValid()) {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connectionName);
    }
}

WalletFile::Content WalletFile::open()
{
    if (!WalletDatabase::hasSqliteHeader(m_path))
        return Content::NotAWallet;
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    m_db.setDatabaseName(m_path);
    if (!m_db.open())
        return Content::Damaged;
    const Content content = checkContent(m_db);
    if (content != Content::Wallet)
        return content;
    QSqlQuery query(m_db);
    if (!query.exec(QStringLiteral("SELECT database_id FROM kelvaron_properties")) || !query.next())
        return Content::NotAWallet;
    m_walletId = query.value(0).toString();
    QString problem;
    m_protection = WalletProtection::read(m_db, &problem);
    return Content::Wallet;
}

WalletFile::Unlock WalletFile::unlock(const WalletKeys& keys)
{
    // A null cipher means the password produced no key, so it is reported as a wrong password.
    if (!keys.cipher)
        return Unlock::WrongPassword;
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("SELECT name FROM kelvaron_items WHERE item_id=:rootId"));
    query.bindValue(QStringLiteral(":rootId"), RootItemId);
    if (!query.exec() || !query.next())
        return Unlock::WrongPassword;
    bool ok = false;
    keys.cipher->decrypt(query.value(0).toByteArray(), ValuePlace::itemName(m_walletId, RootItemId),
                         &ok);
    if (!ok)
        return Unlock::WrongPassword;
    m_keys = &keys;
    if (!m_protection.isSealed())
        return Unlock::Opened;
    m_seal = std::make_unique<StructureSeal>(keys.structureKey, m_db);
    if (!m_seal->verify()) {
        m_seal.reset();
        return Unlock::Changed;
    }
    StructureSeal::followChanges(m_db, &m_seal);
    return Unlock::Opened;
}

bool WalletFile::readRows(WalletRows* rows, QString* problem)
{
    return m_keys && WalletRowAccess(m_db, m_walletId, m_protection, m_keys->cipher.get())
                         .read(rows, problem);
}

bool WalletFile::writeRows(const WalletRows& target, const WalletRows& current)
{
    // A sealed file whose seal was not verified is never written to.
    if (!m_keys || (m_protection.isSealed() && !m_seal) || !m_db.transaction())
        return false;
    // Order matters here. begin runs before any row changes, seal runs inside the same
    // transaction, and settle learns after commit or rollback whether the change took effect.
    if (m_seal)
        m_seal->begin();
    const bool written = WalletRowAccess(m_db, m_walletId, m_protection, m_keys->cipher.get())
                             .write(target, current) &&
                         (!m_seal || m_seal->seal());
    const bool committed = written && m_db.commit();
    if (!committed)
        m_db.rollback();
    if (m_seal)
        m_seal->settle(committed);
    return committed;
}
