#pragma once

#include "importplan.h"

#include <QByteArray>
#include <QString>

// Reads what another password manager or a browser gives: a KeePass
// database or XML export, a 1Password 1PUX archive, Bitwarden's JSON, or one
// of the CSV exports, told apart by their first bytes, header or keys.
class ImportReader
{
public:
    // How a KeePass database is opened: its password, and the content of
    // its key file (a null array when it has none).
    struct Credentials
    {
        QString password;
        QByteArray keyFile;
    };

    // Text exports larger than this are refused before they are parsed.
    static constexpr qint64 MaxFileBytes = 50 * 1024 * 1024;
    // Databases and archives (which may carry attachments) larger than this
    // are refused before they are read.
    static constexpr qint64 MaxArchiveBytes = 256 * 1024 * 1024;
    // Nothing unpacks to more than this, so that a small crafted file cannot
    // fill the memory.
    static constexpr int MaxDecompressedBytes = 256 * 1024 * 1024;
    // Files of more lines (CSV) or items (JSON) than this are refused.
    static constexpr int MaxRows = 100000;

    // Whether the file at path is a KeePass database, which needs credentials.
    static bool needsCredentials(const QString& path);
    static ImportPlan readFile(const QString& path, const Credentials& credentials = {});
    static ImportPlan read(const QByteArray& bytes, const Credentials& credentials = {});

private:
    static ImportPlan readCsv(const QByteArray& bytes);
};
