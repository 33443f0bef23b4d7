/*
 * Tests the wallet-health analysis and the offline breach list against one wallet built in
 * initTestCase, where each named item is meant to give one kind of finding or none. The items'
 * change times are rewritten relative to the fixed Today, and the master password's use is
 * recorded first. Each test calls analyse, which reads the whole wallet through a fresh
 * HealthInput and runs HealthAnalysis with Today, the master-password fields, exclusions and an
 * optional BreachList. The breach-list tests write sorted "HASH:count" files into the temporary
 * folder and check lookups, refused files and a file cut short after it was opened.
 */
#include "breachlist.h"
#include "formatfieldvalue.h"
#include "healthanalysis.h"
#include "healthinput.h"
#include "masterpassworduse.h"
#include "testenvironment.h"
#include "ziptestfiles.h"
#include "walletdatabase.h"

#include <algorithm>
#include <QRandomGenerator>
#include <QtTest>

namespace {

// Serves both as the wallet's master password and as the "Master" item's PASS value, so that item
// is reported as using the master password.
const QString Master = QStringLiteral("Correct-Battery-Staple-9!");
// The day every report of this test is made for, never the real date.
const QDate Today(2031, 6, 15);
// One month before Today, so fields stamped with it are not reported as old.
const QString Recent = QStringLiteral("2031-05-15 10:00:00");
// More than a year before Today; only the "Old" item's fields get this time, which makes it the
// only "old" finding.
const QString YearsAgo = QStringLiteral("2030-05-01 10:00:00");
// Strong is the password of the clean item and is absent from every breach list written here;
// Shared is stored in two items to make a reused pair.
const QString Strong = QStringLiteral("k7#Vq9!mZp2$Lr8w");
const QString Shared = QStringLiteral("Tr0ub4dor&3-Horse-Staple");
// Gives a finding only when a breach list holding its hash is passed to analyse.
const QString Breached = QStringLiteral("Qx8!breached-but-long-Zr4");

WalletDatabase* db()
{
    return WalletDatabase::instance();
}

// Maps a Kind to a name by its integer value, so this array's order must follow the order of
// HealthFinding::Kind's enumerators.
QString kindName(HealthFinding::Kind kind)
{
    static const char* const names[] = {"unreadable", "breached", "master", "expired",  "weak",
                                        "reused",     "expiring", "empty",  "previous", "old"};
    return QString::fromLatin1(names[int(kind)]);
}

void readWallet(HealthInput* input)
{
    // Calls readStep with 3 until it returns true; the loop body is empty because each call
    // advances the input itself.
    while (!input->readStep(db(), 3)) {
    }
}

// Lines "HASH:count" for the list files: the hashes of passwords (counts
// 100 + their place) among filler random hashes, sorted.
QList<QByteArray> listLines(const QStringList& passwords, int filler)
{
    QList<QByteArray> lines;
    // A fixed seed makes the filler hashes, and so the list files, the same on every run.
    QRandomGenerator random(42);
    for (int i = 0; i < filler; ++i) {
        // Each filler hash is 20 random bytes written as 40 upper-case hex digits, with a count
        // from 1 to 4999.
        QByteArray bytes(20, '\0');
        for (char& byte : bytes)
            byte = char(random.bounded(256));
        lines.append(bytes.toHex().toUpper() + ':' + QByteArray::number(random.bounded(1, 5000)));
    }
    for (int i = 0; i < passwords.size(); ++i)
        lines.append(BreachList::sha1Hex(passwords[i]) + ':' + QByteArray::number(100 + i));
    // Every line starts with a 40-character hash, so sorting the lines as bytes sorts them by
    // hash, as the list expects.
    std::sort(lines.begin(), lines.end());
    return lines;
}

QByteArray joined(const QList<QByteArray>& lines, const QByteArray& end)
{
    QByteArray bytes;
    // The terminator follows every line, the last one too.
    for (const QByteArray& line : lines)
        bytes += line + end;
    return bytes;
}

QString writeList(const QString& name, const QList<QByteArray>& lines, const QByteArray& end)
{
    // Returns the path writeFile gives back, which the callers pass to BreachList::open.
    return writeFile(QDir::temp().filePath(name), joined(lines, end));
}

} // namespace

// The wallet-health analysis over a small wallet that holds each kind of
// finding once, and the offline breached-password list.
class TestHealth : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void findings_data();
    void findings();
    void worstFirstAndExclusions();
    void expiryBoundaries_data();
    void expiryBoundaries();
    void unreadableFieldMakesPartialReport();
    void breachLookups_data();
    void breachLookups();
    void refusedLists_data();
    void refusedLists();
    void truncatedListMakesPartialReport();
    void breachedFindingCountsBreaches();

private:
    // Adds an item under the root with the given fields and remembers its id under its name; a
    // later item of the same name replaces the earlier entry.
    QString addItem(const QString& name, const QList<QPair<QString, QString>>& fields);
    // Analyses the wallet as it stands at call time, so items a test has just added or damaged are
    // included.
    HealthReport analyse(const QSet<QString>& excluded = {}, const BreachList* list = nullptr);

    QHash<QString, QString> m_ids; // item name -> id
};

QString TestHealth::addItem(const QString& name, const QList<QPair<QString, QString>>& fields)
{
    const QString id = db()->addItemWithFields(RootItemId, name, "key", false, fields);
    m_ids.insert(name, id);
    return id;
}

void TestHealth::initTestCase()
{
    freshWallet(Master);
    addItem("Clean", {{"USER", "ann"}, {"PASS", Strong}, {"EXPD", storedDate(Today.addDays(60))}});
    addItem("Weak", {{"PASS", "password1"}});
    addItem("Shared one", {{"PASS", Shared}});
    addItem("Shared two", {{"PASS", Shared}});
    addItem("Master", {{"PASS", Master}});
    addItem("Old", {{"PASS", "Unique-but-old-7#Kw2"}});
    addItem("Expired card", {{"CARD", "4111"}, {"EXPD", storedDate(Today.addDays(-1))}});
    addItem("Empty", {{"USER", "bob"}, {"PASS", ""}});
    addItem("Kept previous", {{"PASS", "Same-as-before-5%Tq"}, {"OLDP", "Same-as-before-5%Tq"}});
    addItem("Breached", {{"PASS", Breached}});
    // Ten distinct names mean ten items were added, none replacing another in m_ids.
    QCOMPARE(m_ids.size(), 10);
    for (const QString& id : m_ids)
        QVERIFY(!id.isEmpty());
    // The times a real wallet would carry, relative to the report's day.
    runOnWalletFile(QStringLiteral("UPDATE kelvaron_fields SET change_timestamp='%1'").arg(Recent));
    // Must follow the update of all fields; in the other order the "Old" item would be stamped
    // Recent as well.
    runOnWalletFile(
        QStringLiteral("UPDATE kelvaron_fields SET change_timestamp='%1' WHERE item_id='%2'")
            .arg(YearsAgo, m_ids.value("Old")));
    // Without this record matchingFields finds nothing and the "Master" item would not be
    // reported.
    MasterPasswordUse::record(db(), Master);
}

HealthReport TestHealth::analyse(const QSet<QString>& excluded, const BreachList* list)
{
    HealthInput input;
    readWallet(&input);
    HealthOptions options;
    options.today = Today;
    // The fields found to hold the master password are taken from the same input the analysis
    // reads.
    options.masterFields = MasterPasswordUse::matchingFields(input);
    options.excluded = excluded;
    options.breaches = list;
    return HealthAnalysis::analyse(input, options);
}

void TestHealth::findings_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QStringList>("kinds");
    QTest::newRow("clean") << "Clean" << QStringList();
    QTest::newRow("weak") << "Weak" << QStringList{"weak"};
    QTest::newRow("reused") << "Shared one" << QStringList{"reused"};
    QTest::newRow("reused twin") << "Shared two" << QStringList{"reused"};
    QTest::newRow("master password") << "Master" << QStringList{"master"};
    QTest::newRow("old") << "Old" << QStringList{"old"};
    QTest::newRow("expired") << "Expired card" << QStringList{"expired"};
    QTest::newRow("empty") << "Empty" << QStringList{"empty"};
    QTest::newRow("previous equal") << "Kept previous" << QStringList{"previous"};
    // With no breach list passed, a breached password gives no finding at all.
    QTest::newRow("no list: not breached") << "Breached" << QStringList();
}

void TestHealth::findings()
{
    QFETCH(QString, item);
    QFETCH(QStringList, kinds);
    const HealthReport report = analyse();
    // All of the wallet could be read, so the report is complete.
    QVERIFY(!report.partial);
    QStringList found;
    for (const HealthFinding& finding : report.findings)
        if (finding.itemId == m_ids.value(item))
            found.append(kindName(finding.kind));
    QCOMPARE(found, kinds);
    // The samples of a new wallet hold no password and no date: nothing
    // is found outside the test's items.
    for (const HealthFinding& finding : report.findings)
        QVERIFY(m_ids.values().contains(finding.itemId));
}

void TestHealth::worstFirstAndExclusions()
{
    const HealthReport all = analyse();
    QStringList order;
    for (const HealthFinding& finding : all.findings)
        order.append(kindName(finding.kind));
    // Findings come worst first; the reused pair gives one finding per item.
    QCOMPARE(order, (QStringList{"master", "expired", "weak", "reused", "reused", "empty",
                                 "previous", "old"}));
    const HealthFinding reused = all.findings.at(3);
    // The first reused finding counts both items that share the password.
    QCOMPARE(reused.count, 2);

    // Excluding two items keeps their findings but moves them to the end, in the order they had
    // before.
    const HealthReport excluded = analyse({m_ids.value("Weak"), m_ids.value("Master")});
    QCOMPARE(excluded.findings.size(), all.findings.size());
    QCOMPARE(excluded.findings.constFirst().kind, HealthFinding::Kind::Expired);
    const HealthFinding last = excluded.findings.constLast();
    const HealthFinding beforeLast = excluded.findings.at(excluded.findings.size() - 2);
    QVERIFY(last.excluded && beforeLast.excluded);
    QCOMPARE(beforeLast.kind, HealthFinding::Kind::MasterPassword);
    QCOMPARE(last.kind, HealthFinding::Kind::Weak);
    // The third finding from the end is not excluded, so only the two excluded items' findings
    // were moved.
    QVERIFY(!excluded.findings.at(excluded.findings.size() - 3).excluded);
}

void TestHealth::expiryBoundaries_data()
{
    QTest::addColumn<int>("days");
    QTest::addColumn<QString>("kind");
    QTest::newRow("yesterday") << -1 << "expired";
    QTest::newRow("today") << 0 << "expiring";
    // Days 0 through 30 ahead count as expiring and day 31 gives nothing; any past date is
    // expired.
    QTest::newRow("in 30 days") << 30 << "expiring";
    QTest::newRow("in 31 days") << 31 << "";
    QTest::newRow("years ago") << -800 << "expired";
}

void TestHealth::expiryBoundaries()
{
    QFETCH(int, days);
    QFETCH(QString, kind);
    // A date label of the user's named as an expiry counts as one too.
    const QString label = db()->addCustomLabel("Valid until", "labelcalendar", "date");
    QVERIFY(!label.isEmpty());
    const QString id =
        addItem("Passport", {{"NAME", "Ann"}, {label, storedDate(Today.addDays(days))}});
    const HealthReport report = analyse();
    QStringList found;
    for (const HealthFinding& finding : report.findings)
        if (finding.itemId == id) {
            found.append(kindName(finding.kind));
            QCOMPARE(finding.date, Today.addDays(days));
        }
    QCOMPARE(found, kind.isEmpty() ? QStringList() : QStringList{kind});
    // Deletes the item so the next row and the later tests do not see it.
    QVERIFY(db()->deleteItemWithFields(id));
}

void TestHealth::unreadableFieldMakesPartialReport()
{
    const QString id = addItem("Damaged", {{"PASS", "x"}});
    runOnWalletFile(
        QStringLiteral("UPDATE kelvaron_fields SET value=X'00112233' WHERE item_id='%1'").arg(id));
    const HealthReport report = analyse();
    QVERIFY(report.partial);
    // The unreadable finding comes before every other one, and the report is marked partial.
    QCOMPARE(report.findings.constFirst().kind, HealthFinding::Kind::Unreadable);
    QCOMPARE(report.findings.constFirst().itemId, id);
    // The rest of the wallet is still reported.
    QVERIFY(report.findings.size() > 1);
    QVERIFY(db()->deleteItemWithFields(id));
}

void TestHealth::breachLookups_data()
{
    QTest::addColumn<QByteArray>("end");
    QTest::newRow("CR LF") << QByteArray("\r\n");
    QTest::newRow("LF") << QByteArray("\n");
}

void TestHealth::breachLookups()
{
    QFETCH(QByteArray, end);
    // The non-ASCII password checks that passwords are hashed from their UTF-8 bytes.
    const QStringList passwords = {"password1", Breached, QString::fromUtf8("пароль")};
    const QList<QByteArray> lines = listLines(passwords, 4000);
    BreachList list;
    QVERIFY2(list.open(writeList("list.txt", lines, end)), qPrintable(list.problem()));
    for (int i = 0; i < passwords.size(); ++i) {
        const BreachList::Count count = list.count(passwords[i]);
        QVERIFY(count.ok);
        QCOMPARE(count.breaches, 100 + i);
    }
    // Every line is found, the first and the last among them.
    for (const QByteArray& line : lines) {
        // The first 40 characters are the hash; mid(41) skips the colon and leaves the count.
        const BreachList::Count count = list.countHash(line.left(40));
        QVERIFY2(count.ok && count.breaches == line.mid(41).toLongLong(), line.constData());
    }
    // An empty password and "0" are looked up like any other and found absent.
    for (const QString& absent : {Strong, Shared, QString("0"), QString()}) {
        const BreachList::Count count = list.count(absent);
        QVERIFY(count.ok);
        QCOMPARE(count.breaches, 0);
    }
    // Hashes before the first line and after the last one.
    for (const QByteArray& hash : {QByteArray(40, '0'), QByteArray(40, 'F')}) {
        QVERIFY(list.countHash(hash).ok);
        QCOMPARE(list.countHash(hash).breaches, 0);
    }
}

void TestHealth::refusedLists_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("problem");
    QList<QByteArray> lines = listLines({"password1"}, 3000);
    QTest::newRow("empty") << QByteArray() << "empty";
    QTest::newRow("text") << QByteArray("Dear user,\r\nthis is not a list.\r\n") << "not a list";
    // A 32-hex-digit hash with a count is refused with a problem naming NTLM.
    QTest::newRow("NTLM") << QByteArray("8846F7EAEE8FB117AD06BDD830B7586C:5\r\n") << "NTLM";
    std::reverse(lines.begin(), lines.end());
    // The same lines in descending order are refused as not sorted.
    QTest::newRow("reversed") << joined(lines, "\r\n") << "not sorted";
    QTest::newRow("hash without count")
        << QByteArray("0000000A0B0C0D0E0F000000000000000000000A\r\n") << "not a list";
}

void TestHealth::refusedLists()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, problem);
    const QString path = writeFile(QDir::temp().filePath("refused.txt"), content);
    BreachList list;
    QVERIFY(!list.open(path));
    QVERIFY2(list.problem().contains(problem), qPrintable(list.problem()));
    QVERIFY(!list.count("password1").ok);
    // A file that does not exist is refused as well.
    QVERIFY(!BreachList().open(QDir::temp().filePath("no such list.txt")));
}

void TestHealth::truncatedListMakesPartialReport()
{
    // The list is cut short after it was opened, as a download still being
    // written or a full disk would leave it.
    const QString path = writeList("cut.txt", listLines({Breached}, 6000), "\r\n");
    BreachList list;
    QVERIFY(list.open(path));
    // Cutting the file to 4096 bytes leaves only the first lines of over 6000, so lookups past
    // that point cannot be answered.
    QVERIFY(QFile::resize(path, 4096));
    const HealthReport report = analyse({}, &list);
    QVERIFY(report.partial);
    // Passwords that could not be looked up are counted, and the report is marked partial.
    QVERIFY(report.uncheckedBreaches > 0);
    // Everything else is still found.
    QVERIFY(std::any_of(report.findings.begin(), report.findings.end(), [](const HealthFinding& f) {
        return f.kind == HealthFinding::Kind::Weak;
    }));
}

void TestHealth::breachedFindingCountsBreaches()
{
    BreachList list;
    // "password1" is the Weak item's password and Breached the Breached item's, so two items get a
    // breached finding.
    QVERIFY(list.open(writeList("breaches.txt", listLines({Breached, "password1"}, 2000), "\r\n")));
    const HealthReport report = analyse({}, &list);
    QVERIFY(!report.partial);
    // The two breached findings come before every other finding, even the master-password one.
    QCOMPARE(report.findings.constFirst().kind, HealthFinding::Kind::Breached);
    // The count is the one the list file holds for that password's hash.
    QCOMPARE(report.findings.constFirst().count, 101); // "password1", second of the list
    QCOMPARE(report.findings.constFirst().itemId, m_ids.value("Weak"));
    QCOMPARE(report.findings.at(1).kind, HealthFinding::Kind::Breached);
    QCOMPARE(report.findings.at(1).count, 100);
    QCOMPARE(report.findings.at(1).itemId, m_ids.value("Breached"));
}

KELVARON_TEST_MAIN(TestHealth)
#include "tst_health.moc"
