#pragma once

#include <memory>
#include <QCoreApplication>
#include <QString>
#include <vector>

class Command;

// Every command of kelvaron-cli, in the order the usage lists them.
class CommandList
{
    Q_DECLARE_TR_FUNCTIONS(CommandList)

public:
    CommandList();
    ~CommandList();

    const std::vector<std::unique_ptr<Command>>& commands() const { return m_commands; }
    // The command of that name, or null.
    Command* find(const QString& name) const;
    // The program's usage: its commands with their descriptions.
    QString usage() const;

private:
    std::vector<std::unique_ptr<Command>> m_commands;
};
