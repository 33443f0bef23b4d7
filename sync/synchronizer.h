#pragma once

#include "walletprotection.h"
#include "walletrows.h"

#include <functional>
#include <map>
#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <QStringList>

class QDateTime;
class SyncFolder;
class WalletFile;

// One sync of the open wallet with the copy in a sync folder: the first
// time, the wallet is written there; from then on the copy, and every
// conflicted copy beside it, is merged with the wallet (SyncMerge), the
// merged rows written into the wallet in one write and into the folder's
// copy by a safe replacement, each under its own key and protection. A
// sync that fails changes neither file and says why; the next one tries
// again.
class Synchronizer
{
    Q_DECLARE_TR_FUNCTIONS(Synchronizer)

public:
    // Asks the user for the password of the wallet in the sync folder,
    // saying why; an empty text when they cancelled.
    using PasswordPrompt = std::function<QString(const QString& why)>;

    explicit Synchronizer(PasswordPrompt prompt);
    ~Synchronizer();
    Synchronizer(const Synchronizer&) = delete;
    Synchronizer& operator=(const Synchronizer&) = delete;

    // A password to try before asking (the one that unlocked the wallet:
    // the folder's copy was most often made from it).
    void offerPassword(const QString& password);
    // Wipes every password and key held: the wallet locks.
    void forget();

    struct Result
    {
        enum class Outcome
        {
            Synced,    // merged; the counts say what moved
            Published, // the folder had no copy: the wallet was written there
            Foreign,   // the folder holds another wallet
            Cancelled, // the user did not give the copy's password
            Failed
        };
        Outcome outcome = Outcome::Failed;
        QString problem;  // why, for the user
        int received = 0; // rows the wallet took from the folder
        int sent = 0;     // rows the folder's copy took from the wallet
        int copiesMerged = 0;
        QStringList copiesLeft; // conflicted copies that could not be merged
        // For Foreign: the open wallet holds nothing but what a new wallet
        // is made with, so that the folder's wallet may replace it.
        bool walletIsNew = false;
    };
    Result sync(const QString& folderPath);

    // Whether rows hold nothing but the entries a new wallet is made with
    // (none deleted, none added).
    static bool isNewWallet(const WalletRows& rows);
    // Removes the working copies that syncs killed before startedAt left
    // in the data folder.
    static void removeStaleWorkFiles(const QDateTime& startedAt);

private:
    // A copy of a wallet file in the data folder, opened and unlocked:
    // what the sync reads and, for the sync file, writes.
    struct OpenCopy;
    bool openCopy(const QString& path, bool mayAsk, OpenCopy* copy, Result* result);
    const WalletKeys* keysOpening(WalletFile* file, bool mayAsk, Result* result);
    // Merges into merged every conflicted copy in the folder that opens;
    // the paths of those merged go to mergedCopies, the others to result.
    void takeConflictedCopies(const SyncFolder& folder, WalletRows* merged,
                              QStringList* mergedCopies, Result* result);
    Result publishWallet(const SyncFolder& folder);
    Result fail(const QString& problem) const;

    PasswordPrompt m_prompt;
    QString m_password;
    // The keys derived so far, by the protection they open (format, salt
    // and costs), so that a sync with nothing to do derives none.
    std::map<QByteArray, WalletKeys> m_keys;
    bool m_safetyBackupMade = false;
    // Both files as the last sync left them, for the open wallet and the
    // folder (kept in the settings, as nothing in it is secret): when
    // neither has changed since, and no conflicted copy has come, there is
    // nothing to merge.
    // syncFileBytes: what the folder's file now holds, known without
    // reading the folder again (it may be a slow share).
    void settle(const QString& folderPath, const QByteArray& syncFileBytes);
    bool isSettled(const SyncFolder& folder) const;
};
