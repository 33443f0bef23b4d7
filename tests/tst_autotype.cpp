// Auto-type against a real X server (its own Xvfb): the test's own windows
// are the targets, xdotool presses the global shortcut as a person would,
// and what the target's fields hold afterwards is compared exactly.
#include "autotypecommand.h"
#include "modaldriver.h"
#include "testenvironment.h"
#include "unlockwallet.h"
#include "walletdatabase.h"
#include "x11connection.h"

#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QtTest>
#include <QVBoxLayout>
#include <X11/keysym.h>
#include <X11/Xlib.h>

namespace {

// Master password of each fresh wallet; the locked-wallet test unlocks with it again.
const QString Password = QStringLiteral("correct horse");
// Title the target windows carry; the picker test expects the remembered choice to be stored under
// this exact string.
const QString BrowserTitle = QStringLiteral("Sign in to GitHub — Chromium");

WalletDatabase* db()
{
    return WalletDatabase::instance();
}

// Waits up to 30 seconds and is true only for a normal exit with code 0; when out is given it gets
// standard output trimmed, so it can be compared with typed text.
bool run(const QString& program, const QStringList& arguments, QByteArray* out = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000))
        return false;
    if (out)
        *out = process.readAllStandardOutput().trimmed();
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// A login form of the test's own: two fields, a title like a browser's.
class Target : public QWidget
{
public:
    // Shows and activates itself with the focus in the user field, so typed text lands there first
    // and a Tab moves on to the password field.
    explicit Target(const QString& title)
    {
        setWindowTitle(title);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(user);
        layout->addWidget(password);
        resize(400, 120);
        show();
        activateWindow();
        user->setFocus();
    }
    // Member initialisers run before the constructor body, so both fields exist when the layout
    // adds them; as children of the window they are deleted with it.
    QLineEdit* user = new QLineEdit(this);
    QLineEdit* password = new QLineEdit(this);
};

} // namespace

class TestAutoType : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void typesIntoTheWindow_data();
    void typesIntoTheWindow();
    void typesTheOneTimePassword();
    void pickerChoosesAmongMatches();
    void focusStolenStopsTyping();
    void refusesWhatCannotBeTyped_data();
    void refusesWhatCannotBeTyped();
    void grabTakenBySomeoneElse();
    void lockedWalletUnlocksFirst();

private:
    // Presses the shortcut as a person would, in whatever window is active.
    void pressShortcut() { QVERIFY(run("xdotool", {"key", "--clearmodifiers", "ctrl+alt+a"})); }
    void activate(QWidget* window);

    // Recreated for every test in init; some tests reset and rebuild it with their own unlock
    // callback or around a grab held elsewhere.
    std::unique_ptr<AutoTypeCommand> m_command;
    QString m_unlockPassword;
};

void TestAutoType::initTestCase()
{
    // Every test here needs an X connection, so the whole case fails early with a hint to run
    // under xvfb-run.
    QVERIFY2(X11Connection::instance(), "runs on X11 (xvfb-run)");
    QVERIFY(KeyTyper::isAvailable());
}

void TestAutoType::init()
{
    // Data rows switch keyboard layouts and the layout outlives a test on the X server, so each
    // test starts from us again.
    QVERIFY(run("setxkbmap", {"-layout", "us"}));
    freshWallet(Password);
    // Auto-type settings left by an earlier test, such as remembered picker choices, are cleared;
    // a key delay of 1 keeps the tests short.
    QSettings().remove(QStringLiteral("AutoType"));
    QSettings().setValue(QStringLiteral("AutoType/keydelay"), 1);
    // The unlock callback answers false, so tests that need a locked wallet build their own
    // command; an empty string from applySettings means no problem was found.
    m_command = std::make_unique<AutoTypeCommand>(
        nullptr, [] { return false; }, nullptr);
    QCOMPARE(m_command->applySettings(), QString());
}

void TestAutoType::cleanup()
{
    m_command.reset();
    // The Target windows live on each test's stack and are gone by now, so any visible top-level
    // window is one left open by the code under test.
    QVERIFY(openTopLevelWindows().isEmpty());
}

// As another program or the user would: xdotool gives the window the focus.
void TestAutoType::activate(QWidget* window)
{
    // The window must be mapped before xdotool can focus it; --sync makes xdotool wait for the
    // focus change, and the retrying compare waits until the X connection reports it active.
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QVERIFY(run("xdotool", {"windowfocus", "--sync", QString::number(window->winId())}));
    QTRY_COMPARE(X11Connection::instance()->activeWindow(),
                 X11Connection::WindowId(window->winId()));
}

void TestAutoType::typesIntoTheWindow_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    // Characters that are special in sequences or that need Shift or AltGr on some layouts; as
    // field values they must still come through literally.
    const QString symbols = QStringLiteral("{+^%~\"}[]@\\|<>");
    const QString accents = QStringLiteral("üé Жук ñ€");
    QTest::newRow("us, ASCII") << "us"
                               << "anna.k"
                               << "s3cret-Pass!";
    QTest::newRow("us, symbols") << "us"
                                 << "zy" << symbols;
    QTest::newRow("us, non-ASCII") << "us" << accents << accents;
    // On the German layout Z and Y trade places, so zyZY shows whether the layout was taken into
    // account.
    QTest::newRow("de, ASCII") << "de"
                               << "zyZY"
                               << "s3cret-Pass!";
    QTest::newRow("de, symbols") << "de"
                                 << "zy" << symbols;
    QTest::newRow("de, non-ASCII") << "de" << accents << accents;
}

// The default sequence: user name, Tab, password, Enter, exactly.
void TestAutoType::typesIntoTheWindow()
{
    QFETCH(QString, layout);
    QFETCH(QString, user);
    QFETCH(QString, password);
    QVERIFY(run("setxkbmap", {"-layout", layout}));
    db()->addItemWithFields(RootItemId, "GitHub", "document", false,
                            {{"USER", user}, {"PASS", password}, {"LINK", "https://github.com"}});
    Target target(BrowserTitle);
    activate(&target);
    // The spy exists before the shortcut is pressed, so the finished signal cannot be missed.
    QSignalSpy finished(m_command->typer(), &KeyTyper::finished);
    pressShortcut();
    QVERIFY(finished.wait(20000));
    // The keys were sent; the target reads them as its event loop gets to them.
    QTRY_COMPARE(target.password->text(), password);
    // The user field is checked after the password: text in the password field means the Tab, and
    // so the user name before it, was already handled.
    QCOMPARE(target.user->text(), user);
}

void TestAutoType::typesTheOneTimePassword()
{
    // Only the one-time password is typed, through a sequence of its own; with no USER field the
    // code lands in the focused user field.
    const QString secret = QStringLiteral("JBFHX9CSUMMI2IFV");
    db()->addItemWithFields(RootItemId, "GitHub", "document", false,
                            {{"TOTP", secret}, {"ATSQ", "{TOTP}"}});
    Target target(BrowserTitle);
    activate(&target);
    QByteArray before;
    // oathtool computes the expected code from the same secret, read before and after typing
    // because the 30-second step may roll over in between.
    QVERIFY(run("oathtool", {"--totp", "-b", secret}, &before));
    QSignalSpy finished(m_command->typer(), &KeyTyper::finished);
    pressShortcut();
    QVERIFY(finished.wait(20000));
    QTRY_COMPARE(target.user->text().size(), 6);
    QByteArray after;
    QVERIFY(run("oathtool", {"--totp", "-b", secret}, &after));
    // The code may have changed between the two readings: it is one of them.
    QVERIFY2(target.user->text() == before || target.user->text() == after,
             qPrintable(target.user->text()));
}

// Two items match: the picker opens, the chosen one is typed, and the
// choice is remembered for the title.
void TestAutoType::pickerChoosesAmongMatches()
{
    db()->addItemWithFields(RootItemId, "GitHub work", "document", false,
                            {{"USER", "work"}, {"PASS", "w"}, {"LINK", "https://github.com"}});
    const QString home =
        db()->addItemWithFields(RootItemId, "GitHub home", "document", false,
                                {{"USER", "home"}, {"PASS", "h"}, {"LINK", "https://github.com"}});
    Target target(BrowserTitle);
    activate(&target);
    ModalDriver driver;
    // The driver answers the picker when it appears: filtering on home leaves that item, then the
    // type button is pressed.
    driver.expect("AutoTypePicker", [](QWidget* picker) {
        ModalDriver::setText(picker, "lineEditFilter", "home");
        ModalDriver::click(picker, "pushButtonType");
    });
    QSignalSpy finished(m_command->typer(), &KeyTyper::finished);
    pressShortcut();
    QVERIFY(finished.wait(20000));
    QVERIFY(driver.allAnswered());
    QTRY_COMPARE(target.password->text(), QStringLiteral("h"));
    QCOMPARE(target.user->text(), QStringLiteral("home"));
    // Choices are stored as a map from window title to item id, and the id returned when the home
    // item was added must be the one stored.
    QCOMPARE(QSettings().value("AutoType/choices").toMap().value(BrowserTitle).toString(), home);
}

// Another window takes the focus while the sequence waits: typing stops and
// nothing more reaches either window.
void TestAutoType::focusStolenStopsTyping()
{
    // The 3000 delay between the user name and the Tab gives the test time to move the focus
    // elsewhere mid-sequence.
    db()->addItemWithFields(RootItemId, "GitHub", "document", false,
                            {{"USER", "anna"},
                             {"PASS", "secret"},
                             {"LINK", "https://github.com"},
                             {"ATSQ", "{USERNAME}{DELAY 3000}{TAB}{PASSWORD}"}});
    Target target(BrowserTitle);
    Target other(QStringLiteral("Notes"));
    activate(&target);
    QSignalSpy stopped(m_command->typer(), &KeyTyper::stopped);
    pressShortcut();
    // The focus moves only once the user name has arrived, so the stop falls within the delay.
    QTRY_COMPARE(target.user->text(), QStringLiteral("anna"));
    activate(&other);
    QVERIFY(stopped.wait(20000));
    QVERIFY(stopped.first().first().toString().contains("another window"));
    QCOMPARE(target.user->text(), QStringLiteral("anna"));
    QCOMPARE(target.password->text(), QString());
    QCOMPARE(other.user->text() + other.password->text(), QString());
}

void TestAutoType::refusesWhatCannotBeTyped_data()
{
    // fault picks how the test spoils the item or the window; message is a fragment the refusal
    // text must contain.
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown placeholder") << "placeholder"
                                         << "is not one Kelvaron knows";
    QTest::newRow("field that does not decipher") << "cipher"
                                                  << "cannot be deciphered";
    QTest::newRow("window without a title") << "untitled"
                                            << "has no title";
}

// Each says why and types nothing.
void TestAutoType::refusesWhatCannotBeTyped()
{
    QFETCH(QString, fault);
    QFETCH(QString, message);
    // The placeholder row gets a sequence with a misspelt placeholder; the other rows only type
    // the user name, which the cipher row then spoils.
    const QString id = db()->addItemWithFields(
        RootItemId, "GitHub", "document", false,
        {{"USER", "anna"},
         {"LINK", "https://github.com"},
         {"ATSQ", fault == "placeholder" ? "{USERNAME}{PASWORD}" : "{USERNAME}"}});
    // Writes straight into the file through a connection of its own, replacing this item's
    // enciphered USER value with bytes that do not decipher.
    if (fault == "cipher")
        runOnWalletFile(QStringLiteral("UPDATE kelvaron_fields SET value=X'00112233' WHERE "
                                       "item_id='%1' AND type='USER';")
                            .arg(id));
    Target target(BrowserTitle);
    activate(&target);
    Display* display = static_cast<Display*>(X11Connection::instance()->display());
    Window untitled = 0;
    if (fault == "untitled") {
        // A bare X window with no name, made on the display connection the application uses and
        // given the focus directly.
        untitled =
            XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 100, 100, 0, 0, 0);
        XMapWindow(display, untitled);
        XSync(display, False);
        XSetInputFocus(display, untitled, RevertToParent, CurrentTime);
        XSync(display, False);
        QTRY_COMPARE(X11Connection::instance()->activeWindow(), X11Connection::WindowId(untitled));
    }
    // The refusal comes as a message signal from the command, not from the typer.
    QSignalSpy said(m_command.get(), &AutoTypeCommand::message);
    pressShortcut();
    QVERIFY(said.wait(20000));
    QVERIFY2(said.first().first().toString().contains(message),
             qPrintable(said.first().first().toString()));
    QVERIFY(!m_command->typer()->isTyping());
    QCOMPARE(target.user->text(), QString());
    if (untitled)
        XDestroyWindow(display, untitled);
}

// Another program holds the combination: Preferences says so.
void TestAutoType::grabTakenBySomeoneElse()
{
    // The test's own command is dropped first, so the only grab on the combination is the one made
    // below.
    m_command.reset();
    Display* other = XOpenDisplay(nullptr);
    QVERIFY(other);
    // A second X connection grabs Ctrl+Alt+A on the root window, the combination pressShortcut
    // sends, as another program would.
    XGrabKey(other, XKeysymToKeycode(other, XK_a), ControlMask | Mod1Mask, DefaultRootWindow(other),
             True, GrabModeAsync, GrabModeAsync);
    XSync(other, False);
    m_command = std::make_unique<AutoTypeCommand>(
        nullptr, [] { return false; }, nullptr);
    QVERIFY(m_command->applySettings().contains("taken by another program"));
    // Closing that connection drops its grab, so applying the settings again succeeds.
    XCloseDisplay(other);
    QCOMPARE(m_command->applySettings(), QString());
}

// The wallet is locked: the master password comes first, then the typing.
void TestAutoType::lockedWalletUnlocksFirst()
{
    db()->addItemWithFields(RootItemId, "GitHub", "document", false,
                            {{"USER", "anna"}, {"PASS", "secret"}, {"LINK", "https://github.com"}});
    // The wallet is locked before the command exists; pressing the shortcut must then call the
    // unlock callback before anything is typed.
    db()->lock();
    bool asked = false;
    m_command = std::make_unique<AutoTypeCommand>(
        nullptr,
        [&asked] {
            asked = true;
            // Reopens the wallet file and unlocks it with the same password; asked records that
            // the callback ran.
            return openWalletDatabase() && unlockWallet(Password);
        },
        nullptr);
    QCOMPARE(m_command->applySettings(), QString());
    Target target(BrowserTitle);
    activate(&target);
    QSignalSpy finished(m_command->typer(), &KeyTyper::finished);
    QSignalSpy said(m_command.get(), &AutoTypeCommand::message);
    pressShortcut();
    // On failure, the first message from the command is printed to show why typing did not finish.
    QVERIFY2(finished.wait(20000),
             qPrintable(said.isEmpty() ? "" : said.first().first().toString()));
    QVERIFY(asked);
    QTRY_COMPARE(target.password->text(), QStringLiteral("secret"));
    QCOMPARE(target.user->text(), QStringLiteral("anna"));
}

KELVARON_TEST_MAIN(TestAutoType)
#include "tst_autotype.moc"
