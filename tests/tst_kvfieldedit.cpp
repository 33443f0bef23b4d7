/*
 * Exercises the dialog that adds or edits one field of a wallet item, reaching its widgets by
 * object name and mostly without showing it. init clears the application settings and builds a
 * fresh wallet with one item, whose id each test passes to the editor. An empty field id means a
 * new field, whose type is picked in the combo box; a stored field id opens that field with its
 * type locked. Results are read back through WalletDatabase, straight from the fields table, or
 * from QSettings, where the password generator keeps its choices. One test runs the external
 * qrencode and zbarimg programs, and one shows the window to drive focus and keys.
 */
#include "kvfieldedit.h"
#include "passwordgenerator.h"
#include "modaldriver.h"
#include "otpkey.h"
#include "testenvironment.h"
#include "walletdatabase.h"

#include <QAction>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimeEdit>
#include <QSpinBox>
#include <QtTest>

namespace {

WalletDatabase* db()
{
    return WalletDatabase::instance();
}

// Looks a widget up by object name; findChild returns null when nothing matches.
template <typename T> T* child(KVFieldEdit& editor, const char* name)
{
    return editor.findChild<T*>(QLatin1String(name));
}

QPushButton* okButton(KVFieldEdit& editor)
{
    return child<QDialogButtonBox>(editor, "buttonBox")->button(QDialogButtonBox::Ok);
}

// Selects the entry whose item data equals the type code; findData gives -1 for an unknown code,
// and index -1 leaves no entry chosen.
void choose(KVFieldEdit& editor, const QString& code)
{
    QComboBox* combo = child<QComboBox>(editor, "comboBox");
    combo->setCurrentIndex(combo->findData(code));
}

// The value box in use: several lines for a note, one line otherwise.
void enterValue(KVFieldEdit& editor, const QString& text)
{
    // isHidden is used rather than isVisible because the editor is usually never shown, and
    // isVisible is false for every child of an unshown window.
    auto* lines = child<QPlainTextEdit>(editor, "plainTextEdit");
    if (!lines->isHidden())
        lines->setPlainText(text);
    else
        child<QLineEdit>(editor, "lineEditValue")->setText(text);
}

// Reads from the same box enterValue writes to, chosen the same way.
QString shownValue(KVFieldEdit& editor)
{
    auto* lines = child<QPlainTextEdit>(editor, "plainTextEdit");
    return !lines->isHidden() ? lines->toPlainText()
                              : child<QLineEdit>(editor, "lineEditValue")->text();
}

// The id of the item's field of the given type.
QString fieldOf(const QString& item, const QString& type)
{
    // The first match wins. An empty string means the item has no field of that type, which tests
    // use to check that nothing was saved.
    for (const FieldRecord& field : db()->listFields(item))
        if (field.type == type)
            return field.fieldId;
    return {};
}

} // namespace

class TestKVFieldEdit : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void newFieldStartsCollapsed();
    void dateAndTimeStorageForms_data();
    void dateAndTimeStorageForms();
    void unreadableDateIsNeverOverwritten_data();
    void unreadableDateIsNeverOverwritten();
    void editShowsStoredValueWithTypeLocked();
    void previousPasswordRule();
    void generateUsesTheStoredSettings();
    void smartChoiceIsResetForShortText();
    void panelEnabledStates();
    void keepsWhatTheUserHad_data();
    void keepsWhatTheUserHad();
    void passwordIsTypedMasked();
    void oneTimePasswordKeys_data();
    void oneTimePasswordKeys();
    void qrCodesReadAndShown();
    void enterFollowsTheValueKind_data();
    void enterFollowsTheValueKind();

private:
    // The id of the item init creates, shared by every test.
    QString m_item;
};

void TestKVFieldEdit::init()
{
    // Clears the stored generator settings so that one test's choices, such as smart generation,
    // do not carry into the next.
    QSettings().clear();
    freshWallet(QStringLiteral("pw"));
    m_item =
        db()->addItem(QString(), RootItemId, QStringLiteral("Site"), QStringLiteral("key"), false)
            .itemId;
}

void TestKVFieldEdit::newFieldStartsCollapsed()
{
    KVFieldEdit editor(m_item, QString(), nullptr);
    auto* combo = child<QComboBox>(editor, "comboBox");
    QCOMPARE(combo->currentText(), QStringLiteral("Select field..."));
    // The count includes the "Select field..." placeholder that is current at first.
    QCOMPARE(combo->count(), 23);
    QVERIFY(!okButton(editor)->isEnabled());
    // Until a type is chosen, the dialog keeps its collapsed height, the same height it returns to
    // when the placeholder is chosen again.
    QCOMPARE(editor.height(), 46 + 32);
    choose(editor, "PASS");
    QVERIFY(okButton(editor)->isEnabled());
    QVERIFY(!child<QLineEdit>(editor, "lineEditValue")->isHidden());
    QVERIFY(child<QPlainTextEdit>(editor, "plainTextEdit")->isHidden());
    QVERIFY(!child<QPushButton>(editor, "pushButtonGenerate")->isHidden());
    // "_notselected_" is the placeholder's data; choosing it switches OK off and hides both value
    // boxes.
    choose(editor, "_notselected_");
    QVERIFY(!okButton(editor)->isEnabled());
    QCOMPARE(editor.height(), 46 + 32);
    QVERIFY(child<QPlainTextEdit>(editor, "plainTextEdit")->isHidden());
    QVERIFY(child<QLineEdit>(editor, "lineEditValue")->isHidden());
}

void TestKVFieldEdit::dateAndTimeStorageForms_data()
{
    // Each date is the table's own, set on the calendar by the test: the
    // calendar's start at today plays no part.
    QTest::addColumn<QString>("code");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("stored");
    // A date is stored as year, month counted from zero, then day, each zero-padded: 5 January
    // 2026 becomes 20260005, and 31 December 2025 becomes 20251131.
    QTest::newRow("January") << "EXPD" << QDate(2026, 1, 5) << "20260005";
    QTest::newRow("December") << "DATE" << QDate(2025, 12, 31) << "20251131";
    // A time is stored as hours, minutes and seconds, so 9:05:07 becomes 090507; the other types
    // keep the typed text as it is.
    QTest::newRow("time") << "TIME" << QDate() << "090507";
    QTest::newRow("text with line breaks") << "NOTE" << QDate() << "line 1\nline 2";
    QTest::newRow("link like text") << "LINK" << QDate() << "https://example.org";
}

void TestKVFieldEdit::dateAndTimeStorageForms()
{
    QFETCH(QString, code);
    QFETCH(QDate, date);
    QFETCH(QString, stored);
    KVFieldEdit editor(m_item, QString(), nullptr);
    choose(editor, code);
    // Dates go through the calendar, times through the time editor, and everything else through
    // the value box in use.
    if (date.isValid())
        child<QCalendarWidget>(editor, "calendarWidget")->setSelectedDate(date);
    else if (code == QLatin1String("TIME"))
        child<QTimeEdit>(editor, "timeEdit")->setTime(QTime(9, 5, 7));
    else
        enterValue(editor, stored);
    okButton(editor)->click();
    QCOMPARE(editor.result(), int(QDialog::Accepted));
    QCOMPARE(db()->getField(m_item, fieldOf(m_item, code)).value, stored);

    // Opening it again shows the same value and saving unchanged keeps it.
    KVFieldEdit again(m_item, fieldOf(m_item, code), nullptr);
    okButton(again)->click();
    QCOMPARE(db()->getField(m_item, fieldOf(m_item, code)).value, stored);
}

void TestKVFieldEdit::unreadableDateIsNeverOverwritten_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("stored");
    // The stored values are not in the date or time storage form.
    QTest::newRow("card expiry as text") << "EXPD" << "07/2027";
    QTest::newRow("time as words") << "TIME" << "noon";
}

void TestKVFieldEdit::unreadableDateIsNeverOverwritten()
{
    QFETCH(QString, code);
    QFETCH(QString, stored);
    QVERIFY(db()->saveField(code, stored, m_item, QString()));
    {
        // OK stays off and says why, so the value is never replaced by
        // today's date; cancelling keeps it.
        KVFieldEdit editor(m_item, fieldOf(m_item, code), nullptr);
        QVERIFY(!okButton(editor)->isEnabled());
        QVERIFY(!child<QLabel>(editor, "labelError")->isHidden());
        QVERIFY(child<QLabel>(editor, "labelError")->text().contains(stored));
        // The button is disabled, so the click does nothing and the result stays Rejected.
        okButton(editor)->click();
        QCOMPARE(editor.result(), int(QDialog::Rejected));
    }
    // This is read after the first editor has been destroyed, so neither the disabled click nor
    // closing the editor wrote anything.
    QCOMPARE(db()->getField(m_item, fieldOf(m_item, code)).value, stored);
    // A value the user picks replaces it.
    KVFieldEdit editor(m_item, fieldOf(m_item, code), nullptr);
    if (code == QLatin1String("EXPD"))
        child<QCalendarWidget>(editor, "calendarWidget")->setSelectedDate(QDate(2027, 7, 31));
    else
        child<QTimeEdit>(editor, "timeEdit")->setTime(QTime(12, 0, 0));
    QVERIFY(okButton(editor)->isEnabled());
    QVERIFY(child<QLabel>(editor, "labelError")->isHidden());
    okButton(editor)->click();
    // 31 July 2027 is stored with month 06, and noon is stored as 120000.
    QCOMPARE(db()->getField(m_item, fieldOf(m_item, code)).value,
             code == QLatin1String("EXPD") ? QStringLiteral("20270631")
                                           : QStringLiteral("120000"));
}

void TestKVFieldEdit::editShowsStoredValueWithTypeLocked()
{
    QVERIFY(db()->saveField(QStringLiteral("USER"), QStringLiteral("jsmith"), m_item, QString()));
    // For a stored field, the type is shown but cannot be changed, and the value comes fully
    // selected, so typing replaces it.
    KVFieldEdit editor(m_item, fieldOf(m_item, "USER"), nullptr);
    auto* combo = child<QComboBox>(editor, "comboBox");
    QCOMPARE(combo->currentData().toString(), QStringLiteral("USER"));
    QVERIFY(!combo->isEnabled());
    auto* text = child<QLineEdit>(editor, "lineEditValue");
    QCOMPARE(text->text(), QStringLiteral("jsmith"));
    QCOMPARE(text->selectedText(), QStringLiteral("jsmith"));
    QVERIFY(okButton(editor)->isEnabled());
}

void TestKVFieldEdit::previousPasswordRule()
{
    {
        KVFieldEdit editor(m_item, QString(), nullptr);
        choose(editor, "PASS");
        enterValue(editor, QStringLiteral("old-secret"));
        okButton(editor)->click();
    }
    {
        KVFieldEdit editor(m_item, QString(), nullptr);
        // A previous-password field has no value box; a note label is shown instead, and saving
        // stores an empty value.
        choose(editor, "OLDP");
        QVERIFY(!child<QLabel>(editor, "labelComent")->isHidden());
        QVERIFY(child<QPlainTextEdit>(editor, "plainTextEdit")->isHidden());
        QVERIFY(child<QLineEdit>(editor, "lineEditValue")->isHidden());
        okButton(editor)->click();
    }
    const QString oldp = fieldOf(m_item, "OLDP");
    QVERIFY(!oldp.isEmpty());
    QCOMPARE(db()->getField(m_item, oldp).value, QString());
    {
        // Changing the password moves its former value into the previous-password field.
        KVFieldEdit editor(m_item, fieldOf(m_item, "PASS"), nullptr);
        enterValue(editor, QStringLiteral("new-secret"));
        okButton(editor)->click();
    }
    QCOMPARE(db()->getField(m_item, oldp).value, QStringLiteral("old-secret"));
    {
        // Editing the previous-password field shows the note and writes nothing.
        const QDateTime before = db()->getField(m_item, oldp).changeTimestamp;
        KVFieldEdit editor(m_item, oldp, nullptr);
        QVERIFY(!child<QLabel>(editor, "labelComent")->isHidden());
        okButton(editor)->click();
        QCOMPARE(editor.result(), int(QDialog::Accepted));
        QCOMPARE(db()->getField(m_item, oldp).value, QStringLiteral("old-secret"));
        QCOMPARE(db()->getField(m_item, oldp).changeTimestamp, before);
    }
}

void TestKVFieldEdit::generateUsesTheStoredSettings()
{
    KVFieldEdit editor(m_item, QString(), nullptr);
    choose(editor, "PASS");
    child<QPushButton>(editor, "pushButtonGenerate")->click();
    // At first, 20 characters of every class.
    const QString password = shownValue(editor);
    QCOMPARE(password.size(), 20);
    // At least one character falls outside letters and digits.
    QVERIFY2(QRegularExpression("[^A-Za-z0-9]").match(password).hasMatch(), qPrintable(password));

    // A passphrase: words of the list, joined as chosen.
    child<QPushButton>(editor, "pushButtonPassSettings")->click();
    child<QCheckBox>(editor, "checkBoxPassphrase")->setChecked(true);
    // Passphrase mode disables the character-class choices and enables the word count.
    QVERIFY(!child<QCheckBox>(editor, "checkBoxUpperCase")->isEnabled());
    QVERIFY(child<QSpinBox>(editor, "spinBoxWords")->isEnabled());
    child<QSpinBox>(editor, "spinBoxWords")->setValue(4);
    child<QLineEdit>(editor, "lineEditSeparator")->setText(".");
    child<QCheckBox>(editor, "checkBoxCapitalise")->setChecked(true);
    child<QPushButton>(editor, "pushButtonGenerate")->click();
    const QStringList words = shownValue(editor).split('.');
    QCOMPARE(words.size(), 4);
    for (const QString& word : words) {
        QVERIFY2(word.at(0).isUpper(), qPrintable(word));
        // Each word is compared in lower case, since capitalising changes only its first letter.
        QVERIFY(PasswordGenerator::wordList().contains(word.toLower()));
    }
    // Back to character mode, so that smart generation applies to the next try.
    child<QCheckBox>(editor, "checkBoxPassphrase")->setChecked(false);

    // Smart generation follows the current text's shape.
    enterValue(editor, QStringLiteral("Ab1"));
    child<QCheckBox>(editor, "checkBoxSmartPass")->setChecked(true);
    // The smart choice is stored for each item, under a key that ends with the item id.
    QVERIFY(QSettings().value("password/smartpass" + m_item).toBool());
    child<QPushButton>(editor, "pushButtonGenerate")->click();
    // "Ab1" yields an upper-case letter, a lower-case letter and a digit, in that order.
    QVERIFY(QRegularExpression("^[A-Z][a-z][0-9]$").match(shownValue(editor)).hasMatch());
}

// Editing a stored password keeps the item's smart choice. Opening a new field with no text
// unchecks and disables it, and clears the stored choice for this item only.
void TestKVFieldEdit::smartChoiceIsResetForShortText()
{
    QVERIFY(db()->saveField(QStringLiteral("PASS"), QStringLiteral("longer"), m_item, QString()));
    QSettings().setValue("password/smartpass" + m_item, true);
    // A setting for another item, which must survive.
    QSettings().setValue("password/smartpassOTHERITM", true);
    {
        KVFieldEdit editing(m_item, fieldOf(m_item, "PASS"), nullptr);
        QVERIFY(child<QCheckBox>(editing, "checkBoxSmartPass")->isChecked());
    }
    QVERIFY(QSettings().value("password/smartpass" + m_item).toBool());
    {
        KVFieldEdit adding(m_item, QString(), nullptr);
        QVERIFY(!child<QCheckBox>(adding, "checkBoxSmartPass")->isChecked());
        QVERIFY(!child<QCheckBox>(adding, "checkBoxSmartPass")->isEnabled());
    }
    QVERIFY(!QSettings().value("password/smartpass" + m_item).toBool());
    QVERIFY(QSettings().value("password/smartpassOTHERITM").toBool());
}

void TestKVFieldEdit::panelEnabledStates()
{
    KVFieldEdit editor(m_item, QString(), nullptr);
    choose(editor, "PASS");
    const int closed = editor.height();
    // Opening the settings panel makes the dialog taller.
    child<QPushButton>(editor, "pushButtonPassSettings")->click();
    QVERIFY(editor.height() > closed);
    QVERIFY(!child<QCheckBox>(editor, "checkBoxSpecial")->isHidden());
    auto* symbols = child<QLineEdit>(editor, "lineEditSpecials");
    // The default set of special symbols.
    QCOMPARE(symbols->text(), QStringLiteral("!#$%&()*+,-.:;<=>?@[]^_`{|}~"));
    // Special symbols are on at first.
    QVERIFY(symbols->isEnabled());
    child<QCheckBox>(editor, "checkBoxSpecial")->setChecked(false);
    QVERIFY(!symbols->isEnabled());
    // Unchecking takes effect at once: the symbols box is disabled and false is written under
    // password/specials.
    QVERIFY(!QSettings().value("password/specials").toBool());
    child<QCheckBox>(editor, "checkBoxSpecial")->setChecked(true);
    QVERIFY(symbols->isEnabled());
    // The passphrase's choices apply only to a passphrase.
    QVERIFY(!child<QSpinBox>(editor, "spinBoxWords")->isEnabled());
    QVERIFY(child<QCheckBox>(editor, "checkBoxLookAlikes")->isEnabled());
    auto* buttons = child<QDialogButtonBox>(editor, "buttonBox");
    // Once the panel is open, the button box sits against the bottom edge of the taller dialog.
    QCOMPARE(buttons->y() + buttons->height(), editor.height());
    child<QPushButton>(editor, "pushButtonPassSettings")->click();
    QCOMPARE(editor.height(), closed);
    QVERIFY(child<QCheckBox>(editor, "checkBoxSpecial")->isHidden());
}

void TestKVFieldEdit::keepsWhatTheUserHad_data()
{
    // Each row: the field edited (an existing password or a new one of a
    // type), what happens in the wallet while the editor is open, what the
    // user enters, then whether the dialog closed and what the file holds.
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("meanwhile");
    QTest::addColumn<QString>("entered");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<QString>("stored");
    // The value the previous-password field must hold afterwards.
    QTest::addColumn<QString>("previous");

    QTest::newRow("unchanged password") << "PASS"
                                        << ""
                                        << "secret" << true << "secret"
                                        << "older";
    // A changed password moves "secret" into the previous-password field; an unchanged one leaves
    // "older" there.
    QTest::newRow("changed password") << "PASS"
                                      << ""
                                      << "newer" << true << "newer"
                                      << "secret";
    // A year below 1000 is padded to four digits, and the month is counted from zero: 0999-03-04
    // becomes 09990204.
    QTest::newRow("date before year 1000") << "EXPD"
                                           << ""
                                           << "0999-03-04" << true << "09990204"
                                           << "older";
    // When the item or field is deleted while the editor is open, OK fails and the dialog stays
    // open. An empty stored value skips the check of the row's own type.
    QTest::newRow("item deleted meanwhile") << "PASS"
                                            << "delete item"
                                            << "newer" << false << "secret"
                                            << "older";
    QTest::newRow("field deleted meanwhile") << "PASS"
                                             << "delete field"
                                             << "newer" << false << ""
                                             << "older";
    QTest::newRow("new field on an item deleted meanwhile") << "NOTE"
                                                            << "delete item"
                                                            << "typed" << false << ""
                                                            << "older";
}

void TestKVFieldEdit::keepsWhatTheUserHad()
{
    QFETCH(QString, code);
    QFETCH(QString, meanwhile);
    QFETCH(QString, entered);
    QFETCH(bool, closed);
    QFETCH(QString, stored);
    QFETCH(QString, previous);

    QVERIFY(db()->saveField(QStringLiteral("PASS"), QStringLiteral("secret"), m_item, QString()));
    QVERIFY(db()->saveField(QStringLiteral("OLDP"), QStringLiteral("older"), m_item, QString()));
    const QString pass = fieldOf(m_item, "PASS");
    // Every field's change time is set to a fixed past value, so any row written later shows a
    // different one.
    QSqlQuery().exec(QStringLiteral("UPDATE kelvaron_fields SET change_timestamp='2000-01-01 "
                                    "00:00:00'"));
    // Only PASS rows edit the stored field; the other codes add a new field of that type.
    const QString fieldId = code == QLatin1String("PASS") ? pass : QString();
    KVFieldEdit editor(m_item, fieldId, nullptr);
    if (fieldId.isEmpty())
        choose(editor, code);
    // The deletion comes after the editor has loaded the field, so OK has to notice it.
    if (meanwhile == QLatin1String("delete item"))
        db()->deleteItem(m_item);
    else if (meanwhile == QLatin1String("delete field"))
        db()->deleteField(m_item, pass);
    if (code == QLatin1String("EXPD"))
        child<QCalendarWidget>(editor, "calendarWidget")
            ->setSelectedDate(QDate::fromString(entered, Qt::ISODate));
    else
        enterValue(editor, entered);
    okButton(editor)->click();

    QCOMPARE(editor.result() == QDialog::Accepted, closed);
    QCOMPARE(child<QLabel>(editor, "labelError")->isHidden(), closed);
    if (!closed) // what the user typed is still there to try again
        QCOMPARE(shownValue(editor), entered);

    // Read what the file holds, deleted rows included.
    QHash<QString, QString> values;
    QSqlQuery rows;
    rows.prepare(QStringLiteral("SELECT type, value, change_timestamp, field_id FROM "
                                "kelvaron_fields WHERE item_id=:item"));
    rows.bindValue(QStringLiteral(":item"), m_item);
    QVERIFY(rows.exec());
    QStringList moved;
    while (rows.next()) {
        // Values are keyed by type, so a later row of the same type would replace an earlier one;
        // decrypt is given the place built from the row's item, field id and type.
        values.insert(rows.value(0).toString(),
                      db()->decrypt(rows.value(1).toByteArray(),
                                    db()->fieldPlace(m_item, rows.value(3).toString(),
                                                     rows.value(0).toString())));
        // A row whose change time differs from the fixed one was written during this test.
        if (rows.value(2).toString() != QLatin1String("2000-01-01 00:00:00"))
            moved.append(rows.value(0).toString());
    }
    if (!stored.isEmpty())
        QCOMPARE(values.value(code), stored);
    // PASS holds the entered text only when a PASS edit closed the dialog; otherwise "secret"
    // remains.
    QCOMPARE(values.value(QStringLiteral("PASS")),
             code == QLatin1String("PASS") && closed ? stored : QStringLiteral("secret"));
    QCOMPARE(values.value(QStringLiteral("OLDP")), previous);
    // The condition is closed && code != PASS as a whole: three rows when a new field of another
    // type was saved, two otherwise.
    QCOMPARE(values.size(), closed && code != QLatin1String("PASS") ? 3 : 2);
    // An unchanged OK moves no change time.
    if (entered == QLatin1String("secret"))
        QVERIFY2(moved.isEmpty(), qPrintable(moved.join(',')));
}

void TestKVFieldEdit::passwordIsTypedMasked()
{
    QVERIFY(db()->saveField(QStringLiteral("PASS"), QStringLiteral("secret"), m_item, QString()));
    KVFieldEdit editor(m_item, fieldOf(m_item, "PASS"), nullptr);
    auto* value = child<QLineEdit>(editor, "lineEditValue");
    // A QAction's visibility is its own property, so it can be checked without showing the window.
    auto* reveal = editor.findChild<QAction*>("actionReveal");
    QCOMPARE(value->echoMode(), QLineEdit::Password);
    QVERIFY(reveal->isVisible());
    reveal->trigger();
    QCOMPARE(value->echoMode(), QLineEdit::Normal);
    QCOMPARE(value->text(), QStringLiteral("secret"));
    reveal->trigger();
    QCOMPARE(value->echoMode(), QLineEdit::Password);

    // Other values are typed in the clear, without the eye.
    KVFieldEdit other(m_item, QString(), nullptr);
    choose(other, "PASS");
    // A new password is masked too, and choosing another type switches the same box to normal
    // echo.
    QCOMPARE(child<QLineEdit>(other, "lineEditValue")->echoMode(), QLineEdit::Password);
    choose(other, "USER");
    QCOMPARE(child<QLineEdit>(other, "lineEditValue")->echoMode(), QLineEdit::Normal);
    QVERIFY(!other.findChild<QAction*>("actionReveal")->isVisible());
}

void TestKVFieldEdit::oneTimePasswordKeys_data()
{
    QTest::addColumn<QString>("text");
    // The summary is matched as a prefix, so only its start is compared.
    QTest::addColumn<QString>("summary"); // its first line, or the problem's start
    QTest::addColumn<bool>("saved");
    QTest::newRow("key URI") << "otpauth://totp/ACME%20Co:john?secret=JBFHX9CSUMMI2IFV&digits=8"
                             << "ACME Co · john\nSHA1, 8 digits, every 30 s; code now" << true;
    // A bare secret is accepted with lower-case letters and spaces between groups.
    QTest::newRow("bare secret, typed in groups")
        << "jbsw y3dp ehpk 3pxp"
        << "No issuer or account named\nSHA1, 6 digits" << true;
    QTest::newRow("Steam") << "steam://63BEDWCQZKTQWPESARIERL5DTTQFCJTK"
                           << "No issuer or account named\nSteam Guard, 5 characters" << true;
    QTest::newRow("counter-based") << "otpauth://hotp/Bank:me?secret=JBFHX9CSUMMI2IFV&counter=7"
                                   << "Bank · me\nSHA1, 6 digits, counter 7" << true;
    QTest::newRow("bad Base32") << "JBSW1Y3DP"
                                << "The secret key is not valid Base32" << false;
    QTest::newRow("unknown algorithm") << "otpauth://totp/x?secret=JBFHX9CSUMMI2IFV&algorithm=MD5"
                                       << "The algorithm MD5" << false;
    QTest::newRow("empty") << ""
                           << "There is no secret key" << false;
}

void TestKVFieldEdit::oneTimePasswordKeys()
{
    QFETCH(QString, text);
    QFETCH(QString, summary);
    QFETCH(bool, saved);
    KVFieldEdit editor(m_item, QString(), nullptr);
    choose(editor, "TOTP");
    auto* value = child<QLineEdit>(editor, "lineEditValue");
    QVERIFY(!value->isHidden());
    // The box for a one-time password key is masked like a password.
    QCOMPARE(value->echoMode(), QLineEdit::Password);
    enterValue(editor, text);
    auto* label = child<QLabel>(editor, "labelOtpSummary");
    QVERIFY2(label->text().startsWith(summary), qPrintable(label->text()));
    // The show-QR button is enabled exactly when the text gives a usable key.
    QCOMPARE(child<QPushButton>(editor, "pushButtonShowQr")->isEnabled(), saved);
    // Nothing but a usable key is ever saved.
    okButton(editor)->click();
    QCOMPARE(fieldOf(m_item, "TOTP").isEmpty(), !saved);
    QCOMPARE(editor.result() == QDialog::Accepted, saved);
    if (!saved)
        QCOMPARE(child<QLabel>(editor, "labelError")->text(), QStringLiteral("Not a usable key."));
}

void TestKVFieldEdit::qrCodesReadAndShown()
{
    const QString uri =
        QStringLiteral("otpauth://totp/ACME%20Co:john?secret=JBFHX9CSUMMI2IFV&issuer=ACME%20Co");
    QTemporaryDir dir;
    const QString made = dir.filePath("made.png");
    // QProcess::execute returns the program's exit code; 0 means the picture was written.
    QCOMPARE(QProcess::execute("qrencode", {"-o", made, uri}), 0);
    KVFieldEdit editor(m_item, QString(), nullptr);
    choose(editor, "TOTP");
    auto* value = child<QLineEdit>(editor, "lineEditValue");
    auto* summary = child<QLabel>(editor, "labelOtpSummary");
    auto* fromClipboard = editor.findChild<QAction*>("actionQrFromClipboard");
    // Pictures without a usable key change nothing but the message.
    value->setText("keep me");
    // A plain white picture holds no QR code.
    QImage blank(200, 200, QImage::Format_RGB32);
    blank.fill(Qt::white);
    QGuiApplication::clipboard()->setImage(blank);
    fromClipboard->trigger();
    QCOMPARE(value->text(), QStringLiteral("keep me"));
    QCOMPARE(summary->text(), QStringLiteral("No QR code was found in the picture."));
    const QString hello = dir.filePath("hello.png");
    // A QR code holding plain text, not a key.
    QCOMPARE(QProcess::execute("qrencode", {"-o", hello, "hello"}), 0);
    QGuiApplication::clipboard()->setImage(QImage(hello));
    fromClipboard->trigger();
    QCOMPARE(value->text(), QStringLiteral("keep me"));
    QVERIFY(summary->text().startsWith("The QR code holds no one-time password key"));
    // A picture made by qrencode reads back to the same key.
    QGuiApplication::clipboard()->setImage(QImage(made));
    fromClipboard->trigger();
    QCOMPARE(value->text(), uri);
    QVERIFY(summary->text().startsWith("ACME Co · john"));

    // The code the program draws is read back by zbarimg.
    ModalDriver driver;
    const QString drawn = dir.filePath("drawn.png");
    // The QR dialog is modal, so the driver handles it when it opens: it saves the shown pixmap to
    // a file and presses Close.
    driver.expect("qrCodeDialog", [drawn](QWidget* dialog) {
        dialog->findChild<QLabel*>("labelQrCode")->pixmap(Qt::ReturnByValue).save(drawn);
        ModalDriver::pressStandard(dialog, QDialogButtonBox::Close);
    });
    child<QPushButton>(editor, "pushButtonShowQr")->click();
    QVERIFY(driver.allAnswered());
    QProcess zbar;
    // --raw prints only the decoded text and -q leaves out the summary; the test allows up to 30
    // seconds.
    zbar.start("zbarimg", {"--raw", "-q", drawn});
    QVERIFY(zbar.waitForFinished(30000));
    QString problem;
    const OtpKey shown =
        OtpKey::parse(QString::fromUtf8(zbar.readAllStandardOutput()).trimmed(), &problem);
    QVERIFY2(shown.isValid(), qPrintable(problem));
    // The secret is compared with the one parsed from the first URI, so any difference in how the
    // drawn URI is written does not matter.
    QCOMPARE(shown.secret(), OtpKey::parse(uri, &problem).secret());
    QCOMPARE(shown.issuer(), QStringLiteral("ACME Co"));
    QCOMPARE(shown.account(), QStringLiteral("john"));
}

void TestKVFieldEdit::enterFollowsTheValueKind_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("oneLine");
    // With no stored value, fieldOf returns an empty id, so the editor opens for a new field.
    QTest::newRow("new user name") << "USER" << QString() << true;
    QTest::newRow("new password") << "PASS" << QString() << true;
    QTest::newRow("new note") << "NOTE" << QString() << false;
    QTest::newRow("stored note") << "NOTE"
                                 << "line 1" << false;
    QTest::newRow("address stored over two lines") << "ADDR"
                                                   << "1 Main St\nSpringfield" << false;
}

void TestKVFieldEdit::enterFollowsTheValueKind()
{
    QFETCH(QString, code);
    QFETCH(QString, stored);
    QFETCH(bool, oneLine);
    if (!stored.isEmpty())
        QVERIFY(db()->saveField(code, stored, m_item, QString()));
    KVFieldEdit editor(m_item, fieldOf(m_item, code), nullptr);
    // Focus and key events need a real active window, so this test shows the editor and waits for
    // it to become active.
    editor.show();
    QVERIFY(QTest::qWaitForWindowActive(&editor));
    if (stored.isEmpty()) {
        // The type is picked with the keyboard; the value takes the focus.
        auto* combo = child<QComboBox>(editor, "comboBox");
        // A new field starts with the focus on the type combo box.
        QCOMPARE(QApplication::focusWidget(), combo);
        combo->setCurrentIndex(combo->findData(code));
    }
    QWidget* value = oneLine ? static_cast<QWidget*>(child<QLineEdit>(editor, "lineEditValue"))
                             : child<QPlainTextEdit>(editor, "plainTextEdit");
    // QTRY_COMPARE retries, because the focus may move only after the type change has been
    // processed.
    QTRY_COMPARE(QApplication::focusWidget(), value);
    QTest::keyClicks(value, QStringLiteral("xy"));
    QTest::keyClick(value, Qt::Key_Return);
    // One line: Enter is OK. Several lines: Enter breaks the line.
    QCOMPARE(editor.isVisible(), !oneLine);
    QCOMPARE(editor.result() == QDialog::Accepted, oneLine);
    if (oneLine)
        QCOMPARE(db()->getField(m_item, fieldOf(m_item, code)).value, stored + "xy");
    else
        QVERIFY(shownValue(editor).endsWith(QStringLiteral("xy\n")));
    // Closes the dialog that the rows with several lines leave open.
    editor.close();
}

KELVARON_TEST_MAIN(TestKVFieldEdit)
#include "tst_kvfieldedit.moc"
