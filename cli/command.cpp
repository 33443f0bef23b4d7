/*
 * Base of every command. Subclasses declare arguments and options on the shared parser. execute()
 * parses, answers --help, checks the positional count against setArgumentCount's bounds, and only
 * then calls run(). Output goes through printLine, printJson and fail, which write UTF-8 to
 * standard output or standard error.
 */
#include "command.h"

#include "exitcode.h"

#include <cstdio>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

Command::Command(const QString& name, const QString& description)
    : m_name(name), m_description(description)
{
    m_parser.setApplicationDescription(description);
    // Compacted short options let -pg mean -p -g rather than one option named pg.
    m_parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
}

int Command::execute(const QStringList& arguments)
{
    // Added after the subclass's own options, so it is listed last in the help.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  tr("Shows this help."));
    m_parser.addOption(help);
    // A parse error such as an unknown option or a missing value ends with Usage before --help is
    // looked at, so "--bogus --help" fails.
    if (!m_parser.parse(arguments))
        return fail(ExitCode::Usage, m_parser.errorText());
    if (m_parser.isSet(help)) {
        printLine(helpText());
        return ExitCode::Ok;
    }
    const int count = m_parser.positionalArguments().size();
    // A maximum of -1 lifts the upper bound. Both bounds default to 0, so a command that never
    // sets a count takes no positional arguments.
    if (count < m_minimum || (m_maximum >= 0 && count > m_maximum))
        return fail(ExitCode::Usage,
                    tr("%1 takes other arguments: see kelvaron-cli %1 --help").arg(m_name));
    return run();
}

QString Command::helpText()
{
    // The parser names the program as it was started; the usage line names
    // it by its name and the command.
    QString text = m_parser.helpText();
    const QString started = QCoreApplication::arguments().value(0);
    // An empty started name is skipped because indexOf of an empty string matches at 0. Otherwise
    // only its first occurrence is replaced.
    const int at = started.isEmpty() ? -1 : text.indexOf(started);
    if (at >= 0)
        text.replace(at, started.size(), QStringLiteral("kelvaron-cli ") + m_name);
    // Trimming drops the parser's trailing newline, so printLine adds exactly one.
    return text.trimmed();
}

void Command::printLine(const QString& text)
{
    // Flushed at once so standard output keeps its order against standard error, which C leaves
    // unbuffered.
    std::fputs((text + QLatin1Char('\n')).toUtf8().constData(), stdout);
    std::fflush(stdout);
}

void Command::printErrorLine(const QString& text)
{
    std::fputs((text + QLatin1Char('\n')).toUtf8().constData(), stderr);
}

int Command::fail(int code, const QString& message)
{
    printErrorLine(QStringLiteral("kelvaron-cli: ") + message);
    return code;
}

void Command::addArgument(const QString& name, const QString& description, const QString& syntax)
{
    m_parser.addPositionalArgument(name, description, syntax);
}

void Command::setArgumentCount(int minimum, int maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
}

void Command::addJsonOption()
{
    m_parser.addOption(QCommandLineOption(
        QStringLiteral("json"), tr("Writes one JSON document instead of lines of text.")));
    m_json = true;
}

int Command::numberOption(const QString& option, int fallback, int minimum, int maximum,
                          QString* problem) const
{
    return numberValue(m_parser, option, fallback, minimum, maximum, problem);
}

int Command::numberValue(const QCommandLineParser& parser, const QString& option, int fallback,
                         int minimum, int maximum, QString* problem)
{
    if (!parser.isSet(option))
        return fallback;
    bool ok = false;
    // toInt fails on text like "30s" and on values outside int. For example, with a range of 0 to
    // 3600, "30" gives 30, while "4000" or "30s" sets problem and returns fallback; problem must
    // therefore be non-null.
    const int value = parser.value(option).toInt(&ok);
    if (ok && value >= minimum && value <= maximum)
        return value;
    *problem = tr("--%1 takes a whole number from %2 to %3").arg(option).arg(minimum).arg(maximum);
    return fallback;
}

void Command::printJson(const QJsonValue& value)
{
    // A JSON document holds only an array or an object, so any other value, such as a bare string,
    // becomes an empty object through toObject.
    const QJsonDocument document =
        value.isArray() ? QJsonDocument(value.toArray()) : QJsonDocument(value.toObject());
    std::fputs(document.toJson(QJsonDocument::Indented).constData(), stdout);
    std::fflush(stdout);
}
