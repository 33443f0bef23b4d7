/*
 * Qt Test suite for bringing passwords into and out of the wallet. It covers CSV parsing and
 * writing, detecting and reading other managers' exports into an ImportPlan, writing a plan into
 * one new dated folder, refusing oversized or hostile files, the KeePassXC CSV export and its
 * round trip, date parsing, and the modal import and export commands driven by ModalDriver. The
 * import path is always the same: ImportReader::readFile gives a plan with a format, entries,
 * problems and a refusal. ImportWriter::write turns that plan into a folder id, or into an empty
 * string when it writes nothing. treeBelow flattens the database into sorted strings, so whole
 * wallets can be compared with QCOMPARE. Each test function starts from a fresh wallet opened with
 * Password. Each test must close every window it opens.
 */
#include "csv.h"
#include "csvformats.h"
#include "exchangecommands.h"
#include "exportfile.h"
#include "formatfieldvalue.h"
#include "hostileimports.h"
#include "importeddate.h"
#include "importreader.h"
#include "importsummary.h"
#include "importwriter.h"
#include "kdbxreader.h"
#include "keepassxcexport.h"
#include "modaldriver.h"
#include "onetimepassword.h"
#include "otpkey.h"
#include "rowreader.h"
#include "testenvironment.h"
#include "walletdatabase.h"
#include "writelimit.h"

#include <functional>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The wallet password for every fresh wallet, and the answer typed into the export and KeePass
// password dialogs, so those dialogs only succeed when given this value.
const QString Password = QStringLiteral("correct horse");
// The moment of every import in these tests, passed to the writer: no
// folder name depends on the day the test runs.
const QDateTime ImportDay(QDate(2026, 1, 2), QTime(3, 4));

WalletDatabase* db()
{
    return WalletDatabase::instance();
}

// Builds the path by joining string literals with the compile-time KELVARON_TEST_DATA directory,
// so a name such as "../kdbx/source.xml" reaches the sibling kdbx fixtures.
QString fixture(const QString& name)
{
    return QStringLiteral(KELVARON_TEST_DATA "/import/") + name;
}

// Every item below folderId as "path|label=value; ..." with its fields
// sorted, paths relative to folderId; folders as "path/".
QStringList treeBelow(const QString& folderId, const QString& prefix = QString())
{
    QStringList lines;
    for (const ItemRecord& child : db()->listChildren(folderId)) {
        const QString path = prefix + child.name;
        if (child.folder) {
            lines.append(path + "/");
            lines.append(treeBelow(child.itemId, path + "/"));
            // A folder's own fields are never listed; only items get a field line.
            continue;
        }
        QStringList fields;
        for (const FieldRecord& field : db()->listFields(child.itemId))
            fields.append(field.label.labelName + "=" + field.value);
        // Sorting makes two fields with one label, such as two Password values, compare equal
        // whatever order the database returns them in.
        fields.sort();
        lines.append(path + "|" + fields.join("; "));
    }
    // The final sort runs after recursion, so a folder line such as "Home/" sorts just before its
    // children "Home/Router|...", and the result does not depend on listChildren order.
    lines.sort();
    return lines;
}

// Counts label rows whose name matches exactly, on the default database connection.
int labelsNamed(const QString& name)
{
    QSqlQuery query;
    query.prepare("SELECT COUNT(*) FROM kelvaron_labels WHERE label_name=:name");
    query.bindValue(":name", name);
    // A failed query gives -1, so a broken query can never pass a check that expects 0 labels.
    return query.exec() && query.next() ? query.value(0).toInt() : -1;
}

} // namespace

class TestExchange : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test function and every data row, so no test sees labels, folders or items
    // left by another.
    void init() { freshWallet(Password); }
    void cleanup()
    {
        // Fails the test when a dialog or window is still open, and names them in the message.
        QVERIFY2(openTopLevelWindows().isEmpty(), qPrintable(openTopLevelWindows().join(',')));
    }
    void csvReading_data();
    void csvReading();
    void csvWritingReadsBack();
    void fixtures_data();
    void fixtures();
    void importWritesOneFolderAndReusesLabels();
    void nothingIsWrittenOnProblemsOrFaults_data();
    void nothingIsWrittenOnProblemsOrFaults();
    void oversizedFilesAreRefusedUnread_data();
    void oversizedFilesAreRefusedUnread();
    void hostileShapesAreRefused_data();
    void hostileShapesAreRefused();
    void boundsThemselvesAreImported();
    void exportImportRoundTrip();
    void importedDates_data();
    void importedDates();
    void cardExpiryBecomesADate();
    void faithfulKeePassXCExport();
    void sameColumnsAsKeePassXC();
    void killedExportLeavesNothingAfterTheNextStart();
    void exportAsksFirst_data();
    void exportAsksFirst();
    void droppedColumnsAreSaid_data();
    void droppedColumnsAreSaid();
    void importCommandShowsThePreview();
    void keepassDatabaseImportsOnceWithItsAttachment();
};

void TestExchange::csvReading_data()
{
    // The expected records use a compact form: each record is "line:" followed by its fields
    // joined by "|", and records are joined by "#". errorLine is the 1-based line of the first
    // fault, or 0 when there is none.
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("records"); // fields by "|", records by "#", "line:" first
    QTest::addColumn<int>("errorLine");
    QTest::newRow("plain") << QByteArray("a,b\nc,d\n") << "1:a|b#2:c|d" << 0;
    QTest::newRow("no final line end") << QByteArray("a,b\nc,d") << "1:a|b#2:c|d" << 0;
    QTest::newRow("CRLF and BOM") << QByteArray("\xEF\xBB\xBFx,y\r\n1,2\r\n") << "1:x|y#2:1|2" << 0;
    QTest::newRow("quoted comma and quote")
        << QByteArray("\"a,b\",\"say \"\"hi\"\"\"\n") << "1:a,b|say \"hi\"" << 0;
    QTest::newRow("line breaks inside quotes, CRLF kept as one")
        << QByteArray("\"one\r\ntwo\nthree\",x\nnext,y\n") << "1:one\ntwo\nthree|x#4:next|y" << 0;
    QTest::newRow("empty fields and lines") << QByteArray("a,,\n\n,\"\",c\n") << "1:a||#3:||c" << 0;
    QTest::newRow("UTF-8") << QByteArray("\"Пароль ✓\",ключ\n") << "1:Пароль ✓|ключ" << 0;
    QTest::newRow("quote inside a bare field") << QByteArray("a,b\nab\"c,d\n") << "1:a|b" << 2;
    QTest::newRow("text after a closing quote") << QByteArray("a\n\"x\"y,z\n") << "1:a" << 2;
    QTest::newRow("quote never closed") << QByteArray("a\nb\n\"open,\nmore\n") << "1:a#2:b" << 3;
    QTest::newRow("lone carriage return") << QByteArray("a\rb\n") << "" << 1;
}

void TestExchange::csvReading()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, records);
    QFETCH(int, errorLine);
    const Csv::Table table = Csv::parse(text);
    QStringList read;
    for (const Csv::Record& record : table.records)
        read.append(QString::number(record.line) + ":" + record.fields.join('|'));
    // Flattening into one string makes a failure show every record at once.
    QCOMPARE(read.join('#'), records);
    QCOMPARE(table.errorLine, errorLine);
    // The error text must be present exactly when a fault line is reported.
    QCOMPARE(table.error.isEmpty(), errorLine == 0);
}

// Every awkward field written by Csv::line must parse back unchanged.
void TestExchange::csvWritingReadsBack()
{
    const QStringList fields = {"plain", "with, comma", "with \"quotes\"", "two\nlines",
                                "",      "Ключ ✓"};
    const Csv::Table table = Csv::parse(Csv::line(fields) + Csv::line({"x"}));
    QVERIFY(table.error.isEmpty());
    QCOMPARE(table.records.size(), 2);
    QCOMPARE(table.records[0].fields, fields);
    QCOMPARE(table.records[1].line, 3);
}

void TestExchange::fixtures_data()
{
    // Each row names a fixture, the format name the reader must detect, the number of folders in
    // the plan's tree, each entry's importSummary, and the problem texts.
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("folders");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QStringList>("problems");
    // Each summary reads folder path, title, a kind such as document or mail, then the fields as
    // CODE=value in import order. An empty path means the top of the import, and a star marks a
    // field named by the file rather than a built-in code.
    QTest::newRow("KeePassXC: quoting") << "keepassxc_quoting.csv"
                                        << "KeePassXC CSV" << 0
                                        << QStringList{"|GitHub|github|USER=octo; PASS=p,a\"ss; "
                                                       "LINK=https://github.com/login",
                                                       "|Plain, with comma|document|USER=user; "
                                                       "LINK=https://www.example.org/"}
                                        << QStringList();
    QTest::newRow("KeePassXC: BOM, CRLF, multi-line notes")
        << "keepassxc_multiline.csv"
        << "KeePassXC CSV" << 0
        << QStringList{"|Bank|document|USER=jsmith; PASS=secret; LINK=https://bank.example; "
                       "NOTE=Call the bank\nif the card is lost: quickly.",
                       // A KeePassXC note is one note, whatever its lines look like.
                       "|Card|document|NOTE=Card number: 4111 1111 1111 1111\nPIN code: "
                       "1234\nMemo: first line\n  second line"}
        << QStringList();
    // The groups Work, Work/Servers and Home make 3 folders. The KeePassXC root group is not among
    // them, so "Top level" has an empty path.
    QTest::newRow("KeePassXC: nested groups")
        << "keepassxc_nested.csv"
        << "KeePassXC CSV" << 3
        << QStringList{"Work/Servers|db1|document|USER=admin; PASS=s3rv3r; "
                       "LINK=ssh://db1.example",
                       "Work|Mail|mail|USER=me@work.example; PASS=m41l",
                       "Home|Router|document|USER=admin; PASS=r0ut3r; LINK=http://192.168.1.1; "
                       "TOTP=JBFHX9CSUMMI2IFV",
                       "|Top level|document|NOTE=just a note"}
        << QStringList();
    // Several addresses on one row become separate LINK fields.
    QTest::newRow("Bitwarden CSV: custom fields, several addresses")
        << "bitwarden_custom_fields.csv"
        << "Bitwarden CSV" << 1
        << QStringList{"Social|Twitter|twitter|USER=me; PASS=pw1; LINK=https://twitter.com; "
                       "LINK=https://x.com; *Recovery email=me@example.org; "
                       "*Security question=Pet; TOTP=JBFHX9CSUMMI2IFV",
                       "|Wifi at home|home|NOTE=SSID kel\nkey 1234"}
        << QStringList();
    // Finance and Finance/Cards make 2 folders. These four entries are what
    // importCommandShowsThePreview counts as 4 items and 17 fields: 5 + 6 + 1 + 5.
    QTest::newRow("Bitwarden JSON: card, identity, note, custom fields")
        << "bitwarden_card.json"
        << "Bitwarden JSON" << 2
        << QStringList{"Finance/Cards|Visa card|visa|NAME=John Smith; CARD=4111111111111111; "
                       "EXPD=07/2029; *Security code=123; *Brand=Visa",
                       "|Me|document|NAME=Mr Ann Lee; USER=annlee; MAIL=ann@example.org; "
                       "PHON=+1 555 0100; ADDR=1 Main St, 12345, Springfield, US; "
                       "*License number=D123",
                       "Finance|Safe combination|document|NOTE=12-34-56",
                       "Finance|Bank|document|USER=ann; PASS=b4nk; "
                       "LINK=https://bank.example.com; *Customer number=99812; PINC=4321"}
        << QStringList();
    // Other managers' and browsers' exports, each with quotes, commas, line
    // breaks, non-ASCII text, an empty password and, where the format has
    // one, a one-time password.
    const QString shopNote = "NOTE=line one\nline two";
    // Shared by the browser and manager rows whose exports carry the same shop entry.
    const QString shopTotp = "TOTP=otpauth://totp/Shop:anna?secret=JBFHX9CSUMMI2IFV";
    QTest::newRow("Chrome CSV")
        << "chrome.csv"
        << "Chrome, Edge or Brave CSV" << 0
        << QStringList{"|Shop, \"best\"|document|USER=anna; PASS=pa,ss\"1; "
                       "LINK=https://shop.example.com/login; " +
                           shopNote,
                       "|Почта|mail|USER=юлия; PASS=пароль; LINK=https://mail.example.ru",
                       "|No password|document|USER=bob; LINK=https://empty.example.com"}
        << QStringList();
    QTest::newRow("Firefox CSV")
        << "firefox.csv"
        << "Firefox CSV" << 0
        << QStringList{"|shop.example.com|document|USER=anna; PASS=pa,ss\"1; "
                       "LINK=https://shop.example.com",
                       "|почта.example.ru|document|USER=юлия; LINK=https://почта.example.ru"}
        << QStringList();
    QTest::newRow("Safari CSV")
        << "safari.csv"
        << "Safari CSV" << 0
        << QStringList{"|Shop, \"best\"|document|USER=anna; PASS=pa,ss\"1; "
                       "LINK=https://shop.example.com; " +
                           shopNote + "; " + shopTotp,
                       "|Почта|mail|USER=юлия; LINK=https://mail.example.ru"}
        << QStringList();
    QTest::newRow("LastPass CSV: a secure note's typed fields")
        << "lastpass.csv"
        << "LastPass CSV" << 3
        << QStringList{"Personal/Shopping|Shop, \"best\"|document|USER=anna; PASS=pa,ss\"1; "
                       "TOTP=JBFHX9CSUMMI2IFV; LINK=https://shop.example.com; " +
                           shopNote,
                       "Work|DB server|server|*Hostname=db.example.com; USER=root; PASS=s3cr3t; "
                       "NOTE=first\nsecond",
                       "|Почта|mail|USER=юлия; LINK=https://mail.example.ru"}
        << QStringList();
    QTest::newRow("1Password CSV: archived, tags")
        << "onepassword.csv"
        << "1Password CSV" << 1
        << QStringList{"|Shop, \"best\"|document|USER=anna; PASS=pa,ss\"1; "
                       "LINK=https://shop.example.com; " +
                           shopTotp + "; " + shopNote + "; *Tags=shop, web",
                       "Archived|Почта|mail|USER=юлия; LINK=https://mail.example.ru"}
        << QStringList();
    // An entry with no fields still appears, with an empty field part after its last "|".
    QTest::newRow("1Password 1PUX: sections, history, archived, a document")
        << "onepassword.1pux"
        << "1Password 1PUX" << 2
        << QStringList{"Private|Shop, \"best\"|document|USER=anna; PASS=pa,ss\"1; "
                       "LINK=https://shop.example.com; LINK=https://m.shop.example.com; " +
                           shopNote + "; " + shopTotp +
                           "; PINC=1234; *Since=2023-11-14; OLDP=old-2; *Tags=shop, web",
                       "Private/Archived|Почта|document|", "Private|Scan|document|"}
        << QStringList();
    QTest::newRow("KeePass 2 XML: the document of a database, unencrypted")
        << "../kdbx/source.xml"
        << "KeePass 2 XML" << 4
        << QStringList{"Work/Servers/Production|Deploy key|key|USER=deploy; PASS=p@ss \"quoted\" "
                       "<&> ,;; LINK=https://deploy.example.com/login; NOTE=First line\nsecond "
                       "line, with a comma; *Port=2222; *API secret=s3cr3t-ключ; "
                       "TOTP=otpauth://totp/Example:alice?secret=JBFHX9CSUMMI2IFV&issuer=Example; "
                       "OLDP=older-pass; EXPD=2030-05-17; *Tags=deploy, ops",
                       "Work|Почта üé|mail|USER=юлия@example.org; PASS=пароль-ü; "
                       "LINK=https://mail.example.org",
                       "|Bank|document|USER=me"}
        << QStringList();
    // The entry read before the faulty line still appears in the preview, but the single problem
    // keeps the plan from being written.
    QTest::newRow("malformed quote")
        << "bad_quote.csv"
        << "KeePassXC CSV" << 0 << QStringList{"|Fine|document|USER=u; PASS=p"}
        << QStringList{"Line 3: a closing quote is followed by other text"};
    QTest::newRow("short row") << "short_row.csv"
                               << "KeePassXC CSV" << 0
                               << QStringList{"|Fine|document|USER=u; PASS=p",
                                              "|Also fine|document|USER=u; PASS=p"}
                               << QStringList{"Line 3: 3 columns where the header has 10"};
}

void TestExchange::fixtures()
{
    QFETCH(QString, file);
    QFETCH(QString, format);
    QFETCH(int, folders);
    QFETCH(QStringList, entries);
    QFETCH(QStringList, problems);
    // A fixture that is readable but faulty gives problems, not a refusal, so the refusal must be
    // empty in every row.
    const ImportPlan plan = ImportReader::readFile(fixture(file));
    QCOMPARE(plan.refusal, QString());
    QCOMPARE(plan.format, format);
    QCOMPARE(plan.folderTree().folders.size(), folders);
    QStringList read;
    for (const ImportPlan::Entry& entry : plan.entries)
        read.append(importSummary(entry));
    QCOMPARE(read, entries);
    QStringList reported;
    for (const ImportPlan::Problem& problem : plan.problems)
        reported.append(problem.text);
    QCOMPARE(reported, problems);
    // A plan can be written exactly when it has no problems.
    QCOMPARE(plan.canBeWritten(), problems.isEmpty());

    // Written, the wallet holds exactly what the preview showed.
    const QString folder = ImportWriter::write(plan, ImportDay);
    // The writer returns an empty id exactly when the plan had problems, and then nothing more is
    // checked.
    QCOMPARE(folder.isEmpty(), !problems.isEmpty());
    if (folder.isEmpty())
        return;
    // The folder name comes from ImportDay, never from the clock, so the name is fixed.
    QCOMPARE(db()->getItem(folder).name, QStringLiteral("Imported 2026-01-02 03:04"));
    QCOMPARE(db()->getParentId(folder), RootItemId);
    int items = 0;
    int fields = 0;
    // Lines without "|" are folders and end in "/". Each item line adds its entries split on "; ",
    // and an item with no fields counts 0 because empty parts are skipped.
    for (const QString& line : treeBelow(folder)) {
        if (!line.contains('|'))
            continue; // a folder
        ++items;
        fields += line.section('|', 1).split("; ", Qt::SkipEmptyParts).size();
    }
    QCOMPARE(items, entries.size());
    // What was written must match the plan's own field total, so no field is dropped or doubled on
    // the way in.
    QCOMPARE(fields, plan.fieldCount());
}

void TestExchange::importWritesOneFolderAndReusesLabels()
{
    // The same plan is written twice, to show that each write makes its own folder and that labels
    // are reused.
    const ImportPlan plan = ImportReader::readFile(fixture("keepassxc_nested.csv"));
    const QString first = ImportWriter::write(plan, ImportDay);
    const QString second = ImportWriter::write(plan, ImportDay);
    QVERIFY(!first.isEmpty() && !second.isEmpty() && first != second);
    // Two imports of the same minute get two names.
    QCOMPARE(db()->getItem(first).name, QStringLiteral("Imported 2026-01-02 03:04"));
    QCOMPARE(db()->getItem(second).name, QStringLiteral("Imported 2026-01-02 03:04 (2)"));
    // The name is chosen from the folders that already exist, so after two imports in the same
    // minute the next free name carries " (3)".
    QCOMPARE(ImportWriter::folderName(ImportDay), QStringLiteral("Imported 2026-01-02 03:04 (3)"));
    // A one-time password lands on the built-in label.
    QCOMPARE(labelsNamed("TOTP"), 0);
    QCOMPARE(labelsNamed("One-time password"), 1);
    // The second import's tree matches the first, so writing does not depend on what an earlier
    // import left.
    QCOMPARE(treeBelow(first), treeBelow(second));
    QCOMPARE(treeBelow(first),
             QStringList({"Home/",
                          "Home/Router|One-time password=JBFHX9CSUMMI2IFV; Password=r0ut3r; User "
                          "name=admin; Web page=http://192.168.1.1",
                          "Top level|Note=just a note", "Work/",
                          "Work/Mail|Password=m41l; User "
                          "name=me@work.example",
                          "Work/Servers/",
                          "Work/Servers/db1|Password=s3rv3r; User name=admin; Web "
                          "page=ssh://db1.example"}));
    // The field at index 1 of the first item inside the first subfolder of the import must use a
    // label whose value type is "pass". The chain of [0] indexes depends on the order listChildren
    // and listFields return.
    QCOMPARE(
        db()->getLabel(db()->listFields(
                               db()->listChildren(db()->listChildren(first)[0].itemId)[0].itemId)[1]
                           .type)
            .valueType,
        QStringLiteral("pass"));
    // A field name without a built-in label gets one label, made once.
    const ImportPlan custom = ImportReader::readFile(fixture("bitwarden_custom_fields.csv"));
    QVERIFY(!ImportWriter::write(custom, ImportDay).isEmpty());
    QVERIFY(!ImportWriter::write(custom, ImportDay).isEmpty());
    QCOMPARE(labelsNamed("Recovery email"), 1);
}

void TestExchange::nothingIsWrittenOnProblemsOrFaults_data()
{
    // An empty fault means the plan itself has problems. The other rows break the write partway:
    // through a file size limit, or through an SQLite trigger.
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("fault");
    QTest::newRow("a short row") << "short_row.csv"
                                 << "";
    QTest::newRow("a malformed quote") << "bad_quote.csv"
                                       << "";
    QTest::newRow("a full disk midway") << "generated"
                                        << "file size limit";
    QTest::newRow("a refused insert midway") << "bitwarden_card.json"
                                             << "trigger";
}

void TestExchange::nothingIsWrittenOnProblemsOrFaults()
{
    QFETCH(QString, file);
    QFETCH(QString, fault);
    if (fault == "trigger") {
        QSqlQuery query;
        // The trigger aborts any insert of a PINC field. In bitwarden_card.json only the Bank
        // entry has one, so the write fails after other fields could already have gone in, and
        // everything must roll back.
        QVERIFY(query.exec("CREATE TRIGGER refuse BEFORE INSERT ON kelvaron_fields WHEN "
                           "NEW.type='PINC' BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    }
    // Both snapshots are taken after any trigger exists, so the trigger is part of the baseline
    // and not a change.
    const QByteArray before = fileBytes(WalletDatabase::databaseFilePath());
    const QStringList treeBefore = treeBelow(RootItemId);
    QTemporaryDir dir;
    // 300 rows spread over groups G0 to G6 by i % 7, each with a 200-character note, so the
    // database must grow by far more than the 4096 bytes the limit allows.
    if (file == "generated") {
        // Enough to need many new pages of the file.
        QFile csv(dir.filePath("many.csv"));
        QVERIFY(csv.open(QIODevice::WriteOnly));
        csv.write("\"Group\",\"Title\",\"Username\",\"Password\",\"URL\",\"Notes\"\n");
        for (int i = 0; i < 300; ++i)
            csv.write(QStringLiteral("\"Root/G%1\",\"Entry %2\",\"user\",\"pass\",\"\",\"%3\"\n")
                          .arg(i % 7)
                          .arg(i)
                          .arg(QString(200, QChar('n')))
                          .toUtf8());
        csv.close();
    }
    const ImportPlan plan =
        ImportReader::readFile(file == "generated" ? dir.filePath("many.csv") : fixture(file));
    QString folder;
    if (fault == "file size limit") {
        // The limit is the current database size plus 4096 bytes. It is scoped to this branch, so
        // it ends before the file is read back and compared.
        const WriteLimit limit(before.size() + 4096);
        folder = ImportWriter::write(plan, ImportDay);
    } else {
        folder = ImportWriter::write(plan, ImportDay);
    }
    QVERIFY(folder.isEmpty());
    // Byte-for-byte equality shows that the failed write left no trace in the database file, not
    // even an unused page.
    QVERIFY(fileBytes(WalletDatabase::databaseFilePath()) == before);
    QCOMPARE(treeBelow(RootItemId), treeBefore);
    // The Visa card's custom "Security code" field would create that label, so a count of zero
    // shows that label creation is rolled back along with the items.
    QCOMPARE(labelsNamed("Security code"), 0);
    // No "-journal" file may remain beside the database after the failed write.
    QVERIFY(!QFile::exists(WalletDatabase::databaseFilePath() + "-journal"));
}

void TestExchange::oversizedFilesAreRefusedUnread_data()
{
    // The kinds "big", "lines" and "json" are generated here. Any other kind names a fixture file.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("over 50 MiB") << "big"
                                 << "larger than 50 MiB";
    QTest::newRow("100,001 lines") << "lines"
                                   << "more than 100000 lines";
    QTest::newRow("not text") << "binary.dat"
                              << "it is not text";
    QTest::newRow("text, not an export") << "not_an_export.txt"
                                         << "not an export Kelvaron knows";
    QTest::newRow("encrypted Bitwarden JSON") << "encrypted.json"
                                              << "is encrypted";
    QTest::newRow("broken JSON") << "json"
                                 << "not valid JSON";
}

void TestExchange::oversizedFilesAreRefusedUnread()
{
    QFETCH(QString, kind);
    QFETCH(QString, refusal);
    QTemporaryDir dir;
    // For fixture kinds an empty export.csv is still created, but the path is then switched to the
    // fixture, so the empty file is never read.
    QString path = dir.filePath("export.csv");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    if (kind == "big") {
        // A sparse file: its size is refused before a byte is read.
        QVERIFY(file.resize(ImportReader::MaxFileBytes + 1));
    } else if (kind == "lines") {
        file.write("\"Group\",\"Title\",\"Username\",\"Password\",\"URL\",\"Notes\"\n");
        // The header plus MaxRows data rows gives MaxRows + 1 lines, one past the limit. That is
        // 100,001 for the 100000 in the expected refusal.
        for (int i = 0; i < ImportReader::MaxRows; ++i)
            file.write("\"Root\",\"t\",\"u\",\"p\",\"\",\"\"\n");
    } else if (kind == "json") {
        // The JSON text is cut off mid-object, so it cannot parse.
        file.write("{\"items\": [ {\"type\": 1, ");
    } else {
        path = fixture(kind);
    }
    file.close();
    const ImportPlan plan = ImportReader::readFile(path);
    // Only a substring is checked, because the refusal text surrounds this phrase with more words.
    QVERIFY2(plan.refusal.contains(refusal), qPrintable(plan.refusal));
    // A refused file yields no entries at all, unlike a file with problems, which still shows its
    // readable entries.
    QVERIFY(plan.entries.isEmpty());
    QVERIFY(!plan.canBeWritten());
}

void TestExchange::hostileShapesAreRefused_data()
{
    QTest::addColumn<QString>("shape");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("problem");
    // Deep folders and many addresses are read and reported as a problem on one line or item. A
    // link to /dev/zero, a named pipe and a directory are refused before any reading.
    QTest::newRow("deep KeePassXC group") << "deep KeePassXC group"
                                          << ""
                                          << "Line 2: its folder is 20000 levels deep";
    QTest::newRow("deep Bitwarden folder") << "deep Bitwarden folder"
                                           << ""
                                           << "Item 1: its folder is 20000 levels deep";
    QTest::newRow("many addresses") << "many addresses"
                                    << ""
                                    << "Line 2: it has 100000 web addresses";
    for (const char* shape : {"link to /dev/zero", "named pipe", "folder"})
        QTest::newRow(shape) << shape << "not a file that can be imported"
                             << "";
}

void TestExchange::hostileShapesAreRefused()
{
    QFETCH(QString, shape);
    QFETCH(QString, refusal);
    QFETCH(QString, problem);
    QTemporaryDir dir;
    // HostileImports::write creates the named shape inside the temporary directory and returns the
    // path that is handed to the reader.
    const ImportPlan plan = ImportReader::readFile(HostileImports::write(dir.path(), shape));
    QVERIFY(!plan.canBeWritten());
    QVERIFY(plan.entries.isEmpty());
    if (!refusal.isEmpty()) {
        QVERIFY2(plan.refusal.contains(refusal), qPrintable(plan.refusal));
        return;
    }
    // Exactly one problem, matched only at its start because the text continues after the quoted
    // part.
    QCOMPARE(plan.problems.size(), 1);
    QVERIFY2(plan.problems.first().text.startsWith(problem),
             qPrintable(plan.problems.first().text));
}

void TestExchange::boundsThemselvesAreImported()
{
    // 64 levels and 100 addresses are still an ordinary entry.
    QTemporaryDir dir;
    QFile file(dir.filePath("bounds.csv"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // A Bitwarden CSV row whose folder is "a/" repeated MaxFolderDepth times, making one chain of
    // MaxFolderDepth nested "a" folders, and whose login_uri is "a.io," repeated MaxAddresses
    // times.
    file.write("folder,favorite,type,name,notes,fields,reprompt,login_uri,login_username,"
               "login_password,login_totp\n\"" +
               QByteArray("a/").repeated(ImportPlan::MaxFolderDepth) + "\",,login,n,,,0,\"" +
               QByteArray("a.io,").repeated(ImportPlan::MaxAddresses) + "\",u,p,\n");
    file.close();
    const ImportPlan plan = ImportReader::readFile(file.fileName());
    QVERIFY(plan.canBeWritten());
    QCOMPARE(plan.entries.size(), 1);
    // The nested "a" folders form a single chain, so the tree has exactly MaxFolderDepth folders,
    // with none merged away.
    QCOMPARE(plan.folderTree().folders.size(), ImportPlan::MaxFolderDepth);
    QVERIFY(!ImportWriter::write(plan, ImportDay).isEmpty());
}

void TestExchange::killedExportLeavesNothingAfterTheNextStart()
{
    QTemporaryDir dir;
    // A real export first, so export.csv exists and its survival can be checked.
    QVERIFY(KeepassxcExport::writeFile(dir.filePath("export.csv")));
    // A kill -9 halfway through the next export left its temporary file.
    const QString stale = dir.filePath(".kelvaron-export-AbCdEf");
    const QString running = dir.filePath(".kelvaron-export-GhIjKl");
    for (const QString& path : {stale, running}) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("Root,Bank,secret\n");
    }
    // startedAt is the start time passed to the cleanup. Leftovers older than it are removed, and
    // newer ones belong to an export that may still be running.
    const QDateTime startedAt = QDateTime::currentDateTime();
    QFile old(stale);
    QVERIFY(old.open(QIODevice::ReadWrite));
    // Backdated 60 seconds, this file counts as left by a killed earlier run.
    QVERIFY(old.setFileTime(startedAt.addSecs(-60), QFileDevice::FileModificationTime));
    old.close();
    QFile recent(running);
    QVERIFY(recent.open(QIODevice::ReadWrite));
    // Dated 60 seconds after startedAt, this file must be kept as an export still in progress.
    QVERIFY(recent.setFileTime(startedAt.addSecs(60), QFileDevice::FileModificationTime));
    recent.close();
    ExportFile::removeStaleLeftovers(startedAt);
    // QDir::Hidden is needed because the leftover names start with a dot. Only the backdated file
    // is gone, and export.csv is untouched.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList({".kelvaron-export-GhIjKl", "export.csv"}));
}

void TestExchange::exportImportRoundTrip()
{
    // The sample content, and more: nesting, several passwords, a custom
    // label, a multi-line note, quotes and commas.
    const QString work = db()->addItem({}, RootItemId, "Work", "folder", true).itemId;
    const QString servers = db()->addItem({}, work, "Servers, old", "folder", true).itemId;
    const QString db1 = db()->addItem({}, servers, "db \"one\"", "server", false).itemId;
    QVERIFY(db()->saveField("USER", "admin", db1, {}));
    QVERIFY(db()->saveField("PASS", "first, pass", db1, {}));
    QVERIFY(db()->saveField("PASS", "second\"pass", db1, {}));
    QVERIFY(db()->saveField("NOTE", "line one\nUser name: not a field\n  indented", db1, {}));
    // addCustomLabel returns the code that saveField takes as the field type.
    const QString code = db()->addCustomLabel("Licence key", "labelempty", "text");
    QVERIFY(db()->saveField(code, "ABCD-1234", db1, {}));
    QVERIFY(db()->saveField("LINK", "https://db1.example", db1, {}));
    // One-time passwords: a key URI goes as it is, a bare secret as a URI
    // named after its item, in KeePassXC's TOTP column.
    const QString uri = "otpauth://totp/ACME:me?secret=JBFHX9CSUMMI2IFV&digits=8&period=60";
    QVERIFY(db()->saveField("TOTP", uri, db1, {}));
    const QString bare = db()->addItem({}, work, "Phone app", "key", false).itemId;
    // A lowercase secret with spaces and no URI, which the export must turn into a key URI.
    QVERIFY(db()->saveField("TOTP", "jbsw y3dp ehpk 3pxp", bare, {}));
    QTemporaryDir dir;
    const QString path = dir.filePath("export.csv");
    QVERIFY(KeepassxcExport::writeFile(path));
    // The written file must have no group or other read or write permission.
    QCOMPARE(QFile::permissions(path) & (QFileDevice::ReadGroup | QFileDevice::ReadOther |
                                         QFileDevice::WriteGroup | QFileDevice::WriteOther),
             QFileDevice::Permissions());
    // Only export.csv remains, so the export's temporary file was renamed or removed.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList("export.csv"));
    QVERIFY(fileBytes(path).startsWith("\"Group\",\"Title\",\"Username\",\"Password\",\"URL\","));

    // The bare secret comes back as the key URI it was exported as.
    QStringList original = treeBelow(RootItemId);
    original.replaceInStrings(
        "One-time password=jbsw y3dp ehpk 3pxp",
        "One-time password=otpauth://totp/Phone%20app?secret=JBFHX9CSUMMI2IFV&algorithm=SHA1"
        "&digits=6&period=30");
    // The export must be detected as KeePassXC's own format and read without problems.
    const ImportPlan plan = ImportReader::readFile(path);
    QCOMPARE(plan.format, QStringLiteral("KeePassXC CSV"));
    QVERIFY(plan.problems.isEmpty());
    const QString imported = ImportWriter::write(plan, ImportDay);
    QVERIFY(!imported.isEmpty());
    // The same tree below the new folder (folders without items have no row).
    QCOMPARE(treeBelow(imported), original);
    // The note line "User name: not a field" stays inside the note, and is not split off as a
    // field. Both passwords keep their commas and quotes.
    QVERIFY(original.contains("Work/Servers, old/db \"one\"|Licence key=ABCD-1234; Note=line "
                              "one\nUser name: not a field\n  indented; "
                              "One-time password=" +
                              uri +
                              "; Password=first, pass; Password=second\"pass; User name=admin; "
                              "Web page=https://db1.example"));
    QVERIFY(original.contains("Banking/"));
    // Every code comes back the same.
    const std::function<QStringList(const QString&)> codesBelow = [&](const QString& folder) {
        QStringList codes;
        for (const ItemRecord& child : db()->listChildren(folder)) {
            codes << codesBelow(child.itemId);
            for (const FieldRecord& field : db()->listFields(child.itemId)) {
                QString problem;
                if (field.type == "TOTP")
                    codes << OneTimePassword::atTime(OtpKey::parse(field.value, &problem),
                                                     1700000000);
            }
        }
        codes.sort();
        return codes;
    };
    // db "one" and Phone app are the only one-time passwords below Work.
    QCOMPARE(codesBelow(work).size(), 2);
    // Equal codes show that the normalised URI made from the bare secret is the same key.
    QCOMPARE(codesBelow(imported), codesBelow(work));
    // The existing key URI is written verbatim into the file.
    QVERIFY(fileBytes(path).contains(uri.toUtf8()));
    QVERIFY(fileBytes(path).contains("otpauth://totp/Phone%20app?secret=JBFHX9CSUMMI2IFV"));
}

void TestExchange::importedDates_data()
{
    // Expected dates are given as QDate and compared in storedDate form. An invalid QDate means
    // the text must not become a date at all.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date");
    QTest::newRow("ISO") << "2027-07-14" << QDate(2027, 7, 14);
    QTest::newRow("ISO with a time") << "2027-07-14T10:20:30Z" << QDate(2027, 7, 14);
    QTest::newRow("slashes, year first") << "2027/7/4" << QDate(2027, 7, 4);
    QTest::newRow("day first, dots") << "04.07.2027" << QDate(2027, 7, 4);
    // A month with a year becomes the last day of that month: July 2027 ends on the 31st.
    QTest::newRow("card expiry") << "07/2027" << QDate(2027, 7, 31);
    // A two-digit year reads as 2028, a leap year, so February ends on the 29th.
    QTest::newRow("short card expiry") << "2/28" << QDate(2028, 2, 29);
    // 2027 is not a leap year, so February ends on the 28th.
    QTest::newRow("year and month") << "2027-02" << QDate(2027, 2, 28);
    QTest::newRow("month 13") << "13/2027" << QDate();
    // April has 30 days, so the 31st is rejected, not rolled over into May.
    QTest::newRow("day 31 of April") << "2027-04-31" << QDate();
    QTest::newRow("a year alone") << "2027" << QDate();
    QTest::newRow("eight digits") << "20270614" << QDate();
    QTest::newRow("words") << "next spring" << QDate();
}

void TestExchange::importedDates()
{
    QFETCH(QString, text);
    QFETCH(QDate, date);
    // An invalid expected date becomes an empty string, which the stored value must equal.
    QCOMPARE(ImportedDate::storedDate(text), date.isValid() ? storedDate(date) : QString());
}

void TestExchange::cardExpiryBecomesADate()
{
    // A Bitwarden card's month and year become the last day of that month;
    // an expiry that is no date is kept whole in a text field.
    QTemporaryDir dir;
    const QString path = dir.filePath("cards.json");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(R"({"encrypted": false, "folders": [], "items": [
        {"type": 3, "name": "Visa", "card": {"number": "4111", "expMonth": "7", "expYear": "2027"}},
        {"type": 3, "name": "Odd", "card": {"number": "5500", "expMonth": "", "expYear": "soon"}}]})");
    file.close();
    const ImportPlan plan = ImportReader::readFile(path);
    QVERIFY2(plan.canBeWritten(), qPrintable(plan.refusal));
    const QString folder = ImportWriter::write(plan, ImportDay);
    QVERIFY(!folder.isEmpty());
    QStringList tree = treeBelow(folder);
    // Month 7 of 2027 is stored as the date 2027-07-31. The card whose year is "soon" keeps that
    // text whole in a separate text field, and no date field is made for it.
    QCOMPARE(tree, QStringList({"Odd|Card number=5500; Expiration date (text)=soon",
                                "Visa|Card number=4111; Expiration date=" +
                                    storedDate(QDate(2027, 7, 31))}));
    // The list shows the date, not an empty cell.
    for (const ItemRecord& item : db()->listChildren(folder))
        for (const FieldRecord& field : db()->listFields(item.itemId))
            QVERIFY(!formatFieldValue(field).isEmpty());
}

namespace {

// Keeps only the fields of each record. Line numbers and any parse error are dropped.
QList<QStringList> csvRows(const QByteArray& bytes)
{
    QList<QStringList> rows;
    for (const Csv::Record& record : Csv::parse(bytes).records)
        rows.append(record.fields);
    return rows;
}

} // namespace

void TestExchange::faithfulKeePassXCExport()
{
    // Two sibling folders share the name "Bank". Home stays empty, to check that an empty folder
    // still gets a row.
    const QString home = db()->addItem({}, RootItemId, "Home", "folder", true).itemId;
    const QString bankA = db()->addItem({}, RootItemId, "Bank", "folder", true).itemId;
    const QString bankB = db()->addItem({}, RootItemId, "Bank", "folder", true).itemId;
    const QString wifi = db()->addItem({}, bankA, "Wifi", "document", false).itemId;
    const QString note = "SSID: Maison_Martin\nServer: vpn.company.com port 443";
    QVERIFY(db()->saveField("NOTE", note, wifi, {}));
    // The expiry is saved in stored form, so the export has to turn it back into an ISO date.
    QVERIFY(db()->saveField("EXPD", storedDate(QDate(2026, 12, 15)), wifi, {}));
    QVERIFY(db()->saveField("NOTE", "second\nnote", wifi, {}));
    const QString uri = "otpauth://totp/ACME:me?secret=JBFHX9CSUMMI2IFV";
    QVERIFY(db()->saveField("TOTP", uri, wifi, {}));
    const QString card = db()->addItem({}, bankB, "Card", "document", false).itemId;
    QVERIFY(db()->saveField("PASS", "p", card, {}));
    const QDateTime created(QDate(2024, 3, 4), QTime(5, 6, 7), Qt::UTC);
    const QDateTime changed(QDate(2025, 8, 9), QTime(10, 11, 12), Qt::UTC);
    QVERIFY(db()->setItemTimes(wifi, created, changed));
    QVERIFY(db()->setItemTimes(card, created, changed));
    // Home is only needed as an empty folder in the wallet, and its id is never read.
    Q_UNUSED(home)

    const QList<QStringList> rows = csvRows(KeepassxcExport::build());
    QCOMPARE(rows.first(), CsvFormats::KeePassXCHeader);
    // Finds a row by the Title column (index 1). It returns an empty list when no row matches, so
    // a missing row fails at at().
    const auto rowOf = [&](const QString& title) {
        for (const QStringList& row : rows)
            if (row.value(1) == title)
                return row;
        return QStringList();
    };
    const QStringList wifiRow = rowOf("Wifi");
    // Group paths start at "Root", the name of KeePassXC's top group.
    QCOMPARE(wifiRow.at(0), QStringLiteral("Root/Bank"));
    // The note as it is, then the other fields below the marker, the date
    // as other programs read it; the key URI in its column; the times in UTC.
    QCOMPARE(wifiRow.at(5), note + "\n" + CsvFormats::FieldsMarker +
                                "\nExpiration date: 2026-12-15\nNote: second\n  note");
    QCOMPARE(wifiRow.at(6), uri);
    // Column 8 holds the change time and column 9 the creation time, both in UTC with a trailing
    // Z.
    QCOMPARE(wifiRow.at(8), QStringLiteral("2025-08-09T10:11:12Z"));
    QCOMPARE(wifiRow.at(9), QStringLiteral("2024-03-04T05:06:07Z"));
    // Two folders of one name stay two groups; an empty folder has its row.
    QCOMPARE(rowOf("Card").at(0), QStringLiteral("Root/Bank (2)"));
    // The empty folder gives a row of ten columns in which only the group is filled.
    QVERIFY(rows.contains(QStringList{"Root/Home", "", "", "", "", "", "", "", "", ""}));

    // Read back into a fresh wallet: every folder, value and time.
    QTemporaryDir dir;
    const QString path = dir.filePath("export.csv");
    QVERIFY(KeepassxcExport::writeFile(path));
    // In the expected tree, Card moves under "Bank (2)". One of the two identical "Bank/" lines is
    // swapped for "Bank (2)/", then the list is sorted again to match treeBelow order.
    QStringList original = treeBelow(RootItemId);
    original.replaceInStrings(QRegularExpression("^Bank/(?=Card)"), "Bank (2)/");
    original.removeOne("Bank/");
    original.append("Bank (2)/");
    original.sort();
    // A new wallet, so what is read back comes only from the file and not from the items still in
    // the database.
    freshWallet(Password);
    const QString imported = ImportWriter::write(ImportReader::readFile(path), ImportDay);
    QVERIFY(!imported.isEmpty());
    QStringList back = treeBelow(imported);
    // The sample content was exported too.
    QVERIFY2(back == original, qPrintable(back.join(" / ") + "\n" + original.join(" / ")));
    // Depth-first search by name that returns the full record from getItem. An empty itemId means
    // not found, so the recursion moves on to the next sibling.
    const std::function<ItemRecord(const QString&, const QString&)> find =
        [&](const QString& folder, const QString& name) {
            for (const ItemRecord& child : db()->listChildren(folder)) {
                if (child.name == name)
                    return db()->getItem(child.itemId);
                if (child.folder)
                    if (const ItemRecord below = find(child.itemId, name); below.itemId.size())
                        return below;
            }
            return ItemRecord();
        };
    const ItemRecord wifiBack = find(imported, "Wifi");
    // Both times survive export and import in UTC, to the second.
    QCOMPARE(isoTimestamp(wifiBack.createTimestamp), QStringLiteral("2024-03-04T05:06:07Z"));
    QCOMPARE(isoTimestamp(wifiBack.changeTimestamp), QStringLiteral("2025-08-09T10:11:12Z"));
}

void TestExchange::sameColumnsAsKeePassXC()
{
    const QString cli = QStandardPaths::findExecutable("keepassxc-cli");
    if (cli.isEmpty())
        QSKIP("keepassxc-cli (Debian's keepassxc) is not installed");
    // KeePassXC's own export of a database with one entry in a group.
    QTemporaryDir dir;
    const QString kdbx = dir.filePath("peer.kdbx");
    // Feeds the password lines on stdin, closes stdin so the tool does not wait for more, and
    // waits up to 120 seconds. Output is returned only on exit code 0, so any failure reads as
    // empty bytes.
    const auto run = [&](const QStringList& arguments, const QByteArray& input) {
        QProcess process;
        process.start(cli, arguments);
        process.write(input);
        process.closeWriteChannel();
        process.waitForFinished(120000);
        return process.exitCode() == 0 ? process.readAllStandardOutput() : QByteArray();
    };
    // db-create prints nothing with -q. Because a failure also gives empty output, the check that
    // the file exists follows.
    QVERIFY(run({"db-create", "-q", "-p", kdbx}, "pw\npw\n").isEmpty());
    QVERIFY(QFile::exists(kdbx));
    run({"mkdir", "-q", kdbx, "Bank"}, "pw\n");
    run({"add", "-q", "-u", "ann", "--url", "https://bank.example", kdbx, "Bank/Card"}, "pw\n");
    // The header plus at least one entry row is required. mkdir and add are not checked on their
    // own, and their effect shows up here.
    const QList<QStringList> peer = csvRows(run({"export", "-q", "-f", "csv", kdbx}, "pw\n"));
    QVERIFY(peer.size() >= 2);
    // KeePassXC's header must equal the one this program writes.
    QCOMPARE(CsvFormats::KeePassXCHeader, peer.first());
    const QStringList entry = peer.last();
    // The first step of a group is the root group, whatever its name.
    QVERIFY2(entry.at(0).endsWith("/Bank"), qPrintable(entry.at(0)));
    // Its times have the form ours are written in.
    const QRegularExpression iso("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ$");
    // Both time columns, 8 and 9, must match the pattern: four-digit year, then month, day, hours,
    // minutes and seconds, ending in Z.
    QVERIFY2(iso.match(entry.at(8)).hasMatch(), qPrintable(entry.at(8)));
    QVERIFY2(iso.match(entry.at(9)).hasMatch(), qPrintable(entry.at(9)));
    // And it reads as a KeePassXC export here.
    const QString path = dir.filePath("peer.csv");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // A second export run produces the file that the reader then has to recognise.
    file.write(run({"export", "-q", "-f", "csv", kdbx}, "pw\n"));
    file.close();
    const ImportPlan plan = ImportReader::readFile(path);
    QCOMPARE(plan.format, QStringLiteral("KeePassXC CSV"));
    QCOMPARE(plan.entries.size(), 1);
    // The entry's creation time column must parse into a valid time.
    QVERIFY(plan.entries.first().created.isValid());
}

void TestExchange::exportAsksFirst_data()
{
    // goOn answers the plain-text warning. password is typed into the prompt that follows. written
    // is whether a file must result.
    QTest::addColumn<bool>("goOn");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("written");
    QTest::newRow("all confirmed") << true << Password << true;
    QTest::newRow("warning declined") << false << QString() << false;
    QTest::newRow("wrong password") << true << "wrong" << false;
}

void TestExchange::exportAsksFirst()
{
    QFETCH(bool, goOn);
    QFETCH(QString, password);
    QFETCH(bool, written);
    QTemporaryDir dir;
    const QString path = dir.filePath("out.csv");
    ModalDriver driver;
    // Expected dialogs are queued in order: the warning first, then the password prompt and a
    // closing message, which come only when the warning is accepted.
    driver.expectMessage(goOn);
    if (goOn) {
        driver.expectPassword(password);
        driver.expectMessage(); // what came of it
    }
    bool asked = false;
    // The path lambda records whether it was called. The test requires that it is called only when
    // a file is written, so a refused warning or a wrong password ends the command before any file
    // is chosen.
    QCOMPARE(ExchangeCommands::exportFile(nullptr,
                                          [&] {
                                              asked = true;
                                              return path;
                                          }),
             written);
    // On failure, the dialogs that appeared without being expected are listed in the message.
    QVERIFY2(driver.allAnswered(), qPrintable(driver.unexpected().join(',')));
    QCOMPARE(asked, written);
    QCOMPARE(QFile::exists(path), written);
    // Whatever the answers, the first dialog must be the warning that the file will be plain text.
    QCOMPARE(driver.seen().first().title, QStringLiteral("Export every password?"));
    QVERIFY(driver.seen().first().text.contains("plain text"));
    // A wrong password leaves the wallet unlocked under the right one.
    QVERIFY(db()->hasPassword());
}

void TestExchange::droppedColumnsAreSaid_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("leftOut");
    // Each row expects one sentence naming the columns whose contents the reader drops. An empty
    // list means nothing was left out.
    QTest::newRow("Firefox: an empty column is not named")
        << "firefox.csv"
        << QStringList{"Columns not imported: formActionOrigin, guid, timeLastUsed."};
    QTest::newRow("LastPass") << "lastpass.csv" << QStringList{"Columns not imported: fav."};
    QTest::newRow("1Password") << "onepassword.csv"
                               << QStringList{"Columns not imported: Favorite."};
    QTest::newRow("Chrome: every column comes along") << "chrome.csv" << QStringList();
}

// The preview names the columns whose contents the import leaves behind.
void TestExchange::droppedColumnsAreSaid()
{
    QFETCH(QString, file);
    QFETCH(QStringList, leftOut);
    // Only the reader's leftOut is checked here, without opening a dialog.
    // importCommandShowsThePreview and the KeePass test read the dialog side.
    QCOMPARE(ImportReader::readFile(fixture(file)).leftOut, leftOut);
}

void TestExchange::importCommandShowsThePreview()
{
    // Held by a unique_ptr so it can be destroyed with reset() before `refused` is made, so the
    // two drivers never exist at once.
    auto driver = std::make_unique<ModalDriver>();
    QString counts;
    // The callback records the counts label, requires that Import is enabled for a plan without
    // problems, and clicks it.
    driver->expect("ImportDialog", [&counts](QWidget* dialog) {
        counts = dialog->findChild<QLabel*>("labelCounts")->text();
        QVERIFY(dialog->findChild<QPushButton*>("pushButtonImport")->isEnabled());
        ModalDriver::click(dialog, "pushButtonImport");
    });
    const QString folder =
        ExchangeCommands::importFile(nullptr, [] { return fixture("bitwarden_card.json"); });
    QVERIFY(driver->allAnswered());
    driver.reset();
    QVERIFY(!folder.isEmpty());
    // bitwarden_card.json holds 2 folders and 4 entries. Its fields are 5 + 6 + 1 + 5 = 17: Visa
    // 5, Me 6, the safe note 1, Bank 5.
    QCOMPARE(counts, QStringLiteral("2 folders, 4 items, 17 fields, into a new folder"));

    // With a problem, Import is off: the preview can only be cancelled.
    ModalDriver refused;
    // With problems the Import button is disabled and the problem text is shown, so the only way
    // out is Cancel. The command then returns an empty id.
    refused.expect("ImportDialog", [](QWidget* dialog) {
        QVERIFY(!dialog->findChild<QPushButton*>("pushButtonImport")->isEnabled());
        QVERIFY(dialog->findChild<QWidget*>("textProblems")->isVisible());
        ModalDriver::click(dialog, "pushButtonCancel");
    });
    QVERIFY(
        ExchangeCommands::importFile(nullptr, [] { return fixture("short_row.csv"); }).isEmpty());
    QVERIFY(refused.allAnswered());
}

// A KeePass database asks for its password, imports, and offers its
// attachment, saved private; importing it again with "Skip entries that are
// already in the wallet" adds nothing.
void TestExchange::keepassDatabaseImportsOnceWithItsAttachment()
{
    // The database opens with the shared test Password. The reader offers the database's one
    // attachment, and the test saves it into the temporary directory `saved`.
    const QString database = QStringLiteral(KELVARON_TEST_DATA "/kdbx/keepassxc_kdbx3.kdbx");
    QTemporaryDir saved;
    // Reused for both imports: types the right password and presses Open.
    const auto answerKey = [](QWidget* dialog) {
        ModalDriver::setText(dialog, "lineEditPassword", Password);
        ModalDriver::click(dialog, "pushButtonOpen");
    };
    QString leftOut;
    auto driver = std::make_unique<ModalDriver>();
    // A wrong password is said, and asked again.
    driver->expect("KdbxKeyDialog", [](QWidget* dialog) {
        ModalDriver::setText(dialog, "lineEditPassword", "wrong horse");
        ModalDriver::click(dialog, "pushButtonOpen");
    });
    driver->expectMessage();
    driver->expect("KdbxKeyDialog", answerKey);
    // Captures the dialog's list of what was left out before pressing Import.
    driver->expect("ImportDialog", [&leftOut](QWidget* dialog) {
        leftOut = dialog->findChild<QPlainTextEdit*>("textLeftOut")->toPlainText();
        ModalDriver::click(dialog, "pushButtonImport");
    });
    driver->expectMessage(); // save the attachments?
    driver->expectMessage(); // saved
    // The third lambda supplies the directory where accepted attachments are saved.
    const QString folder = ExchangeCommands::importFile(
        nullptr, [&] { return database; }, [&] { return saved.path(); });
    QVERIFY2(driver->allAnswered(), qPrintable(driver->unexpected().join(',')));
    QVERIFY(!folder.isEmpty());
    // The dialogs are seen in order: index 0 is the first key dialog and index 1 the message after
    // it, which must be the reader's wrong-key text.
    QCOMPARE(driver->seen()[1].text, KdbxReader::wrongKey());
    QVERIFY(leftOut.contains("recycle bin"));
    QVERIFY(leftOut.contains("Attached files: 1 (Почта üé: scan.bin)."));
    // An attachment is saved as "entry title - file name" and must match the fixture byte for
    // byte.
    const QString file = QDir(saved.path()).filePath(QStringLiteral("Почта üé - scan.bin"));
    QCOMPARE(fileBytes(file), fileBytes(KELVARON_TEST_DATA "/kdbx/attachment.bin"));
    // The saved attachment must not be readable by group or others.
    QCOMPARE(QFile(file).permissions() & (QFile::ReadGroup | QFile::ReadOther),
             QFile::Permissions());
    const QStringList first = treeBelow(folder);
    // The first import has exactly one Deploy key item.
    QCOMPARE(first.filter("Deploy key").size(), 1);

    // A new driver for the second run, whose order of dialogs differs: no wrong password, and no
    // attachment message.
    driver = std::make_unique<ModalDriver>();
    driver->expect("KdbxKeyDialog", answerKey);
    driver->expect("ImportDialog", [](QWidget* dialog) {
        // With duplicate skipping on, every entry is already present, so the import adds nothing
        // and returns an empty id.
        dialog->findChild<QCheckBox*>("checkBoxSkipDuplicates")->setChecked(true);
        ModalDriver::click(dialog, "pushButtonImport");
    });
    driver->expectMessage(); // nothing imported: all there
    QVERIFY(ExchangeCommands::importFile(nullptr, [&] { return database; }).isEmpty());
    QVERIFY2(driver->allAnswered(), qPrintable(driver->unexpected().join(',')));
    // The last message explains that nothing was imported because the entries are already in the
    // wallet.
    QVERIFY(driver->seen().last().text.contains("already in the wallet"));
}

KELVARON_TEST_MAIN(TestExchange)
#include "tst_exchange.moc"
