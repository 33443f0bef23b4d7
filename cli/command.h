#pragma once

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QString>
#include <QStringList>

class QJsonValue;

// One command of kelvaron-cli: its name, a one-line description, the options
// and arguments its QCommandLineParser takes, and what it does. Errors are
// one line on standard error and an exit status (ExitCode).
class Command
{
    Q_DECLARE_TR_FUNCTIONS(Command)

public:
    Command(const QString& name, const QString& description);
    virtual ~Command() = default;
    Command(const Command&) = delete;
    Command& operator=(const Command&) = delete;

    const QString& name() const { return m_name; }
    const QString& description() const { return m_description; }
    // Parses arguments (the command's name first, as typed) and runs the
    // command; its exit status.
    int execute(const QStringList& arguments);
    // The command's usage, options and arguments.
    QString helpText();
    // Whether the command needs the window system (the clipboard).
    virtual bool needsGui() const { return false; }

    // Writes text and a line end to standard output, or to standard error.
    static void printLine(const QString& text);
    static void printErrorLine(const QString& text);
    // Says message on standard error, prefixed with the program's name, and
    // returns code.
    static int fail(int code, const QString& message);
    // The value of parser's numeric option between minimum and maximum; when
    // it is set to anything else, problem tells why.
    static int numberValue(const QCommandLineParser& parser, const QString& option, int fallback,
                           int minimum, int maximum, QString* problem);

protected:
    QCommandLineParser& parser() { return m_parser; }
    // Declares a positional argument; minimum and maximum count how many
    // arguments the command takes in all (-1: no maximum).
    void addArgument(const QString& name, const QString& description, const QString& syntax);
    void setArgumentCount(int minimum, int maximum);
    // The --json option of the listing commands.
    void addJsonOption();
    bool jsonWanted() const { return m_json && m_parser.isSet(QStringLiteral("json")); }
    QStringList arguments() const { return m_parser.positionalArguments(); }
    // The value of a numeric option between minimum and maximum; when it is
    // set to anything else, problem tells why.
    int numberOption(const QString& option, int fallback, int minimum, int maximum,
                     QString* problem) const;
    // One JSON document on standard output.
    static void printJson(const QJsonValue& value);
    virtual int run() = 0;

private:
    QString m_name;
    QString m_description;
    QCommandLineParser m_parser;
    int m_minimum = 0;
    int m_maximum = 0;
    bool m_json = false;
};
