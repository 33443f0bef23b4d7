/*
 * Decides which reader an import goes to. The file is loaded within the archive bound. KeePass
 * databases and 1Password archives are recognised from their bytes first. Any other input must
 * then be UTF-8 text within the smaller bound, and XML, JSON and CSV are tried in that order.
 * Every failure becomes a refused plan carrying a sentence for the user.
 */
#include "importreader.h"

#include "bitwardenjson.h"
#include "boundedfile.h"
#include "csv.h"
#include "csvformats.h"
#include "kdbxheader.h"
#include "kdbxreader.h"
#include "keepassxml.h"
#include "onepasswordpux.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextCodec>

namespace {

QString tooLarge()
{
    return QCoreApplication::translate(
        "", "The file is larger than 50 MiB, more than an export of passwords can be.");
}

bool isUtf8Text(const QByteArray& bytes)
{
    // A NUL byte marks binary data, even though it is valid UTF-8.
    if (bytes.contains('\0'))
        return false;
    QTextCodec::ConverterState state;
    QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &state);
    // Any invalid sequence counts against the text, so a file in another encoding is refused.
    return state.invalidChars == 0;
}

} // namespace

bool ImportReader::needsCredentials(const QString& path)
{
    QFile file(path);
    // Only the first 8 bytes are read, so a large database is not loaded just to ask for its
    // password; a file that cannot be opened is reported as not needing credentials.
    return file.open(QIODevice::ReadOnly) && KdbxHeader::hasSignature(file.read(8));
}

ImportPlan ImportReader::readFile(const QString& path, const Credentials& credentials)
{
    const BoundedFile::Result file = BoundedFile::read(path, MaxArchiveBytes);
    switch (file.status) {
    case BoundedFile::Status::Read:
        break;
    case BoundedFile::Status::TooLarge:
        return ImportPlan::refused(tooLarge());
    case BoundedFile::Status::NotRegular:
        return ImportPlan::refused(QCoreApplication::translate(
            "", "This is not a file that can be imported: it is a folder, a device or a pipe."));
    case BoundedFile::Status::Unreadable:
        return ImportPlan::refused(
            QCoreApplication::translate("", "The file cannot be read: %1").arg(file.error));
    }
    return read(file.bytes, credentials);
}

ImportPlan ImportReader::read(const QByteArray& bytes, const Credentials& credentials)
{
    // Binary formats are checked before the 50 MiB text bound, so databases and archives up to
    // MaxArchiveBytes get through.
    if (KdbxHeader::hasSignature(bytes))
        return KdbxReader::read(bytes, credentials.password, credentials.keyFile);
    if (OnePasswordPux::looksLike(bytes))
        return OnePasswordPux::read(bytes);
    if (bytes.size() > MaxFileBytes)
        return ImportPlan::refused(tooLarge());
    if (!isUtf8Text(bytes))
        return ImportPlan::refused(QCoreApplication::translate(
            "", "This is not an export of a password manager: it is not text, a KeePass database "
                "or a 1Password archive."));
    if (KeePassXml::looksLike(bytes))
        return KeePassXml::read(bytes, QCoreApplication::translate("", "KeePass 2 XML"));
    // Only the first 64 bytes, trimmed of whitespace, are looked at, so a JSON object or array
    // that follows leading blank space is still found.
    const QByteArray start = bytes.left(64).trimmed();
    if (start.startsWith('{') || start.startsWith('['))
        return BitwardenJson::read(bytes);
    return readCsv(bytes);
}

ImportPlan ImportReader::readCsv(const QByteArray& bytes)
{
    // Counted before the text is parsed: a line is at least one byte.
    if (bytes.count('\n') > MaxRows)
        return ImportPlan::refused(
            QCoreApplication::translate(
                "", "The file has more than %1 lines; split it and import the parts.")
                .arg(MaxRows));
    const Csv::Table table = Csv::parse(bytes);
    const CsvFormats::Kind kind =
        CsvFormats::detect(table.records.isEmpty() ? QStringList() : table.records.first().fields);
    if (kind == CsvFormats::Kind::Unknown)
        return ImportPlan::refused(QCoreApplication::translate(
            "", "This is not an export Kelvaron knows: its first line does not name the columns "
                "of a password manager's or a browser's CSV, and it is not JSON, XML or a "
                "KeePass database."));
    return CsvFormats::map(kind, table);
}
