/*
 * Data-driven Qt tests for the one-time-password generator and the key parser. Each *_data slot
 * builds a table, and the slot of the same name takes one row at a time with QFETCH, parses a key
 * with OtpKey::parse, and compares OneTimePassword output or the parsed fields with the expected
 * strings. The two helpers in the anonymous namespace serve most slots: base32Of turns ASCII seeds
 * into the Base32 secrets that otpauth URIs carry, and keyFrom parses text and logs any problem.
 * The oathtool rows come from a tab-separated file in the test data directory, so that slot needs
 * the file to exist and hold exactly twenty lines.
 */
#include "base32.h"
#include "onetimepassword.h"
#include "otpkey.h"
#include "testenvironment.h"

#include <QFile>
#include <QtTest>

// One-time passwords against the RFCs' own vectors, Steam's, and codes that
// oathtool computed (tests/data/make_otp_vectors.py); key URIs and secrets as
// people and other managers write them.
class TestOneTimePassword : public QObject
{
    Q_OBJECT

private slots:
    void rfc6238_data();
    void rfc6238();
    void rfc4226_data();
    void rfc4226();
    void steam_data();
    void steam();
    void oathtool_data();
    void oathtool();
    void keys_data();
    void keys();
    void uriRoundTrip_data();
    void uriRoundTrip();
    void countdownAndGrouping();
};

namespace {

// Encodes the raw bytes of ascii, so a seed written as plain text can go into the secret parameter
// of a URI.
QString base32Of(const char* ascii)
{
    return Base32::encode(QByteArray(ascii));
}

// Returns the parsed key even when parsing reports a problem. The problem is only printed with
// qWarning, which puts the parser's reason in the log just before the caller's own isValid check
// or comparison fails.
OtpKey keyFrom(const QString& text)
{
    QString problem;
    const OtpKey key = OtpKey::parse(text, &problem);
    if (!problem.isEmpty())
        qWarning() << problem;
    return key;
}

} // namespace

// Builds eighteen rows, three algorithms by six times, with codes[row] matched to times[row]. Each
// algorithm has its own seed length of 20, 32 or 64 bytes, and row names read like "SHA1 at 59".
void TestOneTimePassword::rfc6238_data()
{
    QTest::addColumn<QString>("algorithm");
    QTest::addColumn<QString>("seed");
    QTest::addColumn<qint64>("time");
    QTest::addColumn<QString>("code");
    const struct
    {
        const char* algorithm;
        const char* seed;
        const char* codes[6];
    } hashes[] = {{"SHA1",
                   "12345678901234567890",
                   {"94287082", "07081804", "14050471", "89005924", "69279037", "65353130"}},
                  {"SHA256",
                   "12345678901234567890123456789012",
                   {"46119246", "68084774", "67062674", "91819424", "90698825", "77737706"}},
                  {"SHA512",
                   "1234567890123456789012345678901234567890123456789012345678901234",
                   {"90693936", "25091201", "99943326", "93441116", "38618901", "47863826"}}};
    // The last time, 20000000000, is larger than 2^32 (4294967296), so this column is qint64 and
    // the code must handle time steps beyond 32-bit seconds.
    const qint64 times[] = {59, 1111111109, 1111111111, 1234567890, 2000000000, 20000000000};
    for (const auto& hash : hashes)
        for (int row = 0; row < 6; ++row)
            QTest::addRow("%s at %lld", hash.algorithm, times[row])
                << hash.algorithm << hash.seed << times[row] << hash.codes[row];
}

// The URI asks for eight digits to match the vectors and leaves the period at its default. atTime
// then gives the code for the fetched Unix time.
void TestOneTimePassword::rfc6238()
{
    QFETCH(QString, algorithm);
    QFETCH(QString, seed);
    QFETCH(qint64, time);
    QFETCH(QString, code);
    const OtpKey key =
        keyFrom(QStringLiteral("otpauth://totp/RFC:6238?secret=%1&algorithm=%2&digits=8")
                    .arg(base32Of(qPrintable(seed)), algorithm));
    QVERIFY(key.isValid());
    QCOMPARE(OneTimePassword::atTime(key, time), code);
}

// Ten rows for counters 0 to 9; codes is indexed directly by the counter.
void TestOneTimePassword::rfc4226_data()
{
    QTest::addColumn<quint64>("counter");
    QTest::addColumn<QString>("code");
    const char* codes[] = {"755224", "287082", "359152", "969429", "338314",
                           "254676", "287922", "162583", "399871", "520489"};
    for (quint64 counter = 0; counter < 10; ++counter)
        QTest::addRow("counter %llu", counter) << counter << codes[counter];
}

// The counter reaches the key only through the URI. Since every row calls current with time 0 yet
// expects a different code, current must take the code of a counter-based key from its stored
// counter.
void TestOneTimePassword::rfc4226()
{
    QFETCH(quint64, counter);
    QFETCH(QString, code);
    const OtpKey key = keyFrom(QStringLiteral("otpauth://hotp/RFC:4226?secret=%1&counter=%2")
                                   .arg(base32Of("12345678901234567890"))
                                   .arg(counter));
    QCOMPARE(key.kind(), OtpKey::Kind::Hotp);
    QCOMPARE(key.counter(), counter);
    QCOMPARE(OneTimePassword::current(key, 0), code);
    // Nine and ten digits take the whole 31-bit value.
    const OtpKey ten = keyFrom(QStringLiteral("otpauth://hotp/x?secret=%1&counter=0&digits=10")
                                   .arg(base32Of("12345678901234567890")));
    // The ten-digit code ends in the six-digit code for counter 0: 1284755224 mod 10^6 is 755224.
    // Both lengths are the same 31-bit value reduced to a different number of digits.
    QCOMPARE(OneTimePassword::atCounter(ten, 0), QStringLiteral("1284755224"));
}

void TestOneTimePassword::steam_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("time");
    QTest::addColumn<QString>("code");
    const QString secret = QStringLiteral("63BEDWCQZKTQWPESARIERL5DTTQFCJTK");
    for (const QString& text :
         {QStringLiteral("steam://") + secret,
          QStringLiteral("otpauth://totp/Steam:me?secret=%1&encoder=steam").arg(secret)}) {
        QTest::addRow("%s, first", qPrintable(text.left(8)))
            << text << qint64(1511200518) << "FR8RV";
        QTest::addRow("%s, second", qPrintable(text.left(8)))
            << text << qint64(1511200714) << "9P3VP";
    }
}

// grouped must leave these five-character codes unchanged rather than splitting them.
void TestOneTimePassword::steam()
{
    QFETCH(QString, text);
    QFETCH(qint64, time);
    QFETCH(QString, code);
    const OtpKey key = keyFrom(text);
    QVERIFY(key.isSteam());
    QCOMPARE(OneTimePassword::atTime(key, time), code);
    QCOMPARE(OneTimePassword::grouped(code), code);
}

// QVERIFY and QCOMPARE in a _data slot stop the test when the file cannot be opened or a line does
// not have exactly six columns. The columns are secret, algorithm, digits, period, time and code.
void TestOneTimePassword::oathtool_data()
{
    QTest::addColumn<QString>("secret");
    QTest::addColumn<QString>("algorithm");
    QTest::addColumn<QString>("digits");
    QTest::addColumn<QString>("period");
    QTest::addColumn<qint64>("time");
    QTest::addColumn<QString>("code");
    QFile file(QStringLiteral(KELVARON_TEST_DATA "/otp_vectors.tsv"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    int row = 0;
    while (!file.atEnd()) {
        // trimmed strips the line ending before the split; otherwise the code column would keep a
        // newline.
        const QStringList columns = QString::fromLatin1(file.readLine().trimmed()).split('\t');
        QCOMPARE(columns.size(), 6);
        QTest::addRow("case %d", ++row) << columns[0] << columns[1] << columns[2] << columns[3]
                                        << columns[4].toLongLong() << columns[5];
    }
    // A short or truncated file fails here instead of quietly running fewer cases.
    QCOMPARE(row, 20);
}

// The algorithm goes into the URI upper-cased whatever case the file uses. Digits and period go in
// as the file's text.
void TestOneTimePassword::oathtool()
{
    QFETCH(QString, secret);
    QFETCH(QString, algorithm);
    QFETCH(QString, digits);
    QFETCH(QString, period);
    QFETCH(qint64, time);
    QFETCH(QString, code);
    // The secret as a person might type it: lower case, in groups of four.
    QString typed;
    // Turns "ABCDEFGH" into "abcd efgh ", trailing space included, so the bare-secret parser must
    // ignore case and whitespace.
    for (int i = 0; i < secret.size(); i += 4)
        typed += secret.mid(i, 4).toLower() + QLatin1Char(' ');
    const OtpKey key =
        keyFrom(QStringLiteral("otpauth://totp/Bank:me?secret=%1&algorithm=%2&digits=%3&period=%4")
                    .arg(secret, algorithm.toUpper(), digits, period));
    QCOMPARE(OneTimePassword::atTime(key, time), code);
    // Only the secrets are compared. A bare secret takes the default algorithm, digits and period,
    // which may differ from this row's parameters.
    QCOMPARE(keyFrom(typed).secret(), key.secret());
}

// The description column means two things. For a valid row it is "algorithm/digits/period" as
// keys() formats it. For an invalid row it is the start of the expected problem message. All valid
// rows share one secret, which keys() checks against a single byte string.
void TestOneTimePassword::keys_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("issuer");
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("description"); // algorithm/digits/period, or the problem's start
    QTest::newRow("bare secret") << "JBSW Y3DP EHPK 3PXP" << true << ""
                                 << ""
                                 << "SHA1/6/30";
    QTest::newRow("bare secret, lower case, padded") << "jbswy3dpehpk3pxp====" << true << ""
                                                     << ""
                                                     << "SHA1/6/30";
    QTest::newRow("full URI") << "otpauth://totp/ACME%20Co:john@example.com?secret=JBFHX9CSUMMI2IFV"
                                 "&issuer=ACME%20Co&algorithm=SHA256&digits=8&period=60"
                              << true << "ACME Co"
                              << "john@example.com"
                              << "SHA256/8/60";
    QTest::newRow("label without issuer")
        << "otpauth://totp/alice?secret=JBFHX9CSUMMI2IFV" << true << ""
        << "alice"
        << "SHA1/6/30";
    // The label is percent-decoded before it is split, so the encoded %3A still separates issuer
    // from account, and the space after it is dropped.
    QTest::newRow("percent-encoded colon and non-ASCII label")
        << "otpauth://totp/%D0%91%D0%B0%D0%BD%D0%BA%3A%20%C3%A9l%C3%A8ve?secret=JBFHX9CSUMMI2IFV"
        << true << "Банк"
        << "élève"
        << "SHA1/6/30";
    // When the label's prefix and the issuer parameter disagree, the parameter wins.
    QTest::newRow("issuer parameter differs from the label's prefix: the parameter names it")
        << "otpauth://totp/Old%20Name:bob?secret=JBFHX9CSUMMI2IFV&issuer=New%20Name" << true
        << "New Name"
        << "bob"
        << "SHA1/6/30";
    // Both upper bounds, a period of 86400 and ten digits, are accepted; the rows below reject
    // 86401 and 11.
    QTest::newRow("day-long period, ten digits")
        << "otpauth://totp/x?secret=JBFHX9CSUMMI2IFV&period=86400&digits=10" << true << ""
        << "x"
        << "SHA1/10/86400";
    QTest::newRow("missing secret") << "otpauth://totp/ACME:john?issuer=ACME" << false << ""
                                    << ""
                                    << "There is no secret key";
    QTest::newRow("bad Base32") << "otpauth://totp/x?secret=JBSW1Y3DP" << false << ""
                                << ""
                                << "The secret key is not valid Base32";
    QTest::newRow("bad bare secret") << "hunter2!" << false << ""
                                     << ""
                                     << "The secret key is not valid Base32";
    // Nine characters leave a remainder of 1 when divided by 8, a length that no Base32 encoding
    // of whole bytes can produce.
    QTest::newRow("impossible Base32 length") << "JBSWY3DPE" << false << ""
                                              << ""
                                              << "The secret key is not valid Base32";
    QTest::newRow("empty") << "   " << false << ""
                           << ""
                           << "There is no secret key";
    QTest::newRow("unknown algorithm")
        << "otpauth://totp/x?secret=JBFHX9CSUMMI2IFV&algorithm=MD5" << false << ""
        << ""
        << "The algorithm MD5";
    QTest::newRow("digits 11") << "otpauth://totp/x?secret=JBFHX9CSUMMI2IFV&digits=11" << false
                               << ""
                               << ""
                               << "A code has 6 to 10 digits";
    QTest::newRow("digits 5 without Steam")
        << "otpauth://totp/x?secret=JBFHX9CSUMMI2IFV&digits=5" << false << ""
        << ""
        << "A code has 6 to 10 digits";
    QTest::newRow("period 0") << "otpauth://totp/x?secret=JBFHX9CSUMMI2IFV&period=0" << false << ""
                              << ""
                              << "A code lasts 1 to 86400 seconds";
    QTest::newRow("period past a day")
        << "otpauth://totp/x?secret=JBFHX9CSUMMI2IFV&period=86401" << false << ""
        << ""
        << "A code lasts 1 to 86400 seconds";
    QTest::newRow("hotp without counter")
        << "otpauth://hotp/x?secret=JBFHX9CSUMMI2IFV" << false << ""
        << ""
        << "A counter-based key needs its counter";
    QTest::newRow("another type") << "otpauth://motp/x?secret=JBFHX9CSUMMI2IFV" << false << ""
                                  << ""
                                  << "The key address is neither";
}

// A key must be valid exactly when no problem is reported. For invalid rows only the start of the
// message is checked, and QVERIFY2 prints the full message when it does not match.
void TestOneTimePassword::keys()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(QString, issuer);
    QFETCH(QString, account);
    QFETCH(QString, description);
    QString problem;
    const OtpKey key = OtpKey::parse(text, &problem);
    QCOMPARE(key.isValid(), valid);
    QCOMPARE(problem.isEmpty(), valid);
    if (!valid) {
        QVERIFY2(problem.startsWith(description), qPrintable(problem));
        return;
    }
    QCOMPARE(key.issuer(), issuer);
    QCOMPARE(key.account(), account);
    // Builds "SHA256/8/60"-style text from the parsed fields so the whole set is compared in one
    // step.
    QCOMPARE(
        QStringLiteral("%1/%2/%3").arg(key.algorithmName()).arg(key.digits()).arg(key.period()),
        description);
    QCOMPARE(key.secret(), QByteArray::fromHex("482e311b19f1873d4a09"));
}

void TestOneTimePassword::uriRoundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("totp with every parameter")
        << "otpauth://totp/ACME%20Co:john?secret=JBFHX9CSUMMI2IFV&issuer=ACME%20Co&algorithm=SHA512"
           "&digits=7&period=45";
    QTest::newRow("hotp") << "otpauth://hotp/Bank:me?secret=JBFHX9CSUMMI2IFV&counter=41";
    QTest::newRow("steam") << "steam://63BEDWCQZKTQWPESARIERL5DTTQFCJTK";
    QTest::newRow("bare secret") << "JBFHX9CSUMMI2IFV";
    QTest::newRow("non-ASCII names with a colon")
        << "otpauth://totp/%D0%91%D0%B0%D0%BD%D0%BA%3A%20%D0%B0:x%3Ay?secret=JBFHX9CSUMMI2IFV";
}

// Writes each key back with toUri and parses the result again. Codes are compared at three times,
// one past 32-bit seconds. current is used so counter-based keys are compared at their counter.
void TestOneTimePassword::uriRoundTrip()
{
    QFETCH(QString, text);
    const OtpKey key = keyFrom(text);
    QVERIFY(key.isValid());
    const OtpKey again = keyFrom(key.toUri(QStringLiteral("Item name")));
    QVERIFY(again.isValid());
    for (qint64 time : {qint64(59), qint64(1700000000), qint64(20000000000)})
        QCOMPARE(OneTimePassword::current(again, time), OneTimePassword::current(key, time));
    QCOMPARE(again.issuer(), key.issuer());
    // When the key has neither issuer nor account, the item name given to toUri becomes the
    // account; otherwise the account must survive unchanged.
    QCOMPARE(again.account(), key.issuer().isEmpty() && key.account().isEmpty()
                                  ? QStringLiteral("Item name")
                                  : key.account());
    QCOMPARE(again.isSteam(), key.isSteam());
    QCOMPARE(again.counter(), key.counter());
}

// With the default 30-second period, secondsLeft gives 30 at time 0, 1 at 29, and 30 again at 30,
// so it never reaches 0. grouped splits six digits 3+3, eight digits 4+4, and nine digits 3+3+3.
void TestOneTimePassword::countdownAndGrouping()
{
    const OtpKey key = keyFrom(QStringLiteral("JBFHX9CSUMMI2IFV"));
    QCOMPARE(OneTimePassword::secondsLeft(key, 0), 30);
    QCOMPARE(OneTimePassword::secondsLeft(key, 29), 1);
    QCOMPARE(OneTimePassword::secondsLeft(key, 30), 30);
    QCOMPARE(OneTimePassword::grouped(QStringLiteral("123456")), QStringLiteral("123 456"));
    QCOMPARE(OneTimePassword::grouped(QStringLiteral("12345678")), QStringLiteral("1234 5678"));
    QCOMPARE(OneTimePassword::grouped(QStringLiteral("123456789")), QStringLiteral("123 456 789"));
}

// The moc include that follows is needed because the Q_OBJECT class is declared in this .cpp file.
KELVARON_TEST_MAIN(TestOneTimePassword)
#include "tst_onetimepassword.moc"
