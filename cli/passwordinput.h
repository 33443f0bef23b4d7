#pragma once

#include <QCoreApplication>
#include <QString>

// Reads a secret line: from the terminal without echo (the prompt goes to the
// terminal too, never to standard output), or from an open file descriptor
// (standard input or one the caller names). Secrets never come from an
// argument or the environment, so no other process can read them from /proc.
class PasswordInput
{
    Q_DECLARE_TR_FUNCTIONS(PasswordInput)

public:
    // Reads from the terminal.
    PasswordInput() = default;
    // Reads from descriptor fd.
    explicit PasswordInput(int fd) : m_fd(fd) {}

    // Standard input when it is not a terminal (a password piped after the
    // master password), else the terminal.
    static PasswordInput fromStandardInput();

    bool isTerminal() const { return m_fd < 0; }
    // One line without its end: false at the end of the input or when no
    // terminal can be opened, with problem saying why.
    bool read(const QString& prompt, QString* line, QString* problem) const;

private:
    bool readTerminal(const QString& prompt, QString* line, QString* problem) const;
    static bool readLine(int fd, QString* line);

    int m_fd = -1;
};
