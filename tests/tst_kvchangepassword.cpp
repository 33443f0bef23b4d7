/*
 * Drives the change-password dialog through its child widgets, found by object name, without ever
 * showing it: each test fills the three password boxes and clicks the change button. Before every
 * test, init builds a fresh wallet with the password Old. Input mistakes are checked through the
 * labels' texts and colours. A successful change is checked by how many stored cipher rows each
 * password opens and by calling openWalletDatabase. Refused changes are checked through the
 * message a ModalDriver answers, and by comparing the database file's bytes, or its rows, before
 * and after.
 */
#include "kvchangepassword.h"
#include "modaldriver.h"
#include "testenvironment.h"
#include "walletdatabase.h"
#include "ziptestfiles.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QtTest>

namespace {

// The password init gives each fresh wallet; tests that expect success or a refusal from the
// wallet type it as the current password.
const QString Old = QStringLiteral("old password");

// Looks a dialog widget up by object name; findChild returns null when no child has that name.
template <typename T> T* child(KVChangePassword& dialog, const char* name)
{
    return dialog.findChild<T*>(QLatin1String(name));
}

// The click runs the dialog's checks and work straight away, so callers read the results right
// after; any message box the work opens must already be expected by a ModalDriver.
void fill(KVChangePassword& dialog, const QString& old, const QString& fresh,
          const QString& confirm)
{
    child<QLineEdit>(dialog, "lineEditOldPass")->setText(old);
    child<QLineEdit>(dialog, "lineEditNewPass")->setText(fresh);
    child<QLineEdit>(dialog, "lineEditConfirmPass")->setText(confirm);
    child<QPushButton>(dialog, "pushButtonChangePass")->click();
}

// Asks for a change of password that the wallet refuses, answering the
// message that follows; seen receives what the message said.
void changeRefused(ModalDriver::Seen* seen)
{
    // The driver must exist and expect the message before fill, because the message opens during
    // the click.
    ModalDriver driver;
    driver.expectMessage();
    KVChangePassword dialog(nullptr);
    fill(dialog, Old, "brand new", "brand new");
    // QDialog::Rejected is 0, the result a dialog keeps when it is never accepted.
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(driver.allAnswered());
    *seen = driver.seen().first();
}

// Reports a label as its text plus " [red]" when its style sheet mentions red and " [black]"
// otherwise, so a label with any other style still reads as black.
QString labelState(KVChangePassword& dialog, const char* name)
{
    auto* label = child<QLabel>(dialog, name);
    return label->text() + (label->styleSheet().contains("red") ? " [red]" : " [black]");
}

} // namespace

class TestKVChangePassword : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void inputErrors_data();
    void inputErrors();
    void resetBeforeEveryTry();
    void successReenciphersEverything();
    void protectionIsChosenHere_data();
    void protectionIsChosenHere();
    void failureKeepsTheOldPassword();
    void unreadableItemsAreNamed();
};

// QtTest calls init before each test function, so every test starts on a wallet whose password is
// Old.
void TestKVChangePassword::init()
{
    freshWallet(Old);
}

// The last column is what the three boxes hold afterwards: a wrong current password clears all
// three, an empty new password clears none, and a mismatch clears only the new and confirmation
// boxes.
void TestKVChangePassword::inputErrors_data()
{
    QTest::addColumn<QString>("old");
    QTest::addColumn<QString>("fresh");
    QTest::addColumn<QString>("confirm");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QStringList>("inputs");
    QTest::newRow("wrong current")
        << "nope"
        << "a"
        << "a"
        << QStringList({"Current password (wrong current password) [red]", "New password [black]",
                        "Confirm new password [black]"})
        << QStringList({"", "", ""});
    QTest::newRow("empty new") << Old << ""
                               << "a"
                               << QStringList({"Current password [black]",
                                               "New password (cannot be empty) [red]",
                                               "Confirm new password [black]"})
                               << QStringList({Old, "", "a"});
    QTest::newRow("not equal") << Old << "abc"
                               << "abd"
                               << QStringList({"Current password [black]",
                                               "New password (not equal) [red]",
                                               "Confirm new password (not equal) [red]"})
                               << QStringList({Old, "", ""});
}

void TestKVChangePassword::inputErrors()
{
    QFETCH(QString, old);
    QFETCH(QString, fresh);
    QFETCH(QString, confirm);
    QFETCH(QStringList, labels);
    QFETCH(QStringList, inputs);
    KVChangePassword dialog(nullptr);
    fill(dialog, old, fresh, confirm);
    // The dialog is never run with exec, so a refused try leaves result() at 0, the value of
    // QDialog::Rejected.
    QCOMPARE(dialog.result(), 0);
    QCOMPARE(
        QStringList({labelState(dialog, "labelOldPassword"), labelState(dialog, "labelNewPassword"),
                     labelState(dialog, "labelConfirmPassword")}),
        labels);
    QCOMPARE(QStringList({child<QLineEdit>(dialog, "lineEditOldPass")->text(),
                          child<QLineEdit>(dialog, "lineEditNewPass")->text(),
                          child<QLineEdit>(dialog, "lineEditConfirmPass")->text()}),
             inputs);
}

// Labels must be reset before each check: the first try marks the confirmation red for a mismatch,
// and the second, which fails only on the empty new password, must leave the confirmation plain
// again.
void TestKVChangePassword::resetBeforeEveryTry()
{
    KVChangePassword dialog(nullptr);
    QCOMPARE(labelState(dialog, "labelConfirmPassword"),
             QStringLiteral("Confirm new password [black]"));
    fill(dialog, Old, "abc", "abd");
    fill(dialog, Old, "", "x");
    QCOMPARE(labelState(dialog, "labelConfirmPassword"),
             QStringLiteral("Confirm new password [black]"));
    QCOMPARE(labelState(dialog, "labelNewPassword"),
             QStringLiteral("New password (cannot be empty) [red]"));
}

void TestKVChangePassword::successReenciphersEverything()
{
    WalletDatabase* db = WalletDatabase::instance();
    // An item with a saved field is created and then deleted before the change; afterwards every
    // counted cipher row must open with the new password and none with the old.
    const QString item = db->addItem({}, RootItemId, "deleted", "key", false).itemId;
    QVERIFY(db->saveField("PASS", "hidden", item, {}));
    db->deleteItemWithFields(item);
    KVChangePassword dialog(nullptr);
    fill(dialog, Old, "brand new", "brand new");
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // The progress bar is still visible after the work ends.
    QVERIFY(!child<QWidget>(dialog, "progressBar")->isHidden());
    QCOMPARE(cipherRowsOpenedBy("brand new").total, 5 + 5);
    QCOMPARE(cipherRowsOpenedBy("brand new").opened, 5 + 5);
    QCOMPARE(cipherRowsOpenedBy(Old).opened, 0);
    // Labels still resolve after the change: the code PASS still maps to the name Password.
    QCOMPARE(db->getLabel("PASS").labelName, QStringLiteral("Password"));
    // After openWalletDatabase the instance must reject Old and accept the new password.
    QVERIFY(openWalletDatabase());
    QVERIFY(!WalletDatabase::instance()->checkPassword(Old));
    QVERIFY(WalletDatabase::instance()->checkPassword("brand new"));
}

void TestKVChangePassword::unreadableItemsAreNamed()
{
    // A value that no longer deciphers under the current password: nothing
    // is rewritten, and the message names the item it belongs to.
    WalletDatabase* db = WalletDatabase::instance();
    const QString folder = db->addItem({}, RootItemId, "Mail", "folder", true).itemId;
    const QString item = db->addItem({}, folder, "Provider", "key", false).itemId;
    QVERIFY(db->saveField("USER", "me", item, {}));
    // Overwrites the field's stored value in SQL, bypassing the wallet, so it no longer deciphers
    // under the current password.
    QSqlQuery(QStringLiteral("UPDATE kelvaron_fields SET value=x'00112233445566778899aabbccddeeff' "
                             "WHERE item_id='%1'")
                  .arg(item));
    // The whole file is read before the attempt and compared after it, so any write at all shows
    // up, not just a changed value.
    QFile file(WalletDatabase::databaseFilePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();

    ModalDriver::Seen seen;
    changeRefused(&seen);
    // The item is named by its path from the root, folder then item; QVERIFY2 prints the message
    // text if the check fails.
    QVERIFY2(seen.text.contains("/Mail/Provider"), qPrintable(seen.text));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
}

void TestKVChangePassword::protectionIsChosenHere_data()
{
    QTest::addColumn<bool>("fromStrong");
    QTest::addColumn<bool>("toStrong");
    QTest::addColumn<int>("downgrade"); // -1 not asked, 0 refused, 1 confirmed
    // Only the strong-to-original change asks for confirmation, and both answers are covered.
    QTest::newRow("original to strong") << false << true << -1;
    QTest::newRow("strong to original, confirmed") << true << false << 1;
    QTest::newRow("strong to original, refused") << true << false << 0;
    QTest::newRow("strong kept") << true << true << -1;
}

void TestKVChangePassword::protectionIsChosenHere()
{
    QFETCH(bool, fromStrong);
    QFETCH(bool, toStrong);
    QFETCH(int, downgrade);
    // Replaces the wallet made by init so it can be initialised in the row's starting format.
    freshWallet();
    WalletDatabase* db = WalletDatabase::instance();
    db->initialiseWallet(Old, fromStrong ? WalletProtection::Format::Sealed
                                         : WalletProtection::Format::Original);
    const QByteArray before = readFile(WalletDatabase::databaseFilePath());
    KVChangePassword dialog(nullptr);
    auto* strong = child<QCheckBox>(dialog, "checkBoxStrong");
    QCOMPARE(strong->text(), QStringLiteral("Strong protection (Argon2id)"));
    // Pre-set to what the wallet has now.
    QCOMPARE(strong->isChecked(), fromStrong);
    strong->setChecked(toStrong);
    ModalDriver driver;
    // The expected answer follows the row: 1 confirms, 0 refuses; rows with -1 expect no message,
    // and the count check after fill makes sure none appeared.
    if (downgrade >= 0)
        driver.expectMessage(downgrade == 1);
    fill(dialog, Old, "brand new", "brand new");
    QVERIFY(driver.allAnswered());
    QCOMPARE(driver.seen().size(), downgrade >= 0 ? 1 : 0);
    if (downgrade == 0) {
        // Nothing changed: the dialog waits, the file is as it was.
        QCOMPARE(driver.seen().first().title, QStringLiteral("Give up strong protection?"));
        QVERIFY(dialog.result() != QDialog::Accepted);
        QVERIFY(db->protection().isStrong());
        QVERIFY(readFile(WalletDatabase::databaseFilePath()) == before);
        return;
    }
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(db->protection().isStrong(), toStrong);
    // Every cipher row must open with the new password, whichever format was chosen.
    QCOMPARE(cipherRowsOpenedBy("brand new").opened, cipherRowsOpenedBy("brand new").total);
    QVERIFY(openWalletDatabase());
    QCOMPARE(WalletDatabase::instance()->protection().isStrong(), toStrong);
    QVERIFY(WalletDatabase::instance()->checkPassword("brand new"));
}

void TestKVChangePassword::failureKeepsTheOldPassword()
{
    // A trigger that refuses updates of field values makes the work fail midway.
    QSqlQuery(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON kelvaron_fields BEGIN SELECT "
                             "RAISE(ABORT, 'refused'); END"));
    QSqlQuery(QStringLiteral("PRAGMA foreign_keys=ON"));
    QSqlQuery(QStringLiteral("CREATE TABLE p (id INTEGER PRIMARY KEY)"));
    QSqlQuery(QStringLiteral(
        "CREATE TABLE c (r INTEGER REFERENCES p(id) DEFERRABLE INITIALLY DEFERRED)"));
    // Every update of an item row inserts such a row, so work that updates items fails only at
    // commit, as well as on the refused field update.
    QSqlQuery(QStringLiteral("CREATE TRIGGER fail_commit AFTER UPDATE ON kelvaron_items BEGIN "
                             "INSERT INTO c VALUES (1); END"));
    ModalDriver::Seen seen;
    changeRefused(&seen);
    QCOMPARE(seen.title, QStringLiteral("Password not changed"));
    // Every cipher row still opens with Old, so nothing half-written is left behind.
    QCOMPARE(cipherRowsOpenedBy(Old).opened, cipherRowsOpenedBy(Old).total);
    QVERIFY(openWalletDatabase());
    QVERIFY(WalletDatabase::instance()->checkPassword(Old));
    // The first child of the root is still named Banking, so the item rows were not changed
    // either.
    QCOMPARE(WalletDatabase::instance()->listChildren(RootItemId).at(0).name,
             QStringLiteral("Banking"));
}

KELVARON_TEST_MAIN(TestKVChangePassword)
#include "tst_kvchangepassword.moc"
