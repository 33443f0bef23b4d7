/*
 * Tests text folding and searching a wallet. SearchText::fold lowers case and strips accents and
 * ligatures; SearchIndex::matchIn matches a query against one item's name and fields and reports
 * which field matched; build, find, refresh and wipe keep an index of the whole wallet.
 * initTestCase fills a fresh wallet once and builds m_index, which the query and result tests only
 * read; indexFollowsChanges builds its own indexes while it edits the wallet, re-encrypts it and
 * reopens it.
 */
#include "formatfieldvalue.h"
#include "searchindex.h"
#include "searchtext.h"
#include "testenvironment.h"
#include "walletdatabase.h"

#include <QtTest>

namespace {

const QString Password = QStringLiteral("pw");

WalletDatabase* db()
{
    return WalletDatabase::instance();
}

// Keeps the names in result order, so comparisons check ranking as well as membership.
QStringList names(const QList<SearchIndex::Result>& results)
{
    QStringList found;
    for (const SearchIndex::Result& result : results)
        found.append(result.name);
    return found;
}

} // namespace

// The matching rules on their own, then the index over a small wallet.
class TestSearch : public QObject
{
    Q_OBJECT

private slots:
    void matchedField_data();
    void matchedField();
    void initTestCase();
    void folding_data();
    void folding();
    void queries_data();
    void queries();
    void resultsCarryPathAndIcon();
    void indexFollowsChanges();

private:
    // Built once in initTestCase over the wallet it fills, then only read by the query tests.
    SearchIndex m_index;
    // Id of the Cyrillic mail item, later refreshed on an index that was never built.
    QString m_mail;
    // Id of an item added and deleted before the build; the query for club checks it never turns
    // up.
    QString m_gone;
};

void TestSearch::folding_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("folded");
    QTest::newRow("case") << "GitHub"
                          << "github";
    QTest::newRow("accents") << QString::fromUtf8("Crédit Agricole Ångström")
                             << "credit agricole angstrom";
    QTest::newRow("Cyrillic case") << QString::fromUtf8("Почта") << QString::fromUtf8("почта");
    QTest::newRow("Cyrillic yo") << QString::fromUtf8("Ёлка") << QString::fromUtf8("елка");
    QTest::newRow("German sharp s") << QString::fromUtf8("Straße") << "strasse";
    QTest::newRow("ligature") << QString::fromUtf8("ﬁle") << "file";
}

void TestSearch::folding()
{
    QFETCH(QString, text);
    QFETCH(QString, folded);
    // fold must give exactly the folded text; ß becomes two letters, so the result can be longer
    // than the input.
    QCOMPARE(SearchText::fold(text), folded);
}

void TestSearch::initTestCase()
{
    freshWallet(Password);
    // Banking/Credit card sample (NAME John Smith, CARD, PINC) and Read me.
    const QString banking = db()->listChildren(RootItemId).at(0).itemId;
    const QString mailFolder = db()->addItem({}, RootItemId, "Mail", "folder", true).itemId;
    m_mail = db()->addItem({}, mailFolder, QString::fromUtf8("Почта Яндекс"), "key", false).itemId;
    QVERIFY(db()->saveField("USER", "ivan@example.ru", m_mail, {}));
    QVERIFY(db()->saveField("PASS", "Zebra-Horse-42", m_mail, {}));
    // The expiry is saved in its stored form, while the date query searches the form it is shown
    // in.
    QVERIFY(db()->saveField("EXPD", storedDate(QDate(2027, 3, 14)), m_mail, {}));
    const QString bank =
        db()->addItem({}, banking, QString::fromUtf8("Crédit Mutuel"), "visa", false).itemId;
    QVERIFY(db()->saveField("LINK", "https://creditmutuel.fr", bank, {}));
    QVERIFY(db()->saveField("NOTE", "branch in Lyon", bank, {}));
    QVERIFY(db()->saveField(
        "TOTP", "otpauth://totp/Mutuel%20Auth:jdupont?secret=KRSXG5CTMVRXEZLUKRSXG5CTMVRXEZLU",
        bank, {}));
    m_gone = db()->addItem({}, RootItemId, "Zebra club", "key", false).itemId;
    QVERIFY(db()->deleteItemWithFields(m_gone));
    // All test data must exist before this build, since m_index is never refreshed afterwards.
    m_index.build(db());
}

void TestSearch::queries_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<bool>("passwords");
    QTest::addColumn<QStringList>("expected");
    const QString pochta = QString::fromUtf8("Почта Яндекс");
    const QString credit = QString::fromUtf8("Crédit Mutuel");
    QTest::newRow("item name") << "sample" << false << QStringList({"Credit card sample"});
    // A folder name also finds the items beneath it, listed after the folder itself and compared
    // in that order.
    QTest::newRow("folder name") << "banking" << false
                                 << QStringList({"Banking", "Credit card sample", credit});
    QTest::newRow("field value") << "john smith" << false << QStringList({"Credit card sample"});
    // Password fields are skipped unless the passwords flag is set; the only remaining zebra text
    // is a password, since the zebra item was deleted.
    QTest::newRow("password left out") << "zebra" << false << QStringList();
    QTest::newRow("password included") << "zebra" << true << QStringList({pochta});
    QTest::newRow("accent-insensitive")
        << "credit" << false << QStringList({"Credit card sample", credit});
    QTest::newRow("accent in the query")
        << QString::fromUtf8("CRÉDIT mutuel") << false << QStringList({credit});
    QTest::newRow("Cyrillic, any case")
        << QString::fromUtf8("ПОЧТА") << false << QStringList({pochta});
    // Each word may match a different place, here a field value and the folder path.
    QTest::newRow("words in any order, across name, path and fields")
        << "ivan mail" << false << QStringList({pochta});
    // Words matching in two different items find nothing: all words must meet in one item.
    QTest::newRow("every word must match") << "ivan lyon" << false << QStringList();
    // The query is the second and third words of the date's text form, so the expiry field is
    // matched by what is displayed.
    QTest::newRow("date in its shown form")
        << QDate(2027, 3, 14).toString(Qt::TextDate).section(' ', 1, 2) << false
        << QStringList({pochta});
    QTest::newRow("name before field") << "lyon mutuel" << false << QStringList({credit});
    QTest::newRow("no match") << "nothing-like-this" << false << QStringList();
    QTest::newRow("deleted item never found") << "club" << true << QStringList();
    QTest::newRow("blank query") << "   " << false << QStringList();
    // The one-time password's account and issuer from its URI are searchable, while its secret is
    // never matched, even with passwords included.
    QTest::newRow("one-time password by its account")
        << "jdupont" << false << QStringList({credit});
    QTest::newRow("one-time password by its issuer") << "auth" << false << QStringList({credit});
    QTest::newRow("one-time password's key never") << "KRSXG5CTMVRXEZLU" << true << QStringList();
}

void TestSearch::queries()
{
    QFETCH(QString, query);
    QFETCH(bool, passwords);
    QFETCH(QStringList, expected);
    // find takes the passwords flag directly from the row.
    QCOMPARE(names(m_index.find(query, passwords)), expected);
}

void TestSearch::resultsCarryPathAndIcon()
{
    const QList<SearchIndex::Result> results = m_index.find("credit", false);
    // Both items named with credit are found; the first lies under /Banking and the second carries
    // the icon given to addItem.
    QCOMPARE(results.size(), 2);
    // Name matches first; the same rank goes by path.
    QCOMPARE(results.at(0).path, QStringLiteral("/Banking"));
    QCOMPARE(results.at(1).icon, QStringLiteral("visa"));
    // For mail, the Mail folder itself comes first, with the root path /.
    QCOMPARE(m_index.find("mail", false).first().name, QStringLiteral("Mail"));
    QCOMPARE(m_index.find("mail", false).first().path, QStringLiteral("/"));
}

void TestSearch::indexFollowsChanges()
{
    SearchIndex index;
    // Refreshing an index that was never built must not build it.
    index.refresh(db(), m_mail); // nothing before the first build
    QVERIFY(!index.isBuilt());
    index.build(db());
    const QString item = db()->addItem({}, RootItemId, "Garage door", "key", false).itemId;
    // The index does not follow the database by itself: a new item is found only after a refresh
    // with its id.
    QVERIFY(index.find("garage", false).isEmpty());
    index.refresh(db(), item);
    QCOMPARE(names(index.find("garage", false)), QStringList({"Garage door"}));

    QVERIFY(db()->saveField("PINC", "7391", item, {}));
    index.refresh(db(), item);
    QCOMPARE(names(index.find("7391", false)), QStringList({"Garage door"}));

    QVERIFY(!db()->updateItem(item, "Gate", "key").itemId.isEmpty());
    index.refresh(db(), item);
    QVERIFY(index.find("garage", false).isEmpty());
    QCOMPARE(names(index.find("gate 7391", false)), QStringList({"Gate"}));

    // A renamed folder changes the paths its items are found by.
    const QString folder = db()->listChildren(RootItemId).at(0).itemId; // Banking
    QVERIFY(!db()->updateItem(folder, "Money", "folder").itemId.isEmpty());
    // Refreshing the folder alone updates the paths of the items under it, so its child is found
    // by the new folder name and a field word.
    index.refresh(db(), folder);
    QCOMPARE(names(index.find("money john", false)), QStringList({"Credit card sample"}));

    // After a change of password the same words find the same items.
    QVERIFY(db()->reencryptAll(QStringLiteral("new password"), WalletProtection::Format::Original));
    QVERIFY(openWalletDatabase());
    QVERIFY(db()->checkPassword(QStringLiteral("new password")));
    SearchIndex rebuilt;
    rebuilt.build(db());
    QCOMPARE(names(rebuilt.find("gate", false)), names(index.find("gate", false)));

    QVERIFY(db()->deleteItemWithFields(item));
    // A refresh with a deleted id removes that item from results.
    index.refresh(db(), item);
    QVERIFY(index.find("gate", false).isEmpty());

    // wipe drops the whole index: it reports not built, finds nothing and holds no memory.
    index.wipe();
    QVERIFY(!index.isBuilt());
    QVERIFY(index.find("money", false).isEmpty());
    QCOMPARE(index.memoryBytes(), 0);
}

void TestSearch::matchedField_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<bool>("passwords");
    QTest::addColumn<QString>("label"); // empty: no field is named
    QTest::newRow("user name") << "john" << false << "User name";
    // When the name holds every word no field is named, even though the match is found.
    QTest::newRow("name holds every word") << "bank" << false << "";
    // bank matches only the name and smith only the user name, so that field is named.
    QTest::newRow("a word beyond the name") << "bank smith" << false << "User name";
    QTest::newRow("accents folded") << "ELEVE" << false << "Note";
    QTest::newRow("password left out") << "s3cret" << false << "";
    // The password field is named only when passwords are searched.
    QTest::newRow("password searched") << "s3cret" << true << "Password";
    QTest::newRow("nothing") << "zzz" << true << "";
}

void TestSearch::matchedField()
{
    QFETCH(QString, query);
    QFETCH(bool, passwords);
    QFETCH(QString, label);
    const auto field = [](const QString& name, const QString& type, const QString& value) {
        FieldRecord record;
        record.label.labelName = name;
        record.label.valueType = type;
        record.value = value;
        return record;
    };
    const QList<FieldRecord> fields = {field("Password", "pass", "s3cret"),
                                       field("User name", "text", "John Smith"),
                                       field("Note", "text", "élève")};
    // found must be true exactly when a label is expected.
    const SearchIndex::Match match = SearchIndex::matchIn(query, "Bank", fields, passwords);
    QCOMPARE(match.found, !label.isEmpty());
    QCOMPARE(match.field.label.labelName, label);
}

KELVARON_TEST_MAIN(TestSearch)
#include "tst_search.moc"
