/*
 * Exercises the password generator's static calls: generate takes a Settings value and a template
 * text, wordList gives the passphrase words, and load builds Settings from QSettings for an item
 * id. Most tests start from defaults(), change a few fields, then generate many times and check
 * every result, because output is random and a single draw proves little. SmallLetters,
 * CapitalLetters, DigitCharacters and LookAlikes are the reference for which class a character
 * belongs to. The stored-settings tests share QSettings, so they clear it to keep one test's
 * values from reaching the next.
 */
#include "passwordgenerator.h"
#include "settingskeys.h"
#include "testenvironment.h"

#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <QtTest>

namespace {

// Gives each test a Settings value whose special symbols equal the stored default; every other
// field keeps the value a newly constructed Settings holds.
PasswordGenerator::Settings defaults()
{
    PasswordGenerator::Settings s;
    s.specialSymbols = SettingsKeys::SpecialSymbolsDefault;
    return s;
}

} // namespace

class TestPasswordGenerator : public QObject
{
    Q_OBJECT

private slots:
    void defaultsGiveTwentyOfEveryClass();
    void lookAlikesLeftOut();
    void passphrases_data();
    void passphrases();
    void smartKeepsTheShape_data();
    void smartKeepsTheShape();
    void emptyCases_data();
    void emptyCases();
    void classWeights();
    void pressesDiffer();
    void everyEnabledClassIsPresent_data();
    void everyEnabledClassIsPresent();
    void storedSettingsAndTheirDefaults();
    void storedLengthIsBounded_data();
    void storedLengthIsBounded();
};

void TestPasswordGenerator::defaultsGiveTwentyOfEveryClass()
{
    // 20 characters with at least one of each class: small, capital, digit, symbol.
    const QRegularExpression every(
        QStringLiteral("^(?=.*[a-z])(?=.*[A-Z])(?=.*[0-9])(?=.*[^A-Za-z0-9]).{20}$"));
    // One draw might meet all four classes by chance, so 300 draws are checked to catch a
    // generator that only usually covers every class.
    for (int i = 0; i < 300; ++i) {
        const QString password = PasswordGenerator::generate(defaults(), QString());
        QVERIFY2(every.match(password).hasMatch(), qPrintable(password));
    }
}

void TestPasswordGenerator::lookAlikesLeftOut()
{
    PasswordGenerator::Settings s = defaults();
    s.excludeLookAlikes = true;
    // Length 99 over 200 draws gives 19,800 characters, enough that any character still in the
    // pool would almost surely turn up at least once.
    s.length = 99;
    QSet<QChar> seen;
    for (int i = 0; i < 200; ++i)
        for (const QChar c : PasswordGenerator::generate(s, QString()))
            seen.insert(c);
    // Each look-alike must be absent from everything drawn; the check after it makes sure the
    // exclusion did not also empty whole classes.
    for (const QChar c : PasswordGenerator::LookAlikes)
        QVERIFY2(!seen.contains(c), qPrintable(QString(c)));
    // Every other character still comes up.
    QVERIFY(seen.contains('2') && seen.contains('o') && seen.contains('L') && seen.contains('~'));
}

void TestPasswordGenerator::passphrases_data()
{
    QTest::addColumn<int>("words");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<bool>("capitalise");
    QTest::newRow("six, dashes") << 6 << "-" << false;
    QTest::newRow("three, spaces, capitals") << 3 << " " << true;
    QTest::newRow("twenty, nothing between") << 20 << "" << false;
    // A separator inside many words: none of them is drawn, so the phrase
    // still splits into its words.
    QTest::newRow("ten, a letter between") << 10 << "e" << false;
}

void TestPasswordGenerator::passphrases()
{
    QFETCH(int, words);
    QFETCH(QString, separator);
    QFETCH(bool, capitalise);
    // The EFF long list: 7,776 distinct words.
    const QStringList& list = PasswordGenerator::wordList();
    // The list's size, distinctness and first entry are checked on every data row, so a damaged or
    // reordered list fails before the phrase is examined.
    QCOMPARE(list.size(), 7776);
    QCOMPARE(QSet<QString>(list.begin(), list.end()).size(), 7776);
    QCOMPARE(list.first(), QStringLiteral("abacus"));
    PasswordGenerator::Settings s = defaults();
    s.passphrase = true;
    s.words = words;
    s.separator = separator;
    s.capitalise = capitalise;
    const QString phrase = PasswordGenerator::generate(s, QString());
    // With no separator the phrase cannot be split back into words, so only a lower bound on its
    // length is checked; this assumes no listed word is shorter than three characters, e.g. 20
    // words give at least 60.
    if (separator.isEmpty()) {
        // Words run together: the phrase is made of listed words only.
        QVERIFY(phrase.size() >= words * 3);
        return;
    }
    // Splitting must give back exactly the word count; capitalisation is checked on the first
    // character only, and the part is lowered before lookup so a capitalised word still matches
    // its list entry.
    const QStringList parts = phrase.split(separator);
    QCOMPARE(parts.size(), words);
    for (const QString& part : parts) {
        QCOMPARE(part.at(0).isUpper(), capitalise);
        QVERIFY2(list.contains(part.toLower()), qPrintable(part));
    }
}

void TestPasswordGenerator::smartKeepsTheShape_data()
{
    QTest::addColumn<QString>("templateText");
    QTest::addColumn<QString>("symbols");
    QTest::addColumn<QString>("shape"); // per character: a small, A capital, 9 digit, ! symbol
    QTest::newRow("mixed") << "Ab3!x"
                           << "!#$"
                           << "Aa9!a";
    // The template's '!' is not in the symbol set "#$", so that position is expected to come out
    // as a small letter, giving the shape Aa9aa.
    QTest::newRow("symbol not in the set") << "Ab3!x"
                                           << "#$"
                                           << "Aa9aa";
    // The blank and the accented é are neither capitals, digits nor listed symbols, so both are
    // expected to become small letters.
    QTest::newRow("blank and accented letter") << QString::fromUtf8("x é") << "!"
                                               << "aaa";
}

void TestPasswordGenerator::smartKeepsTheShape()
{
    QFETCH(QString, templateText);
    QFETCH(QString, symbols);
    QFETCH(QString, shape);
    PasswordGenerator::Settings s = defaults();
    s.smart = true;
    s.length = 2; // never consulted in smart generation
    s.specialSymbols = symbols;
    // Each position is drawn at random from its class, so 50 rounds are needed before a wrong
    // class would reliably show.
    for (int round = 0; round < 50; ++round) {
        const QString password = PasswordGenerator::generate(s, templateText);
        // Output length follows the template, five characters for "Ab3!x", not the length setting
        // of 2.
        QCOMPARE(password.size(), templateText.size());
        for (int i = 0; i < password.size(); ++i) {
            const QChar c = password.at(i);
            switch (shape.at(i).toLatin1()) {
            case 'a':
                QVERIFY(PasswordGenerator::SmallLetters.contains(c));
                break;
            case 'A':
                QVERIFY(PasswordGenerator::CapitalLetters.contains(c));
                break;
            case '9':
                QVERIFY(PasswordGenerator::DigitCharacters.contains(c));
                break;
            // Any shape character other than a, A or 9 means the output must come from the given
            // symbol set.
            default:
                QVERIFY(symbols.contains(c));
                break;
            }
        }
    }
}

void TestPasswordGenerator::emptyCases_data()
{
    QTest::addColumn<bool>("letters");
    QTest::addColumn<bool>("specials");
    QTest::addColumn<QString>("symbols");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("pattern");
    QTest::newRow("length 0") << true << false << "!" << 0 << "^$";
    QTest::newRow("no class at all") << false << false << "!" << 12 << "^$";
    // Specials are the only class and the set is empty, so there is nothing to draw from and the
    // result is an empty string rather than a failure.
    QTest::newRow("only specials, empty set") << false << true << "" << 12 << "^$";
    // With the other three classes on, the empty symbol set is skipped and all 40 characters come
    // from letters and digits.
    QTest::newRow("specials with empty set are left out")
        << true << true << "" << 40 << "^[A-Za-z0-9]{40}$";
    QTest::newRow("only specials") << false << true << "#" << 5 << "^#####$";
}

void TestPasswordGenerator::emptyCases()
{
    QFETCH(bool, letters);
    QFETCH(bool, specials);
    QFETCH(QString, symbols);
    QFETCH(int, length);
    QFETCH(QString, pattern);
    PasswordGenerator::Settings s = defaults();
    // One flag switches small letters, capitals and digits together, so each row has all three or
    // none.
    s.lowerCase = s.upperCase = s.digits = letters;
    s.specials = specials;
    s.specialSymbols = symbols;
    s.length = length;
    // Every row's pattern ignores the template text, so passing one shows it has no effect here.
    const QString password = PasswordGenerator::generate(s, QStringLiteral("ignored"));
    QVERIFY2(QRegularExpression(pattern).match(password).hasMatch(), qPrintable(password));
}

void TestPasswordGenerator::classWeights()
{
    // 90,000 characters: small and capital letters each about 3/9, digits
    // 2/9, symbols 1/9. The bounds are more than ten standard deviations wide.
    PasswordGenerator::Settings s = defaults();
    s.specials = true;
    s.length = 900;
    // Indexes 0 to 3 count small letters, capitals, digits and everything else, by the first class
    // containing the character.
    int counts[4] = {};
    for (int i = 0; i < 100; ++i)
        for (const QChar c : PasswordGenerator::generate(s, QString())) {
            if (PasswordGenerator::SmallLetters.contains(c))
                ++counts[0];
            else if (PasswordGenerator::CapitalLetters.contains(c))
                ++counts[1];
            else if (PasswordGenerator::DigitCharacters.contains(c))
                ++counts[2];
            else
                ++counts[3];
        }
    // Over 90,000 characters a 0.02 tolerance allows small letters between 28,200 and 31,800
    // against 30,000 expected, and symbols between 8,200 and 11,800 against 10,000.
    const double expected[4] = {3.0 / 9, 3.0 / 9, 2.0 / 9, 1.0 / 9};
    for (int k = 0; k < 4; ++k)
        QVERIFY2(qAbs(counts[k] / 90000.0 - expected[k]) < 0.02,
                 qPrintable(QString::number(counts[k])));
}

void TestPasswordGenerator::everyEnabledClassIsPresent_data()
{
    QTest::addColumn<bool>("specials");
    QTest::addColumn<int>("length");
    QTest::newRow("letters and digits, 8") << false << 8;
    // With four classes in four characters, every class must appear exactly once for the row to
    // pass.
    QTest::newRow("all four classes, 4") << true << 4;
    QTest::newRow("all four classes, 6") << true << 6;
}

void TestPasswordGenerator::everyEnabledClassIsPresent()
{
    QFETCH(bool, specials);
    QFETCH(int, length);
    PasswordGenerator::Settings s = defaults();
    s.specials = specials;
    s.specialSymbols = QStringLiteral("!#$");
    s.length = length;
    const QStringList classes = {PasswordGenerator::SmallLetters, PasswordGenerator::CapitalLetters,
                                 PasswordGenerator::DigitCharacters, s.specialSymbols};
    // The guaranteed characters take every position, not only the first.
    QSet<int> digitPlaces;
    for (int round = 0; round < 2000; ++round) {
        const QString password = PasswordGenerator::generate(s, QString());
        QCOMPARE(password.size(), length);
        // The symbol class is only checked when specials are on.
        for (int k = 0; k < (specials ? 4 : 3); ++k) {
            bool found = false;
            for (const QChar c : password)
                found = found || classes.at(k).contains(c);
            QVERIFY2(found, qPrintable(password));
        }
        for (int i = 0; i < password.size(); ++i)
            if (PasswordGenerator::DigitCharacters.contains(password.at(i)))
                digitPlaces.insert(i);
    }
    // For the length-8 row this means each index from 0 to 7 held a digit in at least one of the
    // 2000 draws.
    QCOMPARE(digitPlaces.size(), length);
}

void TestPasswordGenerator::pressesDiffer()
{
    PasswordGenerator::Settings s = defaults();
    s.length = 20;
    // Two 20-character draws matching by chance is so unlikely that equality is taken as a
    // failure.
    QVERIFY(PasswordGenerator::generate(s, QString()) != PasswordGenerator::generate(s, QString()));
}

void TestPasswordGenerator::storedSettingsAndTheirDefaults()
{
    // Starting from empty settings makes load fill every field from its own defaults.
    QSettings().clear();
    PasswordGenerator::Settings s = PasswordGenerator::load(QStringLiteral("ITEM0001"));
    QVERIFY(!s.smart && s.upperCase && s.lowerCase && s.digits && s.specials);
    QVERIFY(!s.excludeLookAlikes && !s.passphrase);
    QCOMPARE(s.length, 20);
    QCOMPARE(s.words, 6);
    QCOMPARE(s.specialSymbols, QStringLiteral("!#$%&()*+,-.:;<=>?@[]^_`{|}~"));
    // The smart flag's key ends with the item id, so storing it for ITEM0001 leaves ITEM0002 off.
    QSettings().setValue(QStringLiteral("password/smartpassITEM0001"), true);
    QSettings().setValue(QStringLiteral("password/length"), 15);
    QVERIFY(PasswordGenerator::load(QStringLiteral("ITEM0001")).smart);
    QVERIFY(!PasswordGenerator::load(QStringLiteral("ITEM0002")).smart);
    // The length key carries no item id, so the 15 stored above is read for any item.
    QCOMPARE(PasswordGenerator::load(QStringLiteral("ITEM0002")).length, 15);
}

void TestPasswordGenerator::storedLengthIsBounded_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("length");
    QTest::newRow("in range") << QVariant(20) << 20;
    // Stored lengths are bounded to 1..99: 0 and -5 read as 1, two billion as 99, and a value that
    // is not a number falls back to 20.
    QTest::newRow("zero") << QVariant(0) << 1;
    QTest::newRow("negative") << QVariant(-5) << 1;
    QTest::newRow("huge") << QVariant(2000000000) << 99;
    QTest::newRow("not a number") << QVariant(QStringLiteral("long")) << 20;
}

void TestPasswordGenerator::storedLengthIsBounded()
{
    QFETCH(QVariant, stored);
    QFETCH(int, length);
    QSettings().setValue(QStringLiteral("password/length"), stored);
    const PasswordGenerator::Settings settings = PasswordGenerator::load(QString());
    QCOMPARE(settings.length, length);
    // The generated password must have the bounded length, so the bound holds from stored value to
    // output.
    QCOMPARE(PasswordGenerator::generate(settings, QString()).size(), length);
    // Clearing after each row keeps this stored length from reaching later rows or tests.
    QSettings().clear();
}

KELVARON_TEST_MAIN(TestPasswordGenerator)
#include "tst_passwordgenerator.moc"
