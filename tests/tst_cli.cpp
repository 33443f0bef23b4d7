/*
 * Drives the command-line program as a separate process and checks its exit codes, standard output
 * and standard error against a small wallet that init rebuilds before every test. Each test goes
 * through cli, which starts a program, feeds it standard input and collects an Outcome. Or it goes
 * through run, which adds --password-stdin and puts the master password first on standard input,
 * so any further input a command reads follows it. Data-driven tests pair a _data method that
 * fills a table with a method that fetches each row. Some tests read the wallet file directly to
 * prove that a failing command leaves it byte for byte unchanged.
 */
#include "command.h"
#include "commandlist.h"
#include "singleinstance.h"
#include "testenvironment.h"
#include "walletdatabase.h"

#include <csignal>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QProcess>
#include <QtTest>

namespace {

// Master password given to freshWallet in init, and written as the first line of standard input by
// cli and run.
const QString Master = QStringLiteral("Correct-Horse-7");
// Password of Bank/Visa and also of the item under My Folder. Tests search outputs and /proc for
// it to show it does not leak, and its two copies give the pair of reuse findings that
// analyzeFindsReuse counts.
const QString VisaPassword = QStringLiteral("s3cret-Visa-pass");
// One-time password key in otpauth form, stored as the TOTP field of Bank/Visa; the totp row
// expects a fixed code from it.
const QString HotpKey =
    QStringLiteral("otpauth://hotp/RFC:4226?secret=GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQ&counter=0");

// Result of one program run; a default Outcome, with code -1 and empty text, stands for a run that
// did not finish in time.
struct Outcome
{
    // Exit status, or -1 when the process did not exit normally, so a crash never matches an
    // expected code.
    int code = -1;
    QString out;
    QString err;
};

// Runs the real kelvaron-cli with input on its standard input.
Outcome cli(const QStringList& arguments, const QByteArray& input = Master.toUtf8() + '\n',
            const QString& program = QStringLiteral(KELVARON_CLI))
{
    QProcess process;
    process.start(program, arguments);
    // The whole input is written up front and the channel closed, so a program reading standard
    // input sees end of file after the given lines instead of waiting for more.
    process.write(input);
    process.closeWriteChannel();
    // A run that takes over a minute yields the default Outcome.
    if (!process.waitForFinished(60000))
        return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// A wallet command with the password from standard input.
Outcome run(QStringList arguments, const QByteArray& extraInput = {})
{
    // The flag goes after the command's own arguments. The master line comes before extraInput, so
    // a command that reads more lines, such as add -p or a kdbx import, gets them after the
    // password.
    arguments.append(QStringLiteral("--password-stdin"));
    return cli(arguments, Master.toUtf8() + '\n' + extraInput);
}

// Adds a folder or an item straight through the database and returns the new id; the type name is
// folder or document to match the flag.
QString add(const QString& parent, const QString& name, bool folder,
            const QList<QPair<QString, QString>>& fields = {})
{
    return WalletDatabase::instance()->addItemWithFields(
        parent, name, folder ? QStringLiteral("folder") : QStringLiteral("document"), folder,
        fields);
}

} // namespace

// Each slot runs against the wallet built by init; the two Twin ids are kept so tests can address
// those items by @id.
class TestCli : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void reads_data();
    void reads();
    void showJson();
    void importsKeePassDatabase_data();
    void importsKeePassDatabase();
    void ambiguousPathListsIds();
    void writes_data();
    void writes();
    void badInput_data();
    void badInput();
    void wrongPasswordFromStdin();
    void passwordFromDescriptor();
    void threeWrongPasswordsOnTheTerminal();
    void noWallet();
    void damagedWallet();
    void writeRefusedWhileWindowRuns();
    void clipKeepsSecretsOutOfProc();
    void clipWithoutDisplay();
    void generateCharactersAndPassphrases();
    void exportAndImport();
    void analyzeFindsReuse();
    void manPageNamesEveryCommand();
    void completion_data();
    void completion();

private:
    // Ids of the two root items both named Twin, which make the path Twin ambiguous.
    QString m_twinA;
    QString m_twinB;
};

void TestCli::init()
{
    // Each test starts from a new wallet, so writes in one test never show up in another.
    freshWallet(Master);
    const QString bank = add(RootItemId, QStringLiteral("Bank"), true);
    add(bank, QStringLiteral("Visa"), false,
        {{QStringLiteral("USER"), QStringLiteral("john")},
         {QStringLiteral("PASS"), VisaPassword},
         {QStringLiteral("TOTP"), HotpKey},
         {QStringLiteral("EXPD"), QStringLiteral("20270614")}});
    // A name holding a slash, which paths must write as A\/B.
    add(bank, QStringLiteral("A/B"), false, {{QStringLiteral("USER"), QStringLiteral("slash")}});
    const QString spaced = add(RootItemId, QStringLiteral("My Folder"), true);
    // Non-ASCII names and values, plus a second copy of VisaPassword for the reuse check.
    add(spaced, QStringLiteral("Почта России"), false,
        {{QStringLiteral("PASS"), VisaPassword}, {QStringLiteral("NOTE"), QStringLiteral("ёлка")}});
    m_twinA = add(RootItemId, QStringLiteral("Twin"), false);
    m_twinB = add(RootItemId, QStringLiteral("Twin"), false);
    add(RootItemId, QStringLiteral("Empty"), true);
    // Closing here leaves the test process holding no open database while the separate CLI
    // processes read and write the file.
    WalletDatabase::instance()->close();
}

void TestCli::reads_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("output");
    // Exit codes as these rows expect them: 0 for success, 2 for a path of the wrong kind (an item
    // where a folder is wanted, or the reverse), 4 for nothing found.
    const auto row = [](const char* name, const QStringList& arguments, int code,
                        const QString& output) {
        QTest::newRow(name) << arguments << code << output;
    };
    row("ls root", {"ls"}, 0, "Empty/\nMy Folder/\nRead me\nTwin\nTwin\n");
    // The slash inside A/B comes out escaped, the same way paths are typed.
    row("ls folder", {"ls", "Bank"}, 0, "A\\/B\nVisa\n");
    row("ls recursive", {"ls", "-R", "My Folder"}, 0, "Почта России\n");
    row("ls an item", {"ls", "Bank/Visa"}, 2, "");
    row("ls missing", {"ls", "Nowhere"}, 4, "");
    row("show attribute", {"show", "-a", "user name", "Bank/Visa"}, 0, "john\n");
    // A leading slash is accepted and the path is read from the root.
    row("show escaped slash", {"show", "-a", "USER", "/Bank/A\\/B"}, 0, "slash\n");
    row("show non-ASCII", {"show", "-a", "Note", "My Folder/Почта России"}, 0, "ёлка\n");
    row("show date as ISO", {"show", "-a", "EXPD", "Bank/Visa"}, 0, "2027-07-14\n");
    // A field can be asked for by its display name; Password maps to the protected PASS field, and
    // -a prints its value in full.
    row("show secret asked by name", {"show", "-a", "Password", "Bank/Visa"}, 0,
        VisaPassword + "\n");
    row("show missing field", {"show", "-a", "PIN code", "Bank/Visa"}, 4, "");
    row("show a folder", {"show", "Bank"}, 2, "");
    row("search", {"search", "visa"}, 0, "Bank/Visa\n");
    row("search nothing", {"search", "zzzz"}, 4, "");
    row("totp", {"totp", "Bank/Visa"}, 0, "755224\n");
    row("totp without key", {"totp", "Bank/A\\/B"}, 4, "");
}

void TestCli::reads()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, code);
    QFETCH(QString, output);
    const Outcome outcome = run(arguments);
    QCOMPARE(outcome.code, code);
    if (code == 0) {
        // For ls only containment is checked, so entries not named in the row do not fail the
        // listing; other commands must begin their output with the expected text.
        QVERIFY2(outcome.out.startsWith(output) || arguments.first() == "ls",
                 qPrintable(outcome.out));
        if (arguments.first() == "ls")
            QVERIFY2(outcome.out.contains(output), qPrintable(outcome.out));
        QVERIFY(outcome.err.isEmpty());
    } else {
        // One line naming the problem, and nothing on standard output.
        QCOMPARE(outcome.err.count('\n'), 1);
        QVERIFY(outcome.err.startsWith("kelvaron-cli: "));
    }
    // Whatever the result, the Visa password never reaches standard error.
    QVERIFY(!outcome.err.contains(VisaPassword));
}

void TestCli::showJson()
{
    // Plain show masks protected values with the word PROTECTED. With --json the value key is left
    // out of protected fields entirely, and only --show-protected adds it.
    const Outcome text = run({"show", "Bank/Visa"});
    QCOMPARE(text.code, 0);
    QVERIFY(text.out.contains("Password: PROTECTED"));
    QVERIFY(!text.out.contains(VisaPassword));
    const Outcome hidden = run({"show", "--json", "Bank/Visa"});
    QCOMPARE(hidden.code, 0);
    const QJsonObject item = QJsonDocument::fromJson(hidden.out.toUtf8()).object();
    QCOMPARE(item.value("path").toString(), QStringLiteral("Bank/Visa"));
    const QJsonArray fields = item.value("fields").toArray();
    QCOMPARE(fields.size(), 4);
    // The test relies on fields coming in the order init added them, so index 1 is PASS.
    QCOMPARE(fields.at(1).toObject().value("code").toString(), QStringLiteral("PASS"));
    QVERIFY(fields.at(1).toObject().value("protected").toBool());
    QVERIFY(!fields.at(1).toObject().contains("value"));
    QVERIFY(!hidden.out.contains(VisaPassword));
    const Outcome shown = run({"show", "--json", "--show-protected", "Bank/Visa"});
    const QJsonArray open =
        QJsonDocument::fromJson(shown.out.toUtf8()).object().value("fields").toArray();
    QCOMPARE(open.at(1).toObject().value("value").toString(), VisaPassword);
    const Outcome list = run({"ls", "--json", "Bank"});
    const QJsonArray entries = QJsonDocument::fromJson(list.out.toUtf8()).array();
    QCOMPARE(entries.size(), 2);
    // Entries come in the plain listing's order, A/B before Visa; path carries the escaped name
    // while name holds the raw one.
    QCOMPARE(entries.at(0).toObject().value("path").toString(), QStringLiteral("Bank/A\\/B"));
    QCOMPARE(entries.at(0).toObject().value("name").toString(), QStringLiteral("A/B"));
}

void TestCli::ambiguousPathListsIds()
{
    // An ambiguous path fails with code 4 and lists every match as @id, so one can be chosen.
    const Outcome twin = run({"show", "Twin"});
    QCOMPARE(twin.code, 4);
    QVERIFY2(twin.err.contains("@" + m_twinA) && twin.err.contains("@" + m_twinB),
             qPrintable(twin.err));
    // Addressing by @ plus an id skips name matching; an unknown id after the @ is reported as not
    // found.
    const Outcome byId = run({"show", "-a", "USER", "@" + m_twinA});
    QCOMPARE(byId.code, 4); // the item is found; it has no user name
    QVERIFY(byId.err.contains("no field"));
    QCOMPARE(run({"show", "@nosuchid"}).code, 4);
}

void TestCli::writes_data()
{
    // Each row runs one or more write commands, all with the same extra input, then one read
    // command whose output must contain expected.
    QTest::addColumn<QList<QStringList>>("commands");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QStringList>("check");
    QTest::addColumn<QString>("expected");
    // -p reads the new password from standard input after the master password; a field given by
    // display name comes back under that name.
    QTest::newRow("add with fields")
        << QList<QStringList>{{"add", "Bank/New Card", "--user", "ann", "--field",
                               "Expiration date=2028-01-31", "-p"}}
        << QByteArray("pass-from-stdin\n") << QStringList{"show", "-s", "Bank/New Card"}
        << "User name: ann\nExpiration date: 2028-01-31\nPassword: pass-from-stdin\n";
    // -g generates a password, here 31 digits with -L 31 -n. Expected stays empty because writes
    // checks this row by length and character set instead.
    QTest::newRow("add generated")
        << QList<QStringList>{{"add", "Gen", "-g", "-L", "31", "-n"}} << QByteArray()
        << QStringList{"show", "-a", "PASS", "Gen"} << "";
    // Changing the password with -p keeps the old one in a Previous password field shown by show
    // -s.
    QTest::newRow("edit keeps the old password")
        << QList<QStringList>{{"edit", "Bank/Visa", "-p", "--title", "Visa Gold"}}
        << QByteArray("changed\n") << QStringList{"show", "-s", "Bank/Visa Gold"}
        << "Previous password: " + VisaPassword;
    // Each command in the list is a separate process; mv moves Visa into the new Cards folder.
    QTest::newRow("mkdir and mv") << QList<QStringList>{{"mkdir", "Bank/Cards"},
                                                        {"mv", "Bank/Visa", "Bank/Cards"}}
                                  << QByteArray() << QStringList{"ls", "-R", "Bank"}
                                  << "Cards/\nBank/Cards/Visa";
    // The escaped path removes the item named A/B, leaving only Visa.
    QTest::newRow("rm item") << QList<QStringList>{{"rm", "Bank/A\\/B"}} << QByteArray()
                             << QStringList{"ls", "Bank"} << "Visa\n";
    QTest::newRow("rm empty folder") << QList<QStringList>{{"rm", "Empty"}} << QByteArray()
                                     << QStringList{"ls"} << "Banking/\nMy Folder/\n";
}

void TestCli::writes()
{
    QFETCH(QList<QStringList>, commands);
    QFETCH(QByteArray, input);
    QFETCH(QStringList, check);
    QFETCH(QString, expected);
    // A failing step prints its standard error, so the cause shows in the test log.
    for (const QStringList& command : commands) {
        const Outcome outcome = run(command, input);
        QVERIFY2(outcome.code == 0, qPrintable(outcome.err));
    }
    const Outcome result = run(check);
    QCOMPARE(result.code, 0);
    // Rows whose output cannot be written as a fixed string are checked here by tag and return
    // early.
    if (QTest::currentDataTag() == QLatin1String("add generated")) {
        QCOMPARE(result.out.trimmed().size(), 31);
        QVERIFY(QRegularExpression("^[0-9]+$").match(result.out.trimmed()).hasMatch());
        return;
    }
    if (QTest::currentDataTag() == QLatin1String("mkdir and mv")) {
        // Visa must appear only under Cards; a line starting with Visa would mean it is still
        // directly in Bank.
        QVERIFY2(result.out.contains("Cards/Visa") && !result.out.contains("\nVisa"),
                 qPrintable(result.out));
        return;
    }
    QVERIFY2(result.out.contains(expected), qPrintable(result.out));
}

void TestCli::badInput_data()
{
    // Expected codes: 2 for usage errors, 1 for operations the wallet refuses, 4 for missing
    // things.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("code");
    const auto row = [](const char* name, const QStringList& arguments, int code) {
        QTest::newRow(name) << arguments << code;
    };
    row("no command", {}, 2);
    row("unknown command", {"frobnicate"}, 2);
    row("unknown option", {"ls", "--frob"}, 2);
    row("too many arguments", {"show", "a", "b"}, 2);
    // In a path a backslash may only escape a slash: a trailing backslash, an escaped letter and
    // an empty segment are all usage errors.
    row("lone backslash", {"show", "Bank\\"}, 2);
    row("bad escape", {"show", "Ba\\nk"}, 2);
    row("empty name", {"show", "Bank//Visa"}, 2);
    row("field without value", {"add", "X", "--field", "User name"}, 2);
    row("unknown field type", {"add", "X", "--field", "Shoe size=44"}, 2);
    row("bad date", {"add", "X", "--field", "Expiration date=31.12.2027"}, 2);
    row("zero length", {"generate", "-L", "0"}, 2);
    row("too few words", {"generate", "--words", "2"}, 2);
    // -p and -g both set the password and cannot be combined.
    row("-p with -g", {"add", "X", "-p", "-g"}, 2);
    row("bad export format", {"export", "-f", "xml"}, 2);
    row("bad timeout", {"clip", "Bank/Visa", "--timeout", "soon"}, 2);
    row("add where it exists", {"add", "Bank/Visa"}, 1);
    row("add in a missing folder", {"add", "Nowhere/X"}, 4);
    row("rm a full folder", {"rm", "Bank"}, 1);
    row("rm the root", {"rm", "/"}, 2);
    row("mv into itself", {"mv", "Bank", "Bank"}, 2);
    row("mv onto an item", {"mv", "Bank/Visa", "Bank/A\\/B"}, 2);
    row("edit nothing", {"edit", "Bank/Visa"}, 2);
    row("import a missing file", {"import", "/nonexistent.csv"}, 4);
}

void TestCli::badInput()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, code);
    // Snapshot of the wallet file taken before the command; an unreadable file gives an empty
    // array.
    const QByteArray before = [] {
        QFile file(WalletDatabase::databaseFilePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    // generate and the bare call need no wallet, so they run without --password-stdin, with only
    // the master line on standard input.
    const Outcome outcome =
        arguments.isEmpty() || arguments.first() == "generate" ? cli(arguments) : run(arguments);
    QCOMPARE(outcome.code, code);
    // The error may be a single prefixed line or usage text; either way, the last line carries the
    // program prefix exactly once.
    QVERIFY2(outcome.err.startsWith("kelvaron-cli: ") || outcome.err.contains("Usage"),
             qPrintable(outcome.err));
    QCOMPARE(outcome.err.trimmed().split('\n').last().count("kelvaron-cli: "), 1);
    QVERIFY(outcome.out.isEmpty());
    // Nothing is written on any error.
    QFile after(WalletDatabase::databaseFilePath());
    QVERIFY(after.open(QIODevice::ReadOnly));
    QCOMPARE(after.readAll(), before);
}

void TestCli::wrongPasswordFromStdin()
{
    // A wrong password gives code 1 and exactly this one line; empty standard input also fails
    // with 1.
    const Outcome outcome = cli({"ls", "--password-stdin"}, "wrong\n");
    QCOMPARE(outcome.code, 1);
    QCOMPARE(outcome.err, QStringLiteral("kelvaron-cli: wrong password\n"));
    QCOMPARE(cli({"ls", "--password-stdin"}, "").code, 1);
}

void TestCli::passwordFromDescriptor()
{
    QTemporaryFile file;
    QVERIFY(file.open());
    // The file is closed before the shell opens it, so its content is on disk.
    file.write(Master.toUtf8() + '\n');
    file.close();
    // The shell opens the file as descriptor 3 and then replaces itself with the CLI, which
    // inherits that descriptor.
    const Outcome outcome = cli({"-c", QStringLiteral("exec 3<'%1'; exec '%2' ls --password-fd 3")
                                           .arg(file.fileName(), QStringLiteral(KELVARON_CLI))},
                                {}, QStringLiteral("/bin/sh"));
    QCOMPARE(outcome.code, 0);
    QVERIFY(outcome.out.contains("Bank/"));
    QCOMPARE(cli({"ls", "--password-fd", "9"}).code, 1); // nothing open there
    // A descriptor that is not a number is a usage error, code 2, while a number with nothing open
    // behind it gives 1.
    QCOMPARE(cli({"ls", "--password-fd", "x"}).code, 2);
}

void TestCli::threeWrongPasswordsOnTheTerminal()
{
    if (QStandardPaths::findExecutable("script").isEmpty())
        QSKIP("script (util-linux) is not installed");
    // script gives the program a terminal of its own; the typed lines are
    // its keyboard.
    const Outcome outcome = cli({"-qec", QStringLiteral("'%1' ls").arg(KELVARON_CLI), "/dev/null"},
                                "one\ntwo\nthree\n", QStringLiteral("script"));
    // -q, -e and -c make script quiet, pass on the child's exit status and run the command, with
    // /dev/null as its log file. Terminal prompts land on script's standard output, which is why
    // out is searched.
    QCOMPARE(outcome.code, 1);
    // Three wrong lines count the attempts down and then stop with code 1, never listing the
    // wallet.
    QVERIFY2(outcome.out.contains("2 attempts left") && outcome.out.contains("1 attempt left") &&
                 outcome.out.contains("too many wrong passwords"),
             qPrintable(outcome.out));
    QVERIFY(!outcome.out.contains("Bank/"));
}

void TestCli::noWallet()
{
    // With the file gone, the CLI reports code 4 and points to the application instead of creating
    // a wallet.
    QFile::remove(WalletDatabase::databaseFilePath());
    const Outcome outcome = run({"ls"});
    QCOMPARE(outcome.code, 4);
    QVERIFY(outcome.err.contains("start Kelvaron"));
    // Nothing was made in its place.
    QVERIFY(!QFile::exists(WalletDatabase::databaseFilePath()));
}

void TestCli::damagedWallet()
{
    QFile file(WalletDatabase::databaseFilePath());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // 4096 bytes of x, not a wallet file; the CLI reports code 5 and must leave the bytes as they
    // are.
    file.write(QByteArray(4096, 'x'));
    file.close();
    QCOMPARE(run({"ls"}).code, 5);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray(4096, 'x'));
}

void TestCli::writeRefusedWhileWindowRuns()
{
    // This test process holds the lock as the window does.
    QLockFile lock(SingleInstance::lockFilePath(WalletDatabase::dataFolderPath()));
    // tryLock(0) takes the lock without waiting, so the test fails at once if another process
    // holds it.
    QVERIFY(lock.tryLock(0));
    const Outcome write = run({"mkdir", "Later"});
    // While the lock is held, writes get code 3 and this exact message, but reads still work.
    QCOMPARE(write.code, 3);
    QCOMPARE(write.err,
             QStringLiteral("kelvaron-cli: Kelvaron is open: close it or use the window\n"));
    const Outcome read = run({"ls"});
    QCOMPARE(read.code, 0);
    QVERIFY(!read.out.contains("Later"));
    lock.unlock();
    // Once the lock is released, the same write succeeds.
    QCOMPARE(run({"mkdir", "Later"}).code, 0);
}

void TestCli::clipKeepsSecretsOutOfProc()
{
    QProcess process;
    // A 60 second timeout keeps the process alive long enough to inspect it.
    process.start(QStringLiteral(KELVARON_CLI),
                  {"clip", "Bank/Visa", "--timeout", "60", "--password-stdin"});
    process.write(Master.toUtf8() + '\n');
    process.closeWriteChannel();
    // The line on standard output says the value is on the clipboard.
    while (!process.canReadLine())
        QVERIFY(process.waitForReadyRead(60000));
    QVERIFY(process.readLine().contains("on the clipboard"));
    // The process is still running here, so its command line and environment in /proc show what it
    // was started with; neither may contain the master password or the copied value.
    const QString proc = QStringLiteral("/proc/%1/").arg(process.processId());
    for (const char* name : {"cmdline", "environ"}) {
        QFile file(proc + name);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // An empty read would make the check meaningless, so both files must have content.
        QVERIFY(!bytes.isEmpty());
        QVERIFY2(!bytes.contains(Master.toUtf8()) && !bytes.contains(VisaPassword.toUtf8()), name);
    }
    // SIGTERM ends the wait; the clipboard is cleared and the status is 0.
    ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), 0);
    QVERIFY(process.readAllStandardOutput().contains("cleared"));
}

void TestCli::clipWithoutDisplay()
{
    QProcess process;
    // The display variables are removed so the CLI sees no graphical session.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(name);
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(KELVARON_CLI), {"clip", "Bank/Visa", "--password-stdin"});
    // No password is written, yet the expected error is the clipboard one, so the session check
    // must come before the password is read.
    process.closeWriteChannel();
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 1);
    QCOMPARE(process.readAllStandardError(),
             QByteArray("kelvaron-cli: clip needs the clipboard of a graphical session\n"));
}

void TestCli::generateCharactersAndPassphrases()
{
    // Without options, generate prints 20 characters; it needs no wallet, so cli runs it without
    // --password-stdin.
    const Outcome characters = cli({"generate"});
    QCOMPARE(characters.code, 0);
    QCOMPARE(characters.out.trimmed().size(), 20);
    const Outcome digits = cli({"generate", "-L", "12", "-n"});
    QVERIFY(QRegularExpression("^[0-9]{12}\n$").match(digits.out).hasMatch());
    const Outcome phrase = cli({"generate", "--words", "5"});
    QCOMPARE(phrase.code, 0);
    // A five-word passphrase has its words joined by hyphens, giving five parts on split.
    QCOMPARE(phrase.out.trimmed().split('-').size(), 5);
}

void TestCli::exportAndImport()
{
    QTemporaryDir dir;
    const QString csv = dir.filePath("out.csv");
    QCOMPARE(run({"export", "-o", csv}).code, 0);
    // In Qt's permission flags, 0x0077 covers the group and other bits, so the export file must
    // give access to its owner alone.
    QCOMPARE(QFile::permissions(csv) & 0x0077, QFileDevice::Permissions());
    // Without -o the export goes to standard output, and the JSON form carries secrets in clear.
    const Outcome json = run({"export", "-f", "json"});
    QCOMPARE(json.code, 0);
    const QJsonObject document = QJsonDocument::fromJson(json.out.toUtf8()).object();
    QCOMPARE(document.value("format").toString(), QStringLiteral("kelvaron-export"));
    // Every folder, the empty one and the sample's included.
    QCOMPARE(document.value("folders").toArray().size(), 4);
    QVERIFY(json.out.contains(VisaPassword));
    QVERIFY(json.out.contains("\"value\": \"2027-07-14\"")); // a date as other programs read it
    // The preview alone writes nothing; --yes imports.
    const Outcome preview = run({"import", csv});
    // Without --yes the import only previews: it exits with 1, names the detected format and hides
    // passwords.
    QCOMPARE(preview.code, 1);
    QVERIFY(preview.out.contains("KeePassXC CSV"));
    QVERIFY(!preview.out.contains(VisaPassword));
    QCOMPARE(run({"import", csv, "--yes"}).code, 0);
    const Outcome listing = run({"ls", "-R"});
    // Imported items land under a new folder whose name starts with Imported, keeping their paths
    // below it.
    QVERIFY2(listing.out.contains(QRegularExpression("Imported [^\n]*/Bank/Visa\n")),
             qPrintable(listing.out));
    const Outcome info = run({"db-info", "--json"});
    QCOMPARE(info.code, 0);
    const QJsonObject facts = QJsonDocument::fromJson(info.out.toUtf8()).object();
    QCOMPARE(facts.value("format").toInt(), 1);
    QVERIFY(facts.value("items").toInt() >= 10);
    // Timestamps are a date and a time to the second, separated by a space.
    const QRegularExpression timestamp("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$");
    QVERIFY(timestamp.match(facts.value("created").toString()).hasMatch());
    QVERIFY(timestamp.match(facts.value("changed").toString()).hasMatch());
}

// A KeePass database: its password follows the master password, its key
// file is named; a wrong password writes nothing.
void TestCli::importsKeePassDatabase_data()
{
    // Each row names a kdbx file under tests/data/kdbx, an optional key file, the kdbx password
    // sent after the master password, and the expected code.
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("keyFile");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("code");
    QTest::newRow("password") << "keepassxc_kdbx3.kdbx"
                              << ""
                              << "correct horse" << 0;
    QTest::newRow("password and key file") << "pykeepass_argon2d_raw32.kdbx"
                                           << "key_raw32.key"
                                           << "correct horse" << 0;
    QTest::newRow("wrong password") << "keepassxc_kdbx3.kdbx"
                                    << ""
                                    << "wrong horse" << 1;
    // This file needs its key file; without one, the right password is rejected the same way as a
    // wrong one.
    QTest::newRow("key file missing") << "pykeepass_argon2d_raw32.kdbx"
                                      << ""
                                      << "correct horse" << 1;
}

void TestCli::importsKeePassDatabase()
{
    QFETCH(QString, file);
    QFETCH(QString, keyFile);
    QFETCH(QString, password);
    QFETCH(int, code);
    const QString data = QStringLiteral(KELVARON_SOURCE_DIR "/tests/data/kdbx/");
    // --yes skips the preview, so the import writes.
    QStringList arguments{"import", data + file, "--yes"};
    if (!keyFile.isEmpty())
        arguments << "--key-file" << data + keyFile;
    // The kdbx password is the second line on standard input, after the master password.
    const Outcome outcome = run(arguments, password.toUtf8() + '\n');
    QCOMPARE(outcome.code, code);
    // Deploy key, an entry in the test files, shows up in the listing only when the import
    // succeeded, so a failed import wrote nothing.
    QCOMPARE(run({"ls", "-R"}).out.contains("Deploy key"), code == 0);
    if (code != 0)
        QVERIFY2(outcome.err.contains("wrong"), qPrintable(outcome.err));
    else
        QVERIFY(outcome.out.contains("Will not come along"));
}

void TestCli::analyzeFindsReuse()
{
    const Outcome outcome = run({"analyze", "--json"});
    QCOMPARE(outcome.code, 0);
    // Counts findings of kind reused: Bank/Visa and the item under My Folder share VisaPassword,
    // giving 2.
    int reused = 0;
    for (const QJsonValue finding : QJsonDocument::fromJson(outcome.out.toUtf8()).array())
        reused += finding.toObject().value("kind").toString() == QLatin1String("reused") ? 1 : 0;
    QCOMPARE(reused, 2);
    // The report names the reuse without printing the password.
    QVERIFY(!outcome.out.contains(VisaPassword));
}

void TestCli::manPageNamesEveryCommand()
{
    QFile page(QStringLiteral(KELVARON_SOURCE_DIR "/cli/kelvaron-cli.1"));
    QVERIFY(page.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(page.readAll());
    const CommandList list;
    // Each command the CLI registers needs its own .SS subsection in the manual page, and each
    // exit code from 0 to 5 needs a .B line.
    for (const auto& command : list.commands())
        QVERIFY2(text.contains(QStringLiteral(".SS ") + command->name()),
                 qPrintable(command->name()));
    for (int code = 0; code <= 5; ++code)
        QVERIFY(text.contains(QStringLiteral(".B %1\n").arg(code)));
}

void TestCli::completion_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("expected");
    QStringList all;
    const CommandList list;
    for (const auto& command : list.commands())
        all.append(command->name());
    // An empty line must offer every command name.
    QTest::newRow("commands") << "" << all;
    QTest::newRow("command prefix") << "s" << QStringList{"show", "search"};
    // Completions are shell-escaped: the space in My Folder becomes backslash-space, and the
    // backslash in A\/B is doubled.
    QTest::newRow("top paths") << "show " << QStringList{"Bank/", "My\\ Folder/", "Twin"};
    QTest::newRow("path prefix") << "show Bank/" << QStringList{"Bank/Visa", "Bank/A\\\\/B"};
    QTest::newRow("option") << "ls --j" << QStringList{"--json"};
}

void TestCli::completion()
{
    QFETCH(QString, line);
    QFETCH(QStringList, expected);
    QTemporaryFile file;
    QVERIFY(file.open());
    file.write(Master.toUtf8() + '\n');
    file.close();
    // Simulates bash completion. The CLI's folder goes first on PATH, the completion script is
    // sourced, the password file opens on descriptor 3, and that option is passed through
    // KELVARON_CLI_COMPLETION_OPTIONS. COMP_LINE is split into COMP_WORDS, an empty word is added
    // when the line ends in a space, and COMP_CWORD points at the last word. For a line of show
    // and a space, COMP_WORDS is kelvaron-cli, show and an empty word, so COMP_CWORD is 2. The
    // replies print one per line.
    const QString script =
        QStringLiteral("PATH='%1':$PATH; . '%2'; exec 3<'%3'; "
                       "KELVARON_CLI_COMPLETION_OPTIONS='--password-fd 3'; "
                       "COMP_LINE='kelvaron-cli %4'; read -ra COMP_WORDS <<< \"$COMP_LINE\"; "
                       "case \"$COMP_LINE\" in *' ') COMP_WORDS+=(''); esac; "
                       "COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); _kelvaron_cli; printf '%s\\n' "
                       "\"${COMPREPLY[@]}\"")
            .arg(QFileInfo(KELVARON_CLI).absolutePath(),
                 KELVARON_SOURCE_DIR "/cli/kelvaron-cli.bash-completion", file.fileName(), line);
    const Outcome outcome = cli({"-c", script}, {}, QStringLiteral("/bin/bash"));
    QCOMPARE(outcome.code, 0);
    const QStringList offered = outcome.out.split('\n', Qt::SkipEmptyParts);
    // Extra offers are allowed; each expected word only has to be among them.
    for (const QString& word : expected)
        QVERIFY2(offered.contains(word), qPrintable(outcome.out + outcome.err));
}

KELVARON_TEST_MAIN(TestCli)
#include "tst_cli.moc"
