/*
 * Reads one secret line, either from the terminal with echo off or from a given descriptor. read
 * chooses between the two with isTerminal, and both paths end in readLine, which reads a byte at a
 * time and cleanses its byte buffer before returning. fromStandardInput uses standard input as the
 * descriptor when it is piped.
 */
#include "passwordinput.h"

#include <cerrno>
#include <fcntl.h>
#include <openssl/crypto.h>
#include <QByteArray>
#include <termios.h>
#include <unistd.h>

namespace {

// Closes a descriptor when the reader is done with it.
struct ClosedAtEnd
{
    int fd;
    ~ClosedAtEnd() { ::close(fd); }
};

// Retries writes interrupted by a signal and carries on after partial writes; any other error, or
// a zero-byte write, ends it silently.
void writeAll(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.constData() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        done += written;
    }
}

} // namespace

bool PasswordInput::read(const QString& prompt, QString* line, QString* problem) const
{
    if (isTerminal())
        return readTerminal(prompt, line, problem);
    if (readLine(m_fd, line))
        return true;
    *problem = tr("no password on descriptor %1").arg(m_fd);
    return false;
}

bool PasswordInput::readTerminal(const QString& prompt, QString* line, QString* problem) const
{
    const int tty = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (tty < 0) {
        *problem = tr("no terminal to ask for the password: use --password-stdin or "
                      "--password-fd");
        return false;
    }
    const ClosedAtEnd closed{tty};
    writeAll(tty, prompt.toUtf8());
    termios saved{};
    // When the terminal settings cannot be read, the line is still read, but echo stays on.
    const bool quiet = ::tcgetattr(tty, &saved) == 0;
    if (quiet) {
        termios silent = saved;
        silent.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        // ECHONL still echoes the newline, so the cursor moves on after the hidden input.
        silent.c_lflag |= ECHONL;
        ::tcsetattr(tty, TCSANOW, &silent);
    }
    const bool read = readLine(tty, line);
    if (quiet)
        ::tcsetattr(tty, TCSANOW, &saved);
    if (!read)
        *problem = tr("no password was typed");
    return read;
}

PasswordInput PasswordInput::fromStandardInput()
{
    return ::isatty(STDIN_FILENO) ? PasswordInput() : PasswordInput(STDIN_FILENO);
}

bool PasswordInput::readLine(int fd, QString* line)
{
    // Byte by byte, so that nothing after the line is taken from a shared
    // input (the item's password may follow the master password).
    QByteArray bytes;
    bytes.reserve(256);
    bool any = false;
    for (;;) {
        char c = 0;
        const ssize_t got = ::read(fd, &c, 1);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        any = true;
        if (c == '\n')
            break;
        bytes.append(c);
    }
    // A trailing carriage return is dropped, so "secret\r\n" gives "secret".
    if (bytes.endsWith('\r'))
        bytes.chop(1);
    *line = QString::fromUtf8(bytes);
    OPENSSL_cleanse(bytes.data(), static_cast<size_t>(bytes.size()));
    // any becomes true once a byte is read, so an empty line ("\n") succeeds with an empty text,
    // while the end of input with no bytes fails.
    return any;
}
