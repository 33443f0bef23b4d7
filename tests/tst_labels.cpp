/*
 * Qt Test cases for the labels dialog, which edits the field labels stored in the kelvaron_labels
 * table of the wallet. The dialog is driven by object name: the list, a name field, an icon combo,
 * a value-type combo, and a pushButton that reads Apply or Add. There is also an addButton that
 * starts an add and, while editing, cancels it. Before each test, init creates a fresh wallet and
 * sets every label's change_timestamp to one fixed value, so any write can be detected. The tests
 * cover renaming and adding labels, and cancelling an edit. They also cover deletion rules and
 * built-in names that follow the installed translator.
 */
#include "kvfieldedit.h"
#include "labels.h"
#include "modaldriver.h"
#include "testenvironment.h"
#include "walletdatabase.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <QTranslator>
#include <QtTest>

namespace {

WalletDatabase* db()
{
    return WalletDatabase::instance();
}

// Generic lookup by object name; it returns nullptr when no child of that type has the name.
template <typename T> T* child(labels& dialog, const char* name)
{
    return dialog.findChild<T*>(QLatin1String(name));
}

// Returns the visible names, which change when a label is renamed or translated.
QStringList rows(labels& dialog)
{
    QStringList names;
    auto* list = child<QListWidget>(dialog, "labelsListWidget");
    for (int i = 0; i < list->count(); ++i)
        names.append(list->item(i)->text());
    return names;
}

// Matches the label code stored in Qt::UserRole, which stays fixed through renames and
// translation. With no match the selection is unchanged.
void selectCode(labels& dialog, const QString& code)
{
    auto* list = child<QListWidget>(dialog, "labelsListWidget");
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->data(Qt::UserRole).toString() == code)
            list->setCurrentRow(i);
}

// Reads the stored change time for one label code, giving an empty QString when no row matches.
QString changeTime(const QString& code)
{
    QSqlQuery query(
        QStringLiteral("SELECT change_timestamp FROM kelvaron_labels WHERE field_type='%1'")
            .arg(code));
    return query.next() ? query.value(0).toString() : QString();
}

} // namespace

class TestLabels : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void builtInNamesFollowTheLanguage();
    void cleanup() { QVERIFY(openTopLevelWindows().isEmpty()); }
    void renameBuiltInLabel();
    void applyWithoutChangeWritesNothing();
    void addNeedsAName();
    void nameIsNeverWiped_data();
    void nameIsNeverWiped();
    void addedPasswordLabelGetsThePasswordEditor();
    void cancelRestores();
    void deleteRules();
};

void TestLabels::init()
{
    freshWallet("pw");
    // The fixed timestamp lets applyWithoutChangeWritesNothing show that Apply left the row
    // untouched.
    QSqlQuery(QStringLiteral("UPDATE kelvaron_labels SET change_timestamp='2000-01-01 00:00:00'"));
}

void TestLabels::renameBuiltInLabel()
{
    labels dialog(nullptr);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Kelvaron Labels"));
    // A fresh wallet holds 22 built-in labels and no custom ones.
    QCOMPARE(rows(dialog).size(), 22);
    QCOMPARE(rows(dialog).first(), QStringLiteral("Account"));
    selectCode(dialog, "MAIL");
    QCOMPARE(child<QLineEdit>(dialog, "lineEdit")->text(), QStringLiteral("E-mail"));
    QCOMPARE(child<QComboBox>(dialog, "comboBoxIcons")->currentData().toString(),
             QStringLiteral("labelmail2"));
    // Built-in labels cannot be deleted, and Apply stays disabled until the name or icon is
    // changed.
    QVERIFY(!child<QPushButton>(dialog, "removeLabel")->isEnabled());
    QVERIFY(!child<QPushButton>(dialog, "pushButton")->isEnabled());
    child<QLineEdit>(dialog, "lineEdit")->setText("Zmail");
    QVERIFY(child<QPushButton>(dialog, "pushButton")->isEnabled());
    // Editing locks the list, so the selection cannot move while changes are pending; Apply
    // unlocks it again.
    QVERIFY(!child<QListWidget>(dialog, "labelsListWidget")->isEnabled());
    child<QPushButton>(dialog, "pushButton")->click();
    const LabelRecord mail = db()->getLabel("MAIL");
    QCOMPARE(mail.labelName, QStringLiteral("Zmail"));
    QCOMPARE(mail.valueType, QStringLiteral("mail"));
    // Renaming keeps the label's code, value type and built-in flag.
    QVERIFY(mail.system);
    QCOMPARE(rows(dialog).last(), QStringLiteral("Zmail"));
    QVERIFY(child<QListWidget>(dialog, "labelsListWidget")->isEnabled());
    // Still a built-in label after Apply: Delete stays unavailable.
    QVERIFY(!child<QPushButton>(dialog, "removeLabel")->isEnabled());
}

void TestLabels::applyWithoutChangeWritesNothing()
{
    labels dialog(nullptr);
    selectCode(dialog, "NOTE");
    // The text is changed and then set back, so the edit mode is entered but the name ends up as
    // it was; Apply must not write.
    child<QLineEdit>(dialog, "lineEdit")->setText("Notes");
    child<QLineEdit>(dialog, "lineEdit")->setText("Note");
    child<QPushButton>(dialog, "pushButton")->click();
    QCOMPARE(changeTime("NOTE"), QStringLiteral("2000-01-01 00:00:00"));
}

void TestLabels::addNeedsAName()
{
    labels dialog(nullptr);
    child<QPushButton>(dialog, "addButton")->click();
    QCOMPARE(child<QPushButton>(dialog, "pushButton")->text(), QStringLiteral("Add"));
    QVERIFY(!child<QComboBox>(dialog, "comboValueType")->isHidden());
    child<QPushButton>(dialog, "pushButton")->click();
    // listLabels(1) counts custom labels, as deleteRules also shows.
    QCOMPARE(db()->listLabels(1).size(), 0);
    // Nothing is added; the dialog says why and stays in the add mode.
    QVERIFY(!child<QLabel>(dialog, "labelError")->isHidden());
    QCOMPARE(child<QPushButton>(dialog, "pushButton")->text(), QStringLiteral("Add"));
    // The second click on addButton cancels the add: the error is hidden, the button reads Apply
    // again, and the value-type combo is hidden.
    child<QPushButton>(dialog, "addButton")->click(); // cancel
    QVERIFY(child<QLabel>(dialog, "labelError")->isHidden());
    QCOMPARE(db()->listLabels(1).size(), 0);
    QCOMPARE(child<QPushButton>(dialog, "pushButton")->text(), QStringLiteral("Apply"));
    QVERIFY(child<QComboBox>(dialog, "comboValueType")->isHidden());
}

void TestLabels::nameIsNeverWiped_data()
{
    // A name typed and applied, then a change of only the icon applied.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("stored");
    QTest::newRow("renamed, then icon only") << "Zmail" << false << "Zmail";
    QTest::newRow("unchanged name, then icon only") << "E-mail" << false << "E-mail";
    QTest::newRow("emptied name is refused") << "" << true << "E-mail";
    QTest::newRow("blank name is refused") << "   " << true << "E-mail";
}

void TestLabels::nameIsNeverWiped()
{
    QFETCH(QString, typed);
    QFETCH(bool, refused);
    QFETCH(QString, stored);
    labels dialog(nullptr);
    selectCode(dialog, "MAIL");
    auto* name = child<QLineEdit>(dialog, "lineEdit");
    auto* icons = child<QComboBox>(dialog, "comboBoxIcons");
    auto* apply = child<QPushButton>(dialog, "pushButton");
    // QLineEdit emits textChanged only on a real change, so the extra character ensures an edit
    // starts even when typed equals the current name.
    name->setText(typed + QLatin1Char('x')); // typing enters the edit mode
    name->setText(typed);
    apply->click();
    // Empty and whitespace-only names show the error and leave the stored name as it was.
    QCOMPARE(!child<QLabel>(dialog, "labelError")->isHidden(), refused);
    QCOMPARE(db()->getLabel("MAIL").labelName, stored);
    if (refused) {
        QVERIFY(apply->isEnabled()); // still editing, with what was typed
        QCOMPARE(name->text(), typed);
        return;
    }
    QCOMPARE(name->text(), stored); // the selected row shows its name again
    QVERIFY(!child<QPushButton>(dialog, "removeLabel")->isEnabled()); // built-in

    // Switching between index 0 and 1 always picks a different icon; Apply must then store the new
    // icon and keep the name.
    icons->setCurrentIndex(icons->currentIndex() == 0 ? 1 : 0);
    const QString icon = icons->currentData().toString();
    apply->click();
    const LabelRecord mail = db()->getLabel("MAIL");
    QCOMPARE(mail.labelName, stored);
    QCOMPARE(mail.icon, icon);
}

void TestLabels::addedPasswordLabelGetsThePasswordEditor()
{
    QString code;
    {
        labels dialog(nullptr);
        child<QPushButton>(dialog, "addButton")->click();
        child<QLineEdit>(dialog, "lineEdit")->setText("Licence key");
        auto* icons = child<QComboBox>(dialog, "comboBoxIcons");
        icons->setCurrentIndex(icons->findData("labelstar"));
        // Value-type index 1 is stored as "pass", the type that makes the field editor show its
        // Generate button.
        child<QComboBox>(dialog, "comboValueType")->setCurrentIndex(1);
        child<QPushButton>(dialog, "pushButton")->click();
        QVERIFY(rows(dialog).contains("Licence key"));
        const QList<LabelRecord> custom = db()->listLabels(1);
        QCOMPARE(custom.size(), 1);
        QCOMPARE(custom.first().valueType, QStringLiteral("pass"));
        QCOMPARE(custom.first().icon, QStringLiteral("labelstar"));
        code = custom.first().fieldType;
    }
    const QString item = db()->addItem({}, RootItemId, "App", "key", false).itemId;
    KVFieldEdit editor(item, QString(), nullptr);
    auto* combo = editor.findChild<QComboBox*>("comboBox");
    combo->setCurrentIndex(combo->findData(code));
    QVERIFY(!editor.findChild<QPushButton*>("pushButtonGenerate")->isHidden());
}

void TestLabels::cancelRestores()
{
    labels dialog(nullptr);
    selectCode(dialog, "PASS");
    child<QLineEdit>(dialog, "lineEdit")->setText("Secret");
    // While editing, addButton is the cancel control: the name reverts, nothing is written, and
    // the list is unlocked.
    child<QPushButton>(dialog, "addButton")->click(); // now the cancel sign
    QCOMPARE(child<QLineEdit>(dialog, "lineEdit")->text(), QStringLiteral("Password"));
    QCOMPARE(db()->getLabel("PASS").labelName, QStringLiteral("Password"));
    QVERIFY(child<QListWidget>(dialog, "labelsListWidget")->isEnabled());
    QVERIFY(!child<QPushButton>(dialog, "removeLabel")->isEnabled());
    QVERIFY(!child<QPushButton>(dialog, "pushButton")->isEnabled());

    // Cancelling an add empties the name and leaves the icon where it was.
    auto* icons = child<QComboBox>(dialog, "comboBoxIcons");
    const int icon = icons->currentIndex();
    // A cancelled add empties the name, keeps the icon that was selected, and adds no label.
    child<QPushButton>(dialog, "addButton")->click();
    child<QLineEdit>(dialog, "lineEdit")->setText("Half typed");
    child<QPushButton>(dialog, "addButton")->click();
    QVERIFY(child<QLineEdit>(dialog, "lineEdit")->text().isEmpty());
    QCOMPARE(icons->currentIndex(), icon);
    QCOMPARE(db()->listLabels(1).size(), 0);
}

void TestLabels::deleteRules()
{
    const QString used = db()->addCustomLabel("Used", "labelstar", "text");
    const QString unused = db()->addCustomLabel("Unused", "labelstar", "text");
    const QString item = db()->addItem({}, RootItemId, "App", "key", false).itemId;
    // Saving a value under the Used label gives it a usage count of 1, which blocks its deletion.
    QVERIFY(db()->saveField(used, "value", item, {}));
    labels dialog(nullptr);
    ModalDriver driver;

    selectCode(dialog, "PASS");
    QVERIFY(!child<QPushButton>(dialog, "removeLabel")->isEnabled());
    // Calls the slot through the meta-object, bypassing the disabled button: for a built-in label
    // it must show no box and delete nothing.
    QMetaObject::invokeMethod(&dialog, "on_removeLabel_clicked");
    QVERIFY(driver.seen().isEmpty());
    // listLabels(2) still counts the 22 built-ins after two custom labels were added.
    QCOMPARE(db()->listLabels(2).size(), 22);

    selectCode(dialog, used);
    QVERIFY(child<QPushButton>(dialog, "removeLabel")->isEnabled());
    driver.expectMessage();
    child<QPushButton>(dialog, "removeLabel")->click();
    QCOMPARE(driver.seen().last().text,
             QStringLiteral(
                 "Label cannot be deleted because it is used in the database. Usage counter: 1"));

    selectCode(dialog, unused);
    // No keeps the label; it is then selected again and deleted on Yes.
    driver.expectMessage(false);
    child<QPushButton>(dialog, "removeLabel")->click();
    QCOMPARE(driver.seen().last().title, QStringLiteral("Kelvaron labels"));
    QCOMPARE(driver.seen().last().text,
             QStringLiteral("Are you sure you want to delete the label 'Unused'?"));
    QVERIFY(rows(dialog).contains("Unused"));
    selectCode(dialog, unused);
    driver.expectMessage(true);
    child<QPushButton>(dialog, "removeLabel")->click();
    QVERIFY(!rows(dialog).contains("Unused"));
    QVERIFY(driver.allAnswered());
    // listLabels(0) counts every label: 22 built-ins plus Used.
    QCOMPARE(db()->listLabels(0).size(), 23);
}

void TestLabels::builtInNamesFollowTheLanguage()
{
    // A wallet made in Russian stores its built-in labels' Russian names.
    QTranslator russian;
    // The translation is loaded from the resource path, so the test fails if the catalogue is not
    // bundled.
    QVERIFY(russian.load(QStringLiteral("kelvaron_ru"), QStringLiteral(":/translations/")));
    QCoreApplication::installTranslator(&russian);
    // The wallet is created while Russian is installed, so its built-in labels store their Russian
    // names.
    freshWallet(QStringLiteral("pw"));
    WalletDatabase* db = WalletDatabase::instance();
    QCOMPARE(db->getLabel("PASS").labelName, QString::fromUtf8("Пароль"));
    QVERIFY(db->updateLabel("USER", QString::fromUtf8("Логин"), "labelman"));
    // In English, an unrenamed built-in label shows its English name; the
    // one the user renamed keeps the user's name, and stored names stay.
    QCoreApplication::removeTranslator(&russian);
    // With no translator, getLabel gives the English name for unrenamed built-ins. USER was
    // renamed by the user, so its stored name is returned as is.
    QCOMPARE(db->getLabel("PASS").labelName, QStringLiteral("Password"));
    QCOMPARE(db->getLabel("EXPD").labelName, QStringLiteral("Expiration date"));
    QCOMPARE(db->getLabel("USER").labelName, QString::fromUtf8("Логин"));
    // Reading the table directly shows that the stored Russian name was never overwritten.
    QSqlQuery stored("SELECT label_name FROM kelvaron_labels WHERE field_type='PASS'");
    QVERIFY(stored.next());
    QCOMPARE(stored.value(0).toString(), QString::fromUtf8("Пароль"));
    // A custom label is never touched.
    const QString code = db->addCustomLabel(QStringLiteral("Password"), "labelempty", "text");
    QCoreApplication::installTranslator(&russian);
    QCOMPARE(db->getLabel(code).labelName, QStringLiteral("Password"));
    QCOMPARE(db->getLabel("PASS").labelName, QString::fromUtf8("Пароль"));
    // Removed so that later tests see English names.
    QCoreApplication::removeTranslator(&russian);
}

KELVARON_TEST_MAIN(TestLabels)
#include "tst_labels.moc"
