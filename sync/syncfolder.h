#pragma once

#include <functional>
#include <QString>
#include <QStringList>

// The files Kelvaron keeps in a sync folder (one that Syncthing, Nextcloud,
// Dropbox or a USB stick carries between computers): the wallet the service
// carries, "kelvaron-sync.dat", and the conflicted copies that services
// leave beside it when two computers changed it at once.
class SyncFolder
{
public:
    static const QString SyncFileName;

    explicit SyncFolder(const QString& path);

    QString path() const { return m_path; }
    QString syncFilePath() const;
    // Whether the folder is there (a stick may be out, a share unmounted).
    bool isThere() const;
    // Whether fileName is a conflicted copy of the sync file: Syncthing's
    // "kelvaron-sync.sync-conflict-*.dat", Nextcloud's "kelvaron-sync
    // (conflicted copy *).dat" or Dropbox's "kelvaron-sync (* conflicted
    // copy *).dat".
    static bool isConflictedCopy(const QString& fileName);
    // The paths of the conflicted copies in the folder, in name order.
    QStringList conflictedCopies() const;
    // Writes the bytes of sourcePath as the sync file so that the service
    // never carries half of it: a temporary name in the folder, written,
    // synced, then renamed over the sync file (temporary files a day old,
    // left by a publication that was killed, are removed first). beforeRename, when given,
    // runs once every byte is written and may still call the whole off by
    // returning false. False, with why, when any step failed; the sync file
    // is then as it was.
    bool publish(const QString& sourcePath, QString* problem,
                 const std::function<bool()>& beforeRename = {}) const;
    // Moves a conflicted copy into target (the backup folder) under a name
    // not taken there. Whether it was moved.
    static bool moveAway(const QString& copyPath, const QString& target);

private:
    QString m_path;
};
