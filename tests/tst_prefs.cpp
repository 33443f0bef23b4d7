/*
 * Drives the preferences dialog through child widgets found by object name and checks them against
 * QSettings. The dialog reads stored values when built and writes each change back at once, so a
 * second dialog built afterwards must show what the first changed. The breach-list test uses
 * ModalDriver to answer the file dialog, and any message box, that a button click opens.
 */
#include "modaldriver.h"
#include "prefs.h"
#include "testenvironment.h"
#include "ziptestfiles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QtTest>

class TestPrefs : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls init before every data row too, so each row of the clamping and breach-list
    // tests starts from empty settings.
    void init() { QSettings().clear(); }
    void freshInstallationShowsDefaults();
    void changesAreWrittenAtOnce();
    void storedIntervalIsClamped_data();
    void storedIntervalIsClamped();
    void breachListIsCheckedBeforeItIsKept_data();
    void breachListIsCheckedBeforeItIsKept();
};

void TestPrefs::freshInstallationShowsDefaults()
{
    Prefs prefs(nullptr);
    QCOMPARE(prefs.windowTitle(), QStringLiteral("Kelvaron Preferences"));
    auto* tabs = prefs.findChild<QTabWidget*>("tabWidget");
    // Six tabs with the first shown; only the tab texts from index 2 onward are checked.
    QCOMPARE(tabs->count(), 6);
    QCOMPARE(tabs->currentIndex(), 0);
    QCOMPARE(tabs->tabText(2), QStringLiteral("Synchronization"));
    QCOMPARE(tabs->tabText(3), QStringLiteral("Wallet"));
    QCOMPARE(tabs->tabText(4), QStringLiteral("Health"));
    QCOMPARE(tabs->tabText(5), QStringLiteral("Auto-type"));
    QVERIFY(prefs.findChild<QLineEdit*>("lineEditBreachList")->text().isEmpty());
    QCOMPARE(prefs.findChild<QSpinBox*>("spinBoxOldMonths")->value(), 12);
    QVERIFY(prefs.findChild<QCheckBox*>("checkBoxAutoLock")->isChecked());
    // The auto-lock interval spin box starts at 10.
    QCOMPARE(prefs.findChild<QSpinBox*>("spinBox")->value(), 10);
    QVERIFY(prefs.findChild<QLineEdit*>("lineEditBackupPath")->text().isEmpty());
    // The tray choice shows; without a tray (as here) it cannot be taken.
    auto* tray = prefs.findChild<QCheckBox*>("checkBoxShowInTray");
    QVERIFY(!tray->isHidden());
    QVERIFY(!tray->isChecked());
    // The tray box stays unchecked and is enabled only when the platform offers a system tray; the
    // stored flag remains false either way.
    QCOMPARE(tray->isEnabled(), QSystemTrayIcon::isSystemTrayAvailable());
    QCOMPARE(QSettings().value("General/showintray", false).toBool(), false);
    auto* language = prefs.findChild<QComboBox*>("comboLanguage");
    QCOMPARE(language->count(), 3);
    QCOMPARE(language->currentData().toString(), QStringLiteral("system"));
    QCOMPARE(prefs.findChild<QLabel*>("labelLanguageNote")->text(),
             QStringLiteral("from the next start"));
    // Nothing was stored before the dialog opened, yet the interval now reads 10: building the
    // dialog writes its default into settings.
    QCOMPARE(QSettings().value("General/autolockinterval").toInt(), 10);
}

void TestPrefs::changesAreWrittenAtOnce()
{
    Prefs prefs(nullptr);
    // The third language entry stores "ru" the moment it is selected.
    prefs.findChild<QComboBox*>("comboLanguage")->setCurrentIndex(2);
    QCOMPARE(QSettings().value("General/language").toString(), QStringLiteral("ru"));
    prefs.findChild<QCheckBox*>("checkBoxAutoLock")->setChecked(false);
    QCOMPARE(QSettings().value("General/autolock").toBool(), false);
    // Turning auto-lock off disables the interval spin box and its label, yet setting the interval
    // still writes it.
    QVERIFY(!prefs.findChild<QSpinBox*>("spinBox")->isEnabled());
    QVERIFY(!prefs.findChild<QLabel*>("labelSpinBox")->isEnabled());
    prefs.findChild<QSpinBox*>("spinBox")->setValue(25);
    QCOMPARE(QSettings().value("General/autolockinterval").toInt(), 25);
    // A second dialog reads everything back, including the disabled state that follows from the
    // stored auto-lock flag.
    Prefs reopened(nullptr);
    QVERIFY(!reopened.findChild<QCheckBox*>("checkBoxAutoLock")->isChecked());
    QVERIFY(!reopened.findChild<QSpinBox*>("spinBox")->isEnabled());
    QCOMPARE(reopened.findChild<QSpinBox*>("spinBox")->value(), 25);
    // Locking when minimised is off until chosen.
    auto* minimised = reopened.findChild<QCheckBox*>("checkBoxLockMinimised");
    QVERIFY(!minimised->isChecked());
    minimised->setChecked(true);
    QCOMPARE(QSettings().value("General/lockwhenminimised").toBool(), true);
    // The checked state must survive into a new dialog.
    QVERIFY(Prefs(nullptr).findChild<QCheckBox*>("checkBoxLockMinimised")->isChecked());
}

void TestPrefs::storedIntervalIsClamped_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("shown");
    QTest::addColumn<int>("after");
    QTest::newRow("a minute") << 1 << 1 << 1;
    QTest::newRow("two hours") << 120 << 120 << 120;
    QTest::newRow("above 120") << 200 << 120 << 120;
    // 200 is shown as 120 and rewritten as 120, while 0 is shown as 1 but left stored as 0.
    QTest::newRow("below 1 stays stored") << 0 << 1 << 0;
}

void TestPrefs::storedIntervalIsClamped()
{
    QFETCH(int, stored);
    QFETCH(int, shown);
    QFETCH(int, after);
    QSettings().setValue("General/autolockinterval", stored);
    Prefs prefs(nullptr);
    QCOMPARE(prefs.findChild<QSpinBox*>("spinBox")->value(), shown);
    QCOMPARE(QSettings().value("General/autolockinterval").toInt(), after);
}

void TestPrefs::breachListIsCheckedBeforeItIsKept_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("kept");
    // A valid list here is lines of forty hexadecimal digits, a colon and a count, ending in CRLF
    // and in ascending order; plain text is refused.
    QTest::newRow("a sorted list") << QByteArray("0000000A0B0C0D0E0F000000000000000000000A:3\r\n"
                                                 "7C4A8D09CA3762AF61E59520943DC26494F8941B:9\r\n")
                                   << true;
    QTest::newRow("not a list") << QByteArray("hello\r\n") << false;
}

void TestPrefs::breachListIsCheckedBeforeItIsKept()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, kept);
    const QString path = writeFile(QDir::temp().filePath("pwned.txt"), content);
    Prefs prefs(nullptr);
    ModalDriver driver;
    // The file dialog is answered by selecting the written file and accepting it.
    driver.expect("QFileDialog", [path](QWidget* dialog) {
        static_cast<QFileDialog*>(dialog)->selectFile(path);
        static_cast<QDialog*>(dialog)->accept();
    });
    // A refused file opens one more modal, a message, which must also be expected for allAnswered
    // to pass.
    if (!kept)
        driver.expectMessage();
    QTest::mouseClick(prefs.findChild<QPushButton*>("pushButtonBreachList"), Qt::LeftButton);
    QVERIFY2(driver.allAnswered(), qPrintable(driver.unexpected().join(',')));
    // The setting and the line edit hold the path only when the file passed the check; a refused
    // file leaves both empty.
    QCOMPARE(QSettings().value("health/breachlist").toString(), kept ? path : QString());
    QCOMPARE(prefs.findChild<QLineEdit*>("lineEditBreachList")->text(), kept ? path : QString());
    // Index 1 is the message, since the file dialog was the first modal seen.
    if (!kept)
        QVERIFY(driver.seen().at(1).text.startsWith("This file is not a list"));
    QTest::mouseClick(prefs.findChild<QPushButton*>("pushButtonClearBreachList"), Qt::LeftButton);
    // Clearing removes the key outright rather than storing an empty path.
    QVERIFY(!QSettings().contains("health/breachlist"));
}

KELVARON_TEST_MAIN(TestPrefs)
#include "tst_prefs.moc"
