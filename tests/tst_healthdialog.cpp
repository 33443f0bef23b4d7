/*
 * Drives the health report window through its widgets and checks what it lists and how its fix
 * buttons, context menu and exclusions act, then checks the expiry line the main window shows
 * after an unlock. Each test starts from cleared settings and a wallet opened with Master that
 * holds two faulty items: a weak password and a card whose expiry date lies ten days in the past.
 * Modal editors and the password prompt are answered by a ModalDriver set up before the click that
 * opens them. Each report is awaited through its reportShown signal before its rows are read, and
 * cleanup fails the test if any top-level window is still open.
 */
#include "expirynotice.h"
#include "formatfieldvalue.h"
#include "healthdialog.h"
#include "mainwindow.h"
#include "modaldriver.h"
#include "settingskeys.h"
#include "testenvironment.h"
#include "walletdatabase.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Password of the wallet made in init, typed again at the unlock in expiryNoticeAtUnlock.
const QString Master = QStringLiteral("Health-Dialog-Master-8#");
// Stored in the weak item; rowsWorstFirst expects it rated at about 10^1 guesses, and the fix test
// expects the editor to open with exactly this text.
const QString Weak = QStringLiteral("password1");

WalletDatabase* db()
{
    return WalletDatabase::instance();
}

QTreeWidget* findings(HealthDialog& dialog)
{
    // Found by object name on every call; the rows' columns read below are 0 for the item, 2 for
    // the problem and 3 for the cell that holds the fix button.
    return dialog.findChild<QTreeWidget*>(QStringLiteral("findingsTree"));
}

// Opens the report and waits until it is shown.
bool waitForReport(HealthDialog& dialog)
{
    // The spy is made before waiting so that a reportShown emitted while the event loop runs is
    // caught; the wait returns false after 20 seconds without one.
    QSignalSpy shown(&dialog, &HealthDialog::reportShown);
    return shown.wait(20000);
}

// "item: problem" of every row, in order; excluded rows end with " (excluded)".
QStringList rows(HealthDialog& dialog)
{
    QStringList texts;
    QTreeWidget* tree = findings(dialog);
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = tree->topLevelItem(i);
        // A row counts as excluded when column 0 carries any tooltip at all, whatever its text.
        texts.append(row->text(0) + QStringLiteral(": ") + row->text(2) +
                     (row->toolTip(0).isEmpty() ? QString() : QStringLiteral(" (excluded)")));
    }
    return texts;
}

QTreeWidgetItem* rowOf(HealthDialog& dialog, const QString& item)
{
    // Exact, case-sensitive match on the item column; the first match is returned, or null when no
    // row names the item.
    const QList<QTreeWidgetItem*> found = findings(dialog)->findItems(item, Qt::MatchExactly, 0);
    return found.isEmpty() ? nullptr : found.constFirst();
}

} // namespace

// The report's window: its rows and their buttons, exclusions, and the
// status-bar line that unlock shows for dates that need attention.
class TestHealthDialog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void rowsWorstFirst();
    void fixButtonOpensTheFieldEditor_data();
    void fixButtonOpensTheFieldEditor();
    void fixedPasswordLeavesTheReport();
    void exclusionFromTheContextMenu();
    void expiryNoticeAtUnlock_data();
    void expiryNoticeAtUnlock();

private:
    // Ids returned by addItemWithFields in init, compared with the itemChanged argument and with
    // the stored exclusion list.
    QString m_weak;
    QString m_card;
};

void TestHealthDialog::init()
{
    // Clears exclusions and preferences left by an earlier test before the new wallet is made.
    QSettings().clear();
    freshWallet(Master);
    // Dates around the real day, far enough from any boundary that the day
    // the test runs on never matters.
    m_weak = db()->addItemWithFields(RootItemId, "Weak mail", "key", false, {{"PASS", Weak}});
    m_card = db()->addItemWithFields(
        RootItemId, "Old card", "visa", false,
        {{"CARD", "4111"}, {"EXPD", storedDate(QDate::currentDate().addDays(-10))}});
    // An empty id means the add failed, and every later test finds the items by these ids.
    QVERIFY(!m_weak.isEmpty() && !m_card.isEmpty());
}

void TestHealthDialog::cleanup()
{
    // The message names every window still open, joined by commas.
    QVERIFY2(openTopLevelWindows().isEmpty(), qPrintable(openTopLevelWindows().join(',')));
}

void TestHealthDialog::rowsWorstFirst()
{
    HealthDialog dialog(nullptr);
    dialog.show();
    QVERIFY(waitForReport(dialog));
    // The expired card comes before the weak password; the date is written in the current locale's
    // short format, so the text matches whatever locale the machine uses.
    const QStringList expected = {
        "Old card: Expired on " +
            QLocale().toString(QDate::currentDate().addDays(-10), QLocale::ShortFormat),
        "Weak mail: Weak password (about 10^1 guesses)"};
    QCOMPARE(rows(dialog), expected);
    // Two findings across two distinct items.
    QCOMPARE(dialog.findChild<QLabel*>("summaryLabel")->text(),
             QStringLiteral("2 problems found in 2 items."));
    // A picture of the report for the documentation, when asked for.
    if (qEnvironmentVariableIsSet("KELVARON_SCREENS"))
        QVERIFY(dialog.grab().save(qEnvironmentVariable("KELVARON_SCREENS") +
                                   QStringLiteral("/health.png")));
}

void TestHealthDialog::fixButtonOpensTheFieldEditor_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("generator");
    // The password row must open the editor with the generator's length box visible and the
    // calendar hidden; the date row must do the reverse.
    QTest::newRow("password: with the generator") << "Weak mail" << true;
    QTest::newRow("expiry date: the date's editor") << "Old card" << false;
}

void TestHealthDialog::fixButtonOpensTheFieldEditor()
{
    QFETCH(QString, item);
    QFETCH(bool, generator);
    HealthDialog dialog(nullptr);
    dialog.show();
    QVERIFY(waitForReport(dialog));
    QTreeWidgetItem* row = rowOf(dialog, item);
    QVERIFY(row);
    // The fix button sits in column 3 as an item widget, not as item text.
    auto* button = qobject_cast<QPushButton*>(findings(dialog)->itemWidget(row, 3));
    QVERIFY(button);
    ModalDriver driver;
    QString value;
    bool generatorShown = false;
    bool calendarShown = false;
    // Runs while the modal editor is open and records what it shows, then cancels, so nothing is
    // saved and the report stays as it was.
    driver.expect("KVFieldEdit", [&](QWidget* editor) {
        value = editor->findChild<QLineEdit*>("lineEditValue")->text();
        generatorShown = editor->findChild<QWidget*>("spinBoxPassLen")->isVisible();
        calendarShown = editor->findChild<QWidget*>("calendarWidget")->isVisible();
        ModalDriver::pressStandard(editor, QDialogButtonBox::Cancel);
    });
    button->click();
    // Fails when the editor never came or another dialog appeared, and lists the unexpected ones.
    QVERIFY2(driver.allAnswered(), qPrintable(driver.unexpected().join(',')));
    QCOMPARE(generatorShown, generator);
    QCOMPARE(calendarShown, !generator);
    // Only the password row's value is compared; the date editor's text is not checked.
    if (generator)
        QCOMPARE(value, Weak);
}

void TestHealthDialog::fixedPasswordLeavesTheReport()
{
    HealthDialog dialog(nullptr);
    // Attached before show so that no itemChanged is missed.
    QSignalSpy changed(&dialog, &HealthDialog::itemChanged);
    dialog.show();
    QVERIFY(waitForReport(dialog));
    ModalDriver driver;
    driver.expect("KVFieldEdit", [](QWidget* editor) {
        // A long, mixed password replaces the weak one, and OK saves it.
        ModalDriver::setText(editor, "lineEditValue", "Xq7#long-and-unique-Vw3!");
        ModalDriver::pressStandard(editor, QDialogButtonBox::Ok);
    });
    qobject_cast<QPushButton*>(findings(dialog)->itemWidget(rowOf(dialog, "Weak mail"), 3))
        ->click();
    QVERIFY2(driver.allAnswered(), qPrintable(driver.unexpected().join(',')));
    // Exactly one change, with the weak item's id as its first argument.
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.constFirst().constFirst().toString(), m_weak);
    // Saving makes the dialog build its report again; the second reportShown must arrive before
    // the rows are read, and then only the expired card is left.
    QVERIFY(waitForReport(dialog));
    QCOMPARE(rows(dialog).size(), 1);
    QVERIFY(rows(dialog).constFirst().startsWith("Old card"));
}

void TestHealthDialog::exclusionFromTheContextMenu()
{
    HealthDialog dialog(nullptr);
    dialog.show();
    QVERIFY(waitForReport(dialog));
    QTreeWidget* tree = findings(dialog);
    // Answers the menu as the user would: the exclusion command.
    QTimer::singleShot(0, [] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        menu->findChild<QAction*>("exclusionAction")->trigger();
        menu->close();
    });
    // Row 0 is the expired card, worst first, so the menu opens on the card's row.
    const QRect first = tree->visualItemRect(tree->topLevelItem(0));
    emit tree->customContextMenuRequested(first.center());
    // Once excluded, the card drops below the weak password.
    QVERIFY2(rows(dialog).at(0).startsWith("Weak mail"), qPrintable(rows(dialog).join(";")));
    QVERIFY(rows(dialog).at(1).startsWith("Old card") && rows(dialog).at(1).endsWith("(excluded)"));
    // The exclusion is stored by item id under HealthExcluded, which is why the second dialog
    // below still knows it.
    QCOMPARE(QSettings().value(SettingsKeys::HealthExcluded).toStringList(), QStringList{m_card});
    // Excluded rows stay listed but are left out of the counts: 1 problem in 1 item.
    QCOMPARE(dialog.findChild<QLabel*>("summaryLabel")->text(),
             QStringLiteral("1 problems found in 1 items."));

    // Remembered: a new report lists it last again.
    HealthDialog again(nullptr);
    again.show();
    QVERIFY(waitForReport(again));
    QVERIFY(rows(again).at(1).endsWith("(excluded)"));
}

void TestHealthDialog::expiryNoticeAtUnlock_data()
{
    QTest::addColumn<int>("days");
    QTest::addColumn<bool>("shown");
    // Ten days past and seven days ahead both fall within the 30-day window checked below; 365
    // days ahead is outside it.
    QTest::newRow("expired card") << -10 << true;
    QTest::newRow("expires in a week") << 7 << true;
    QTest::newRow("expires in a year") << 365 << false;
}

void TestHealthDialog::expiryNoticeAtUnlock()
{
    QFETCH(int, days);
    QFETCH(bool, shown);
    // Overwrites the card's date; at(1) relies on EXPD being the item's second field, after CARD,
    // as added in init.
    QVERIFY(db()->saveField("EXPD", storedDate(QDate::currentDate().addDays(days)), m_card,
                            db()->listFields(m_card).at(1).fieldId));
    MainWindow window;
    auto* notice = window.findChild<QLabel*>("expiryNotice");
    QVERIFY(notice);
    window.show();
    // Locking first hides the notice, so the check after unlocking sees only what the unlock
    // itself shows.
    window.findChild<QAction*>("actionLock")->trigger();
    QVERIFY(!notice->isVisible());
    ExpiryNotice* reader = window.findChild<ExpiryNotice*>();
    // Listens on the window's ExpiryNotice before the unlock so that its checked signal is caught.
    QSignalSpy checked(reader, &ExpiryNotice::checked);
    ModalDriver driver;
    // The password prompt raised by the unlock button is answered with the wallet's password.
    driver.expectPassword(Master);
    window.findChild<QPushButton*>("unlockButton")->click();
    QVERIFY(checked.wait(20000));
    QCOMPARE(notice->isVisible(), shown);
    if (shown)
        QVERIFY(notice->text().startsWith("1 expiration dates have passed or come within 30 days"));
    // Closed so that cleanup finds no window open.
    window.close();
}

KELVARON_TEST_MAIN(TestHealthDialog)
#include "tst_healthdialog.moc"
