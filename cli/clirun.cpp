/*
 * Starts the command-line program in two passes. A throwaway CommandList finds whether the named
 * command needs the window system. The matching application object is then made, named and given
 * its translation. A second CommandList runs the command, and that command sees the arguments from
 * its own name on.
 */
#include "clirun.h"

#include "command.h"
#include "commandlist.h"
#include "exitcode.h"
#include "interfacelanguage.h"

#include <memory>
#include <QGuiApplication>
#include <QTranslator>

namespace {

std::unique_ptr<QCoreApplication> makeApplication(bool gui, int& argc, char* argv[])
{
    // The GUI application brings up the window system, so it is made only for commands that need
    // it; hasDisplay is checked first because the window system cannot start without a display.
    if (gui)
        return std::make_unique<QGuiApplication>(argc, argv);
    return std::make_unique<QCoreApplication>(argc, argv);
}

bool hasDisplay()
{
    // Any one of the three counts: an X display, a Wayland display, or an explicitly chosen Qt
    // platform such as QT_QPA_PLATFORM=offscreen.
    return !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

// The names that place the settings and the wallet, the window's own.
void nameApplication()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Tormelin Software"));
    QCoreApplication::setApplicationName(QStringLiteral("Kelvaron"));
}

void loadTranslation(QCoreApplication* app)
{
    // Only a Russian interface language gets a translator; every other language keeps the strings
    // as written.
    if (interfaceLanguageCode() != QLatin1String("ru"))
        return;
    // Parented to app, so it is freed with the application even when the load fails and it is
    // never installed.
    auto* translator = new QTranslator(app);
    if (translator->load(QStringLiteral("kelvaron_ru"), QStringLiteral(":/translations/")))
        QCoreApplication::installTranslator(translator);
}

} // namespace

int runCli(int argc, char* argv[])
{
    const QString name = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    // The commands are made before the application only to find which one
    // needs the window system; none reads anything yet.
    bool gui = false;
    {
        // Scoped so the probe's commands are destroyed before any application object exists.
        const CommandList probe;
        if (const Command* command = probe.find(name))
            gui = command->needsGui();
    }
    // Without a display the window system cannot start: say so in one line.
    if (gui && !hasDisplay())
        return Command::fail(
            ExitCode::Refused,
            CommandList::tr("%1 needs the clipboard of a graphical session").arg(name));
    const std::unique_ptr<QCoreApplication> app = makeApplication(gui, argc, argv);
    nameApplication();
    loadTranslation(app.get());
    // Built after the translator is installed, so the commands' descriptions and option texts come
    // out translated.
    const CommandList list;
    if (name == QLatin1String("-h") || name == QLatin1String("--help") ||
        name == QLatin1String("help")) {
        Command::printLine(list.usage());
        return ExitCode::Ok;
    }
    Command* command = list.find(name);
    if (!command)
        return Command::fail(
            ExitCode::Usage,
            name.isEmpty()
                ? CommandList::tr("no command given: see kelvaron-cli --help")
                : CommandList::tr("no command \"%1\": see kelvaron-cli --help").arg(name));
    QStringList arguments = QCoreApplication::arguments().mid(1);
    // Reached only when a command matched, so the list holds at least its name. For example, "prog
    // clip a/b" becomes "<program name> clip", "a/b", and the parser's messages then name the
    // command.
    arguments.first().prepend(QStringLiteral("kelvaron-cli "));
    return command->execute(arguments);
}
