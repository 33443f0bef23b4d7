/*
 * Checks the password strength estimate and each place it is shown. PasswordStrength::estimate
 * gives a score, -1 for an empty password and 0 to 4 in the other rows, plus a base-ten logarithm
 * of guesses; StrengthMeter must report the same score and a text built from both. The field
 * editor shows a meter only while the field type is a password, and both master-password dialogs
 * carry a meter that follows their new-password field without overlapping other widgets.
 */
#include "kvchangepassword.h"
#include "kvfieldedit.h"
#include "kvfirststart.h"
#include "passwordstrength.h"
#include "strengthmeter.h"
#include "testenvironment.h"
#include "walletdatabase.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

class TestPasswordStrength : public QObject
{
    Q_OBJECT

private slots:
    void estimates_data();
    void estimates();
    void fieldEditorShowsIt();
    void masterPasswordDialogsAdvise_data();
    void masterPasswordDialogsAdvise();
};

void TestPasswordStrength::estimates_data()
{
    // Patterns count, not only length: a dictionary word, a keyboard walk, a
    // repeat or a name with a year are weak however they look. Characters
    // guessed only by brute force count ten guesses each, and a Russian
    // password is rated by its Latin spelling and keys too.
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("score");
    QTest::addColumn<int>("log10Guesses");
    QTest::newRow("empty") << "" << -1 << 0;
    QTest::newRow("a dictionary word") << "password" << 0 << 0;
    QTest::newRow("a keyboard walk") << "qwerty" << 0 << 1;
    QTest::newRow("one letter repeated") << "aaaaaaaaaaaa" << 0 << 2;
    QTest::newRow("a name and a year") << "jane1985" << 1 << 4;
    QTest::newRow("words with substitutions") << "Tr0ub4dor&3" << 4 << 12;
    QTest::newRow("four words") << "correct horse battery staple" << 4 << 19;
    QTest::newRow("sixteen random characters") << "Xq7#pL9$vR2!mK4&" << 4 << 17;
    QTest::newRow("six random characters") << "xk7#pq" << 2 << 6;
    QTest::newRow("Russian word") << QString::fromUtf8("пароль") << 1 << 4;
    QTest::newRow("Russian word and a year") << QString::fromUtf8("Пароль-2024") << 3 << 8;
    QTest::newRow("English word and a year") << "Password-2024" << 1 << 4;
    QTest::newRow("Russian keyboard walk") << QString::fromUtf8("йцукен") << 0 << 1;
}

void TestPasswordStrength::estimates()
{
    QFETCH(QString, password);
    QFETCH(int, score);
    QFETCH(int, log10Guesses);
    // Both numbers are compared exactly, so any change in how the estimate is reached shows up
    // here.
    const PasswordStrength::Estimate estimate = PasswordStrength::estimate(password);
    QCOMPARE(estimate.score, score);
    QCOMPARE(estimate.log10Guesses, log10Guesses);
    // A meter without a parent is enough; setPassword alone must bring its score in line with the
    // estimate.
    StrengthMeter meter(nullptr);
    meter.setPassword(password);
    QCOMPARE(meter.score(), score);
    // The verdict in words, then the estimate.
    const QStringList verdicts = {"Very weak", "Weak", "Fair", "Strong", "Very strong"};
    // For the name-and-year row this expects "Weak · about 10^4 guesses"; an empty password
    // expects an empty text, since its score of -1 has no verdict.
    QCOMPARE(meter.guessesText(),
             password.isEmpty() ? QString()
                                : QStringLiteral("%1 · about 10^%2 guesses")
                                      .arg(verdicts.value(score))
                                      .arg(log10Guesses));
}

void TestPasswordStrength::fieldEditorShowsIt()
{
    // A fresh wallet with one item gives the editor a real item id to open.
    freshWallet(QStringLiteral("pw"));
    const QString item =
        WalletDatabase::instance()->addItem({}, RootItemId, "Site", "key", false).itemId;
    KVFieldEdit editor(item, QString(), nullptr);
    auto* types = editor.findChild<QComboBox*>("comboBox");
    auto* meter = editor.findChild<StrengthMeter*>("strengthMeter");
    QVERIFY(meter->isHidden());
    // The meter appears only once the type combo is on the entry whose data is PASS.
    types->setCurrentIndex(types->findData(QStringLiteral("PASS")));
    QVERIFY(!meter->isHidden());
    auto* value = editor.findChild<QLineEdit*>("lineEditValue");
    // It follows what is typed, and what the generator puts there.
    value->setText(QStringLiteral("password"));
    QCOMPARE(meter->score(), 0);
    // Pressing the generator replaces the value, and the meter must score the new text; a
    // generated password is expected to rate at least 2.
    editor.findChild<QPushButton*>("pushButtonGenerate")->click();
    QCOMPARE(meter->score(), PasswordStrength::estimate(value->text()).score);
    QVERIFY(meter->score() >= 2);
    // Between the value and the generator's buttons, overlapping neither.
    QVERIFY(meter->y() >= value->geometry().bottom());
    QVERIFY(editor.findChild<QPushButton*>("pushButtonGenerate")->y() >=
            meter->geometry().bottom());
    // Only a password has a strength.
    types->setCurrentIndex(types->findData(QStringLiteral("USER")));
    QVERIFY(meter->isHidden());
}

void TestPasswordStrength::masterPasswordDialogsAdvise_data()
{
    QTest::addColumn<bool>("firstStart");
    QTest::newRow("first start") << true;
    QTest::newRow("change of password") << false;
}

void TestPasswordStrength::masterPasswordDialogsAdvise()
{
    QFETCH(bool, firstStart);
    // Both dialogs are held as QDialog so one body checks them; only the name of the new-password
    // field differs.
    std::unique_ptr<QDialog> dialog;
    if (firstStart)
        dialog = std::make_unique<KVFirstStart>(nullptr);
    else
        dialog = std::make_unique<KVChangePassword>(nullptr);
    auto* field = dialog->findChild<QLineEdit*>(firstStart ? "linePassword" : "lineEditNewPass");
    auto* meter = dialog->findChild<StrengthMeter*>("strengthMeter");
    QVERIFY(meter);
    QVERIFY(meter->y() >= field->geometry().bottom());
    // Every widget below the new password moved down: nothing overlaps it.
    for (QWidget* sibling : dialog->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (sibling != meter && sibling->isVisibleTo(dialog.get()) && sibling->y() > field->y())
            QVERIFY2(!sibling->geometry().intersects(meter->geometry()),
                     qPrintable(sibling->objectName()));
    // The two texts score 2 and 4, so the meter in each dialog must update on every setText.
    field->setText(QStringLiteral("kelvaron"));
    QCOMPARE(meter->score(), 2);
    field->setText(QStringLiteral("correct horse battery staple"));
    QCOMPARE(meter->score(), 4);
}

KELVARON_TEST_MAIN(TestPasswordStrength)
#include "tst_passwordstrength.moc"
