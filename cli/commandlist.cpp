/*
 * Owns one instance of each command. The order they are pushed is the order usage() prints them.
 * find() hands out a pointer owned by the list, valid only while the list lives, so runCli keeps
 * the list alive until the command returns.
 */
#include "commandlist.h"

#include "addcommand.h"
#include "analyzecommand.h"
#include "backupcommand.h"
#include "clipcommand.h"
#include "dbinfocommand.h"
#include "editcommand.h"
#include "exportcommand.h"
#include "generatecommand.h"
#include "importcommand.h"
#include "lscommand.h"
#include "mkdircommand.h"
#include "mvcommand.h"
#include "rmcommand.h"
#include "searchcommand.h"
#include "showcommand.h"
#include "totpcommand.h"

CommandList::CommandList()
{
    // Names must differ: find returns the first match, so a later command with the same name would
    // never be reached.
    m_commands.push_back(std::make_unique<LsCommand>());
    m_commands.push_back(std::make_unique<ShowCommand>());
    m_commands.push_back(std::make_unique<SearchCommand>());
    m_commands.push_back(std::make_unique<TotpCommand>());
    m_commands.push_back(std::make_unique<ClipCommand>());
    m_commands.push_back(std::make_unique<AddCommand>());
    m_commands.push_back(std::make_unique<EditCommand>());
    m_commands.push_back(std::make_unique<MkdirCommand>());
    m_commands.push_back(std::make_unique<MvCommand>());
    m_commands.push_back(std::make_unique<RmCommand>());
    m_commands.push_back(std::make_unique<GenerateCommand>());
    m_commands.push_back(std::make_unique<AnalyzeCommand>());
    m_commands.push_back(std::make_unique<ExportCommand>());
    m_commands.push_back(std::make_unique<ImportCommand>());
    m_commands.push_back(std::make_unique<BackupCommand>());
    m_commands.push_back(std::make_unique<DbInfoCommand>());
}

CommandList::~CommandList() = default;

Command* CommandList::find(const QString& name) const
{
    for (const auto& command : m_commands) {
        // The match is exact and case-sensitive. An empty name, as when no command is given,
        // matches nothing unless a command has an empty name.
        if (command->name() == name)
            return command.get();
    }
    return nullptr;
}

QString CommandList::usage() const
{
    QStringList lines{tr("Usage: kelvaron-cli COMMAND [options] [arguments]"), QString(),
                      tr("Commands:")};
    for (const auto& command : m_commands)
        lines.append(
            QStringLiteral("  %1%2").arg(command->name(), -10).arg(command->description()));
    lines.append(QString());
    lines.append(tr("kelvaron-cli COMMAND --help tells more; man kelvaron-cli tells everything."));
    return lines.join(QLatin1Char('\n'));
}
