/*
 * Qt Test cases for the KVFirstStart dialog, driven through child widgets looked up by object
 * name. The dialog has two modes, picked with its combo box: a new password typed twice, or a
 * backup archive path to restore from. Pressing OK either accepts the dialog or shows a message
 * box, which a ModalDriver answers and records. After each test, cleanup fails if any top-level
 * window is still open, so each test closes or destroys its dialog.
 */
#include "kvfirststart.h"
#include "modaldriver.h"
#include "testenvironment.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Returns nullptr when no QLineEdit has that object name, so every test depends on the dialog's
// widget names staying as written here.
QLineEdit* line(KVFirstStart& dialog, const char* name)
{
    return dialog.findChild<QLineEdit*>(QLatin1String(name));
}

} // namespace

class TestKVFirstStart : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each test function; the joined window list becomes the failure message, so a
    // failure names the window left open.
    void cleanup()
    {
        QVERIFY2(openTopLevelWindows().isEmpty(), qPrintable(openTopLevelWindows().join(',')));
    }
    void newPasswordCases_data();
    void newPasswordCases();
    void restoreNeedsAFile();
    void switchingModesEmptiesInputs();
};

// An empty message means no box is expected and the dialog should accept; a non-empty one is the
// title of the box that must appear.
void TestKVFirstStart::newPasswordCases_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("confirm");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("equal") << "s3cret!"
                           << "s3cret!" << QString() << true;
    // Whitespace is not treated as empty: a lone space, typed in both fields, must be accepted.
    QTest::newRow("single space is a password") << " "
                                                << " " << QString() << true;
    QTest::newRow("different") << "abc"
                               << "abC"
                               << "Confirmation failed" << false;
    QTest::newRow("empty first") << ""
                                 << "abc"
                                 << "Empty password" << false;
}

void TestKVFirstStart::newPasswordCases()
{
    QFETCH(QString, password);
    QFETCH(QString, confirm);
    QFETCH(QString, message);
    QFETCH(bool, accepted);
    KVFirstStart dialog(nullptr);
    dialog.show();
    line(dialog, "linePassword")->setText(password);
    line(dialog, "linePasswordConfirm")->setText(confirm);
    ModalDriver driver;
    // A box is expected only for rejected rows, so allAnswered below checks that the expected box
    // was shown and answered.
    if (!message.isEmpty())
        driver.expectMessage();
    dialog.findChild<QPushButton*>("pushButtonOk")->click();
    QVERIFY(driver.allAnswered());
    // The dialog's int result is reduced to a bool, so it can be compared with the row's
    // expectation.
    QCOMPARE(dialog.result() == QDialog::Accepted, accepted);
    if (accepted) {
        QCOMPARE(dialog.newPassword(), password);
        QCOMPARE(dialog.backupFilePath(), QString());
    } else {
        QCOMPARE(driver.seenTitles(), QStringList(message));
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.newPassword(), QString());
    }
    // A mismatch empties both fields and puts focus back on the first one, so the user can type
    // the password again.
    if (message == QLatin1String("Confirmation failed")) {
        QVERIFY(line(dialog, "linePassword")->text().isEmpty());
        QVERIFY(line(dialog, "linePasswordConfirm")->text().isEmpty());
        QCOMPARE(dialog.focusWidget(), line(dialog, "linePassword"));
    }
    // Closed here so that cleanup finds no window left open.
    dialog.close();
}

void TestKVFirstStart::restoreNeedsAFile()
{
    KVFirstStart dialog(nullptr);
    dialog.show();
    // Index 1 is the restore mode, which shows the path field in place of the password fields.
    dialog.findChild<QComboBox*>()->setCurrentIndex(1);
    QVERIFY(line(dialog, "lineEditBackupPath")->isVisible());
    QVERIFY(!line(dialog, "linePassword")->isVisible());
    ModalDriver driver;
    driver.expectMessage();
    dialog.findChild<QPushButton*>("pushButtonOk")->click();
    QCOMPARE(driver.seenTitles(), QStringList("Restore failed"));
    QVERIFY(dialog.isVisible());

    // The box takes a typed path; one that names no file is refused there.
    QVERIFY(!line(dialog, "lineEditBackupPath")->isReadOnly());
    // The path names a file inside a fresh temporary folder that has not been created yet, so OK
    // must refuse it with a box that quotes the path.
    QTemporaryDir folder;
    const QString archive = folder.filePath("kvrb.zip");
    line(dialog, "lineEditBackupPath")->setText(archive);
    driver.expectMessage();
    dialog.findChild<QPushButton*>("pushButtonOk")->click();
    QVERIFY(driver.seen().last().text.contains(archive));
    QVERIFY(dialog.isVisible());
    // Once an empty file exists at that path, OK accepts with no message box. Only the path is
    // returned, and newPassword stays empty.
    QFile file(archive);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    dialog.findChild<QPushButton*>("pushButtonOk")->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.backupFilePath(), archive);
    QCOMPARE(dialog.newPassword(), QString());
}

// The dialog is never shown here: the mode switch clears the inputs even while the dialog is
// hidden.
void TestKVFirstStart::switchingModesEmptiesInputs()
{
    KVFirstStart dialog(nullptr);
    auto* combo = dialog.findChild<QComboBox*>();
    QCOMPARE(combo->count(), 2);
    QCOMPARE(combo->itemText(0), QStringLiteral("Create new password database"));
    line(dialog, "linePassword")->setText(QStringLiteral("typed"));
    combo->setCurrentIndex(1);
    line(dialog, "lineEditBackupPath")->setText(QStringLiteral("/tmp/a.zip"));
    // Each switch empties the field of the mode being entered, so text typed before a round trip
    // is gone.
    combo->setCurrentIndex(0);
    QVERIFY(line(dialog, "linePassword")->text().isEmpty());
    combo->setCurrentIndex(1);
    QVERIFY(line(dialog, "lineEditBackupPath")->text().isEmpty());
}

KELVARON_TEST_MAIN(TestKVFirstStart)
#include "tst_kvfirststart.moc"
