/*
 * Reads the unlocked wallet's file path, protection and census once. It prints them either as one
 * JSON object or as translated lines of text. Only the JSON carries the numeric format and, for
 * formats other than the original, the Argon2 parameters in KiB. The text folds those parameters
 * into the protection description from formatName.
 */
#include "dbinfocommand.h"

#include "exitcode.h"
#include "walletdatabase.h"

#include <QFileInfo>
#include <QJsonObject>

DbInfoCommand::DbInfoCommand()
    : WalletCommand(QStringLiteral("db-info"),
                    tr("Shows the wallet's file, protection, counts and times."), Access::Read)
{
    addJsonOption();
}

int DbInfoCommand::runUnlocked(WalletDatabase* db)
{
    const QString path = WalletDatabase::databaseFilePath();
    // A reference into db, valid only while db is.
    const WalletProtection& protection = db->protection();
    const WalletDatabase::Census census = db->census();
    // "bytes" is the file's size on disk, which QFileInfo reports as 0 for a missing file; the key
    // names form the JSON interface.
    QJsonObject info{{QStringLiteral("file"), path},
                     {QStringLiteral("bytes"), QFileInfo(path).size()},
                     {QStringLiteral("walletId"), db->walletId()},
                     {QStringLiteral("format"), static_cast<int>(protection.format())},
                     {QStringLiteral("protection"), formatName(protection)},
                     {QStringLiteral("folders"), census.folders},
                     {QStringLiteral("items"), census.items},
                     {QStringLiteral("fields"), census.fields},
                     {QStringLiteral("deleted"), census.deleted},
                     {QStringLiteral("created"), census.created},
                     {QStringLiteral("changed"), census.changed}};
    // The original format derives no key, so its JSON leaves the Argon2 keys out rather than
    // giving zeros.
    if (protection.format() != WalletProtection::Format::Original) {
        info.insert(QStringLiteral("argon2MemoryKiB"), protection.memoryKiB());
        info.insert(QStringLiteral("argon2Iterations"), protection.iterations());
        info.insert(QStringLiteral("argon2Parallelism"), protection.parallelism());
    }
    if (jsonWanted()) {
        printJson(info);
        return ExitCode::Ok;
    }
    // The text omits the numeric format code. Times are printed as census gives them, with a UTC
    // suffix appended.
    QStringList lines{tr("File: %1").arg(path),
                      tr("Size: %1 bytes").arg(QFileInfo(path).size()),
                      tr("Wallet id: %1").arg(db->walletId()),
                      tr("Protection: %1").arg(formatName(protection)),
                      tr("Folders: %1").arg(census.folders),
                      tr("Items: %1").arg(census.items),
                      tr("Fields: %1").arg(census.fields),
                      tr("Deleted items and folders: %1").arg(census.deleted),
                      tr("Created: %1 UTC").arg(census.created),
                      tr("Last changed: %1 UTC").arg(census.changed)};
    printLine(lines.join(QLatin1Char('\n')));
    return ExitCode::Ok;
}

QString DbInfoCommand::formatName(const WalletProtection& protection)
{
    switch (protection.format()) {
    case WalletProtection::Format::Original:
        return tr("format 1, original (key taken from the password, no key derivation)");
    case WalletProtection::Format::Argon2id:
        // Integer division: 65536 KiB shows as 64 MiB, and anything under 1024 KiB shows as 0.
        return tr("format 2, strong (Argon2id %1 MiB, %2 passes, %3 lanes; AES-256-GCM)")
            .arg(protection.memoryKiB() / 1024)
            .arg(protection.iterations())
            .arg(protection.parallelism());
    case WalletProtection::Format::Sealed:
        return tr("format 3, strong and sealed (Argon2id %1 MiB, %2 passes, %3 lanes; "
                  "AES-256-GCM, every value bound to its place, the whole file authenticated)")
            .arg(protection.memoryKiB() / 1024)
            .arg(protection.iterations())
            .arg(protection.parallelism());
    }
    // Reached only for a value outside the three enumerators; the protection line is then empty.
    return {};
}
