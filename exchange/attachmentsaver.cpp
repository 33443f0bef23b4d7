/*
 * Saves attachments as separate files in one folder. Each name comes from the entry title and the
 * attachment name, cleaned by safeName. The bytes go to a private temporary file from
 * PrivateFileWriter, which is then committed under that name without replacing anything there.
 * When the name is taken, numbered variants are tried in turn. save stops at the first attachment
 * that cannot be written and reports it by name and folder.
 */
#include "attachmentsaver.h"

#include "privatefilewriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>

namespace {

// A name that stays one file in the folder: no separators, no leading dot.
QString safeName(const QString& name)
{
    // Matches slashes, backslashes and control characters 0 to 31; each one becomes an underscore,
    // so "a/b" gives "a_b".
    static const QRegularExpression Unsafe(QStringLiteral("[/\\\\\\x00-\\x1f]"));
    QString safe = QString(name).replace(Unsafe, QStringLiteral("_")).trimmed();
    // Leading dots are stripped after the replacement, so "../x" becomes ".._x" and then "_x". A
    // name left empty falls back to "attachment", and a long one is cut to 200 characters.
    while (safe.startsWith(QLatin1Char('.')))
        safe.remove(0, 1);
    return safe.isEmpty() ? QStringLiteral("attachment") : safe.left(200);
}

QString numbered(const QString& name, int number)
{
    // The number goes before the last dot that is not the first character: ("report.pdf", 2) gives
    // "report (2).pdf", and ("notes", 3) gives "notes (3)".
    if (number == 1)
        return name;
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? QStringLiteral("%1 (%2)%3").arg(name.left(dot)).arg(number).arg(name.mid(dot))
                   : QStringLiteral("%1 (%2)").arg(name).arg(number);
}

bool saveOne(const ImportPlan::Attachment& attachment, const QDir& folder)
{
    const QString name = AttachmentSaver::fileName(attachment);
    // Each try writes the whole content to a fresh temporary file first. A commit refused because
    // the name exists moves on to the next number. Any other failure ends at once, as does running
    // past number 999.
    for (int number = 1; number < 1000; ++number) {
        PrivateFileWriter writer(folder.path(), QStringLiteral(".kelvaron-attachment-"),
                                 QStringLiteral(".tmp"));
        if (!writer.open() ||
            writer.device()->write(attachment.content) != attachment.content.size())
            return false;
        bool taken = false;
        if (writer.commit(folder.filePath(numbered(name, number)),
                          PrivateFileWriter::Commit::NoReplace, &taken))
            return true;
        if (!taken)
            return false;
    }
    return false;
}

} // namespace

QString AttachmentSaver::fileName(const ImportPlan::Attachment& attachment)
{
    return attachment.entryTitle.isEmpty()
               ? safeName(attachment.name)
               : safeName(attachment.entryTitle + QStringLiteral(" - ") + attachment.name);
}

AttachmentSaver::Result AttachmentSaver::save(const QList<ImportPlan::Attachment>& attachments,
                                              const QString& folder)
{
    Result result;
    const QDir dir(folder);
    for (const ImportPlan::Attachment& attachment : attachments) {
        // Files saved before a failure stay in the folder, and result.saved counts them.
        if (!saveOne(attachment, dir)) {
            result.error = QCoreApplication::translate(
                               "", "%1 could not be saved in %2. Check the folder and the disk.")
                               .arg(fileName(attachment), QDir::toNativeSeparators(folder));
            return result;
        }
        ++result.saved;
    }
    return result;
}
