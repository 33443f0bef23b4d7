/*
 * Builds the whole wallet as plain-text bytes, CSV by default or JSON, and writes them to a file
 * or to standard output. For a file, the builder is handed to ExportFile as a callable rather than
 * as bytes. On standard output the buffer is wiped with OPENSSL_cleanse after writing, whether the
 * write succeeded or not.
 */
#include "exportcommand.h"

#include "exitcode.h"
#include "exportfile.h"
#include "jsonexport.h"
#include "keepassxcexport.h"

#include <cstdio>
#include <openssl/crypto.h>

namespace {

const QString Format = QStringLiteral("format");
const QString Output = QStringLiteral("output");
const QString Csv = QStringLiteral("csv");
const QString Json = QStringLiteral("json");

} // namespace

ExportCommand::ExportCommand()
    : WalletCommand(QStringLiteral("export"),
                    tr("Writes every folder, item and secret in plain text."), Access::Read)
{
    parser().addOptions({
        {{QStringLiteral("f"), Format},
         tr("csv (KeePassXC CSV, the default) or json."),
         QStringLiteral("format"),
         Csv},
        {{QStringLiteral("o"), Output},
         tr("Writes <file>, readable by you alone, instead of standard output."),
         QStringLiteral("file")},
    });
}

QString ExportCommand::checkOptions()
{
    const QString format = parser().value(Format);
    // Matching is exact, so "CSV" is refused.
    if (format != Csv && format != Json)
        return tr("--format takes csv or json, not \"%1\"").arg(format);
    return {};
}

// The builders take no arguments, so the database parameter goes unused.
int ExportCommand::runUnlocked(WalletDatabase*)
{
    const bool json = parser().value(Format) == Json;
    const auto build = [json] { return json ? JsonExport::build() : KeepassxcExport::build(); };
    if (parser().isSet(Output)) {
        if (!ExportFile::write(parser().value(Output), build))
            return fail(
                ExitCode::Refused,
                tr("%1 could not be written: nothing was left behind").arg(parser().value(Output)));
        return ExitCode::Ok;
    }
    QByteArray bytes = build();
    // A short write or a failed flush, as on a closed pipe, counts as failure.
    const bool written = std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()),
                                     stdout) == static_cast<size_t>(bytes.size()) &&
                         std::fflush(stdout) == 0;
    // Wiped before the result picks the exit status, so failure leaves no plaintext in this
    // buffer.
    OPENSSL_cleanse(bytes.data(), static_cast<size_t>(bytes.size()));
    return written ? ExitCode::Ok : fail(ExitCode::Refused, tr("the export could not be written"));
}
