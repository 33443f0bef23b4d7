/*
 * Reads KeePass KDBX fixture databases under a password and, for some, a key file, and checks the
 * resulting import plan in two ways: against fixed names and values, and against the plan that
 * keepassxc-cli's XML export of the same file gives through the XML reader. Other tests flip
 * single bytes or craft oversized headers, blocks, key-derivation settings and documents, and
 * check that each fault gives its own refusal and an empty plan. Hand-written XML documents check
 * the order in which protected values take their part of the inner stream, and how
 * one-time-password forms are converted. Summaries sort each entry's fields and then the whole
 * list, so the order a producer writes in does not matter.
 */
#include "importreader.h"
#include "importsummary.h"
#include "kdbxinnerstream.h"
#include "kdbxreader.h"
#include "keepassxml.h"
#include "testenvironment.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Password of every fixture; it is also piped to keepassxc-cli on its standard input.
const QString Password = QStringLiteral("correct horse");

QString fixture(const QString& name)
{
    // KELVARON_TEST_DATA is a string literal joined to "/kdbx/" at compile time.
    return QStringLiteral(KELVARON_TEST_DATA "/kdbx/") + name;
}

ImportReader::Credentials credentials(const QString& password, const QString& keyFile)
{
    // An empty key file name gives an empty byte array, meaning no key file; otherwise the file's
    // bytes, not its path, are passed.
    return {password, keyFile.isEmpty() ? QByteArray() : fileBytes(fixture(keyFile))};
}

// Every entry's summary, its fields in a fixed order: producers order an
// entry's own strings as they like.
QStringList summaries(const ImportPlan& plan)
{
    QStringList all;
    // Taken by value, so sorting its fields leaves the plan untouched.
    for (ImportPlan::Entry entry : plan.entries) {
        std::sort(entry.fields.begin(), entry.fields.end(),
                  [](const ImportPlan::Field& a, const ImportPlan::Field& b) {
                      // std::tie compares code, then label, then value, so the same fields from
                      // two producers end in the same order.
                      return std::tie(a.code, a.label, a.value) <
                             std::tie(b.code, b.label, b.value);
                  });
        all.append(importSummary(entry));
    }
    // The summaries are sorted as well, so entry order does not matter either.
    all.sort();
    return all;
}

// What keepassxc-cli reads from the same file, exported as XML and read by
// the XML path, which shares no code with the decryption.
ImportPlan keepassxcExport(const QString& file, const QString& keyFile)
{
    QProcess cli;
    QStringList arguments{"export", "-q", "-f", "xml"};
    if (!keyFile.isEmpty())
        arguments << "-k" << fixture(keyFile);
    cli.start(QStringLiteral("keepassxc-cli"), arguments << fixture(file));
    // The password goes to standard input followed by a newline, and closing the channel ends the
    // input.
    cli.write((Password + "\n").toUtf8());
    cli.closeWriteChannel();
    // A 60-second timeout or a non-zero exit gives an empty plan, which fixtures then fails on its
    // empty-entries check.
    if (!cli.waitForFinished(60000) || cli.exitCode() != 0)
        return ImportPlan();
    return KeePassXml::read(cli.readAllStandardOutput(), QStringLiteral("export"));
}

const ImportPlan::Entry* entryNamed(const ImportPlan& plan, const QString& title)
{
    // First entry with exactly that title, or null.
    for (const ImportPlan::Entry& entry : plan.entries)
        if (entry.title == title)
            return &entry;
    return nullptr;
}

QString fieldValue(const ImportPlan::Entry& entry, const QString& codeOrLabel)
{
    // A field matches by its code, or by its label only when it has no code, so a custom field
    // labelled like a code is never taken for it.
    for (const ImportPlan::Field& field : entry.fields)
        if (field.code == codeOrLabel || (field.code.isEmpty() && field.label == codeOrLabel))
            return field.value;
    // "(none)" marks an absent field so it differs from an empty value; the Bank check relies on
    // this.
    return QStringLiteral("(none)");
}

QByteArray flipped(const QByteArray& bytes, int at)
{
    QByteArray changed = bytes;
    // Negative positions count from the end, so -5 in a 1000-byte file changes byte 995; only the
    // lowest bit of that byte is toggled.
    changed[at < 0 ? changed.size() + at : at] =
        char(changed[at < 0 ? changed.size() + at : at] ^ 0x01);
    return changed;
}

} // namespace

class TestKdbx : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Fails instead of skipping, because every fixtures row compares against the CLI's export.
        if (QStandardPaths::findExecutable(QStringLiteral("keepassxc-cli")).isEmpty())
            QFAIL("keepassxc-cli (Debian's keepassxc) is needed: tools/install-deps.sh --tests");
    }

    void fixtures_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("keyFile");
        QTest::addColumn<QString>("format");
        // True when the fixture has a recycle bin that the plan must report as left out.
        QTest::addColumn<bool>("recycleBin");
        QTest::addColumn<int>("attachments");
        // The entries with older versions: the source gives one; KeePassXC
        // keeps a version when it adds an attachment, and pykeepass copies it.
        QTest::addColumn<int>("withHistory");
        QTest::newRow("KeePassXC, KDBX 3.1, AES-KDF") << "keepassxc_kdbx3.kdbx"
                                                      << ""
                                                      << "KDBX 3.1" << true << 1 << 2;
        QTest::newRow("KeePassXC, key file 2.0") << "keepassxc_kdbx3_keyx.kdbx"
                                                 << "keepassxc.keyx"
                                                 << "KDBX 3.1" << true << 0 << 1;
        QTest::newRow("pykeepass, KDBX 4, Argon2d") << "pykeepass_argon2d.kdbx"
                                                    << ""
                                                    << "KDBX 4.0" << false << 1 << 2;
        QTest::newRow("pykeepass, key file XML 1.0") << "pykeepass_argon2d_xml10.kdbx"
                                                     << "key_xml10.key"
                                                     << "KDBX 4.0" << false << 1 << 2;
        QTest::newRow("pykeepass, 32-byte key file") << "pykeepass_argon2d_raw32.kdbx"
                                                     << "key_raw32.key"
                                                     << "KDBX 4.0" << false << 1 << 2;
        QTest::newRow("pykeepass, any file as key") << "pykeepass_argon2d_anykey.kdbx"
                                                    << "key_any.key"
                                                    << "KDBX 4.0" << false << 1 << 2;
        QTest::newRow("pykeepass, KDBX 3.1, hex key file") << "pykeepass_kdbx3_hexkey.kdbx"
                                                           << "key_hex64.key"
                                                           << "KDBX 3.1" << true << 1 << 2;
        QTest::newRow("ChaCha20, Argon2id") << "own_chacha20_argon2id.kdbx"
                                            << ""
                                            << "KDBX 4.1" << true << 1 << 1;
        QTest::newRow("Twofish, AES-KDF") << "own_twofish_aeskdf.kdbx"
                                          << ""
                                          << "KDBX 4.1" << true << 1 << 1;
    }

    // Every fixture reads to the tree keepassxc-cli exports of it, and to
    // the names and values source.xml gave it.
    void fixtures()
    {
        QFETCH(QString, file);
        QFETCH(QString, keyFile);
        QFETCH(QString, format);
        QFETCH(bool, recycleBin);
        QFETCH(int, attachments);
        QFETCH(int, withHistory);
        // readFile takes a path; the plan must carry no refusal and must be writable.
        const ImportPlan plan =
            ImportReader::readFile(fixture(file), credentials(Password, keyFile));
        QVERIFY2(plan.refusal.isEmpty(), qPrintable(plan.refusal));
        QVERIFY(plan.canBeWritten());
        // The format text must contain the expected version, such as KDBX 4.1.
        QVERIFY2(plan.format.contains(format), qPrintable(plan.format));
        const ImportPlan exported = keepassxcExport(file, keyFile);
        QVERIFY(!exported.entries.isEmpty());
        // Both readers must agree on every entry and on the empty folders.
        QCOMPARE(summaries(plan), summaries(exported));
        QCOMPARE(plan.emptyFolders, exported.emptyFolders);

        // Three entries, because the deleted one is left out.
        QCOMPARE(plan.entries.size(), 3);
        const ImportPlan::Entry* deploy = entryNamed(plan, "Deploy key");
        QVERIFY(deploy);
        QCOMPARE(deploy->folderPath, QStringList({"Work", "Servers", "Production"}));
        QCOMPARE(fieldValue(*deploy, "USER"), QStringLiteral("deploy"));
        QCOMPARE(fieldValue(*deploy, "PASS"), QStringLiteral("p@ss \"quoted\" <&> ,;"));
        QCOMPARE(fieldValue(*deploy, "LINK"), QStringLiteral("https://deploy.example.com/login"));
        QCOMPARE(fieldValue(*deploy, "NOTE"),
                 QStringLiteral("First line\nsecond line, with a comma"));
        // Custom strings have no code and are found by their label.
        QCOMPARE(fieldValue(*deploy, "Port"), QStringLiteral("2222"));
        QCOMPARE(fieldValue(*deploy, "API secret"), QStringLiteral("s3cr3t-ключ"));
        QCOMPARE(
            fieldValue(*deploy, "TOTP"),
            QStringLiteral("otpauth://totp/Example:alice?secret=JBFHX9CSUMMI2IFV&issuer=Example"));
        QCOMPARE(fieldValue(*deploy, "OLDP"), QStringLiteral("older-pass"));
        QCOMPARE(fieldValue(*deploy, "EXPD"), QStringLiteral("2030-05-17"));
        QCOMPARE(fieldValue(*deploy, "Tags"), QStringLiteral("deploy, ops"));
        const ImportPlan::Entry* mail = entryNamed(plan, "Почта üé");
        QVERIFY(mail);
        QCOMPARE(mail->folderPath, QStringList({"Work"}));
        QCOMPARE(fieldValue(*mail, "USER"), QStringLiteral("юлия@example.org"));
        QCOMPARE(fieldValue(*mail, "PASS"), QStringLiteral("пароль-ü"));
        const ImportPlan::Entry* bank = entryNamed(plan, "Bank");
        QVERIFY(bank);
        QCOMPARE(bank->folderPath, QStringList());
        // Bank has no password field at all.
        QCOMPARE(fieldValue(*bank, "PASS"), QStringLiteral("(none)"));
        QCOMPARE(plan.emptyFolders, QList<QStringList>({{"Empty folder"}}));
        QVERIFY(!entryNamed(plan, "Deleted thing"));
        // The left-out notes mention a recycle bin only for the fixtures that have one.
        QCOMPARE(plan.leftOut.join(" ").contains("recycle bin"), recycleBin);
        // The count of entries with history must appear in exactly this sentence.
        QVERIFY(plan.leftOut.join(" ").contains(
            QStringLiteral("Entries with older versions: %1.").arg(withHistory)));

        QCOMPARE(plan.attachments.size(), attachments);
        if (attachments > 0) {
            QCOMPARE(plan.attachments[0].entryTitle, QStringLiteral("Почта üé"));
            QCOMPARE(plan.attachments[0].name, QStringLiteral("scan.bin"));
            // The attachment's bytes must equal attachment.bin exactly.
            QCOMPARE(plan.attachments[0].content, fileBytes(fixture("attachment.bin")));
        }
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("keyFile");
        QTest::addColumn<int>("flip"); // a byte to change; 0 for none, negative from the end
        QTest::addColumn<QString>("message");
        // A wrong password, a wrong key file and a missing key file all give the same wrongKey
        // message.
        const QString wrongKey = KdbxReader::wrongKey();
        QTest::newRow("KDBX 4, wrong password") << "pykeepass_argon2d.kdbx"
                                                << "wrong horse"
                                                << "" << 0 << wrongKey;
        QTest::newRow("KDBX 4, wrong key file")
            << "pykeepass_argon2d_xml10.kdbx" << Password << "key_raw32.key" << 0 << wrongKey;
        QTest::newRow("KDBX 4, key file missing")
            << "pykeepass_argon2d_raw32.kdbx" << Password << "" << 0 << wrongKey;
        QTest::newRow("KDBX 3.1, wrong password") << "keepassxc_kdbx3.kdbx"
                                                  << "wrong horse"
                                                  << "" << 0 << wrongKey;
        QTest::newRow("KDBX 3.1, wrong key file")
            << "keepassxc_kdbx3_keyx.kdbx" << Password << "key_hex64.key" << 0 << wrongKey;
        // A flip at byte 40 is caught by the header's checksum.
        QTest::newRow("header byte") << "own_twofish_aeskdf.kdbx" << Password << "" << 40
                                     << "header is damaged: it does not match its checksum";
        // -100 in the Twofish file damages block 0, while -5 in the ChaCha20 file damages block 1;
        // the KDBX 3.1 row checks only the shared wording.
        QTest::newRow("block byte") << "own_twofish_aeskdf.kdbx" << Password << "" << -100
                                    << "block 0 does not match its check";
        QTest::newRow("block HMAC byte") << "own_chacha20_argon2id.kdbx" << Password << "" << -5
                                         << "block 1 does not match its check";
        QTest::newRow("KDBX 3.1 block byte")
            << "keepassxc_kdbx3.kdbx" << Password << "" << -40 << "does not match its check";
    }

    // Each fault is refused with its own message, and nothing is read.
    void refusals()
    {
        QFETCH(QString, file);
        QFETCH(QString, password);
        QFETCH(QString, keyFile);
        QFETCH(int, flip);
        QFETCH(QString, message);
        QByteArray bytes = fileBytes(fixture(file));
        // Zero means the fixture is read unchanged.
        if (flip != 0)
            bytes = flipped(bytes, flip);
        // read takes the bytes rather than a path, so the altered copy is read.
        const ImportPlan plan = ImportReader::read(bytes, credentials(password, keyFile));
        QVERIFY2(plan.refusal.contains(message), qPrintable(plan.refusal));
        // A refused plan must be neither writable nor carry any entry or attachment.
        QVERIFY(!plan.canBeWritten());
        QVERIFY(plan.entries.isEmpty());
        QVERIFY(plan.attachments.isEmpty());
    }

    void hostile_data()
    {
        QTest::addColumn<QString>("shape");
        QTest::addColumn<QString>("message");
        QTest::newRow("header field of 4 GB") << "header4gb"
                                              << "header is damaged";
        QTest::newRow("block larger than the file") << "bigblock"
                                                    << "larger than the file";
        QTest::newRow("Argon2 asking for 1 TiB") << "argon2memory"
                                                 << "more work or memory";
        QTest::newRow("gzip bomb") << "bomb"
                                   << "unpacks to more than 256 MiB";
        QTest::newRow("groups 10,000 deep") << "deep"
                                            << "nested more than 100 levels deep";
        QTest::newRow("1,000,000 entries") << "many"
                                           << "more than 100000 entries";
    }

    // Crafted databases are refused with a clear message, and nothing is
    // read from them. The last three are well-formed files of the right
    // password, written by the fixture script.
    void hostile()
    {
        QFETCH(QString, shape);
        QFETCH(QString, message);
        // Every shape starts from the ChaCha20 fixture, and the byte-level ones alter it in place.
        QByteArray bytes = fileBytes(fixture("own_chacha20_argon2id.kdbx"));
        if (shape == "header4gb") {
            // The first field (cipher, id 2) declares 0xFFFFFFFF bytes.
            QCOMPARE(bytes[12], char(2));
            bytes.replace(13, 4, QByteArray(4, '\xff'));
        } else if (shape == "argon2memory") {
            // The key derivation's memory (u64 "M") is read before any check.
            const QByteArray name = QByteArray::fromHex("050100000"
                                                        "04d08000000");
            // at > 0 requires the name to be found, and not at the very start of the file.
            const int at = bytes.indexOf(name);
            QVERIFY(at > 0);
            bytes.replace(at + name.size(), 8, QByteArray::fromHex("0000000000010000"));
        } else if (shape == "bigblock") {
            // The last block, empty, declares 1 GB of data.
            bytes.replace(bytes.size() - 4, 4, QByteArray::fromHex("00000040"));
        } else {
            // The remaining shapes are generated by the fixture script into a temporary folder,
            // which is removed when dir goes out of scope.
            QTemporaryDir dir;
            const QString path = dir.filePath("hostile.kdbx");
            QProcess script;
            script.start("/usr/bin/python3",
                         {fixture("write_kdbx4.py"), path, "chacha20", "aeskdf", shape});
            QVERIFY(script.waitForFinished(120000));
            // A failing script shows its standard error as the message.
            QVERIFY2(script.exitCode() == 0, script.readAllStandardError().constData());
            bytes = fileBytes(path);
        }
        QElapsedTimer timer;
        timer.start();
        const ImportPlan plan = ImportReader::read(bytes, credentials(Password, QString()));
        // The time each refusal takes is logged in the test output.
        qInfo("%s refused in %lld ms", qPrintable(shape), timer.elapsed());
        QVERIFY2(plan.refusal.contains(message), qPrintable(plan.refusal));
        QVERIFY(!plan.canBeWritten());
        QVERIFY(plan.entries.isEmpty());
    }

    void protectedValuesInDocumentOrder_data()
    {
        QTest::addColumn<quint32>("streamId");
        QTest::newRow("Salsa20 (KDBX 3.1)") << quint32(KdbxInnerStream::Salsa20);
        QTest::newRow("ChaCha20 (KDBX 4)") << quint32(KdbxInnerStream::ChaCha20);
    }

    // A protected attachment in the pool is bytes, not text, and takes its
    // part of the stream before the entries' protected strings do.
    void protectedValuesInDocumentOrder()
    {
        QFETCH(quint32, streamId);
        const QByteArray key("a key of the inner stream");
        const QByteArray binary = QByteArray::fromHex("00ff2062696e6172792080813c26");
        KdbxInnerStream hider(streamId, key);
        // One stream object protects the binary and then the password, in that order, so the
        // reader recovers both only by consuming the pool's binary first.
        const QByteArray hiddenBinary = hider.unprotect(binary).toBase64();
        const QByteArray hiddenPassword = hider.unprotect("пароль").toBase64();
        const QByteArray document =
            "<KeePassFile><Meta><Binaries><Binary ID=\"0\" Protected=\"True\">" + hiddenBinary +
            "</Binary></Binaries></Meta><Root><Group><Name>Root</Name><Entry>"
            "<String><Key>Title</Key><Value>T</Value></String>"
            "<String><Key>Password</Key><Value Protected=\"True\">" +
            hiddenPassword +
            "</Value></String><Binary><Key>file.bin</Key><Value Ref=\"0\"/></Binary>"
            "</Entry></Group></Root></KeePassFile>";
        // A fresh stream with the same id and key starts from the same position as the one that
        // protected the values.
        KdbxInnerStream reader(streamId, key);
        const ImportPlan plan = KeePassXml::read(document, "test", &reader);
        QVERIFY2(plan.refusal.isEmpty(), qPrintable(plan.refusal));
        QCOMPARE(plan.entries.size(), 1);
        QCOMPARE(fieldValue(plan.entries[0], "PASS"), QStringLiteral("пароль"));
        QCOMPARE(plan.attachments.size(), 1);
        // The attachment is compared as raw bytes, without any text decoding.
        QCOMPARE(plan.attachments[0].content, binary);
    }

    void otpForms_data()
    {
        QTest::addColumn<QStringList>("strings"); // key=value
        QTest::addColumn<QString>("totp");
        QTest::addColumn<QString>("others");
        QTest::newRow("otp, a key URI")
            << QStringList{"otp=otpauth://totp/A?secret=JBFHX9CSUMMI2IFV&period=60"}
            << "otpauth://totp/A?secret=JBFHX9CSUMMI2IFV&period=60"
            << "";
        // Spaces in the seed are dropped, and the period;digits settings become parameters: 30;8
        // gives digits=8&period=30.
        QTest::newRow("TOTP Seed with its settings")
            << QStringList{"TOTP Seed=JBSW Y3DP EHPK 3PXP", "TOTP Settings=30;8"}
            << "otpauth://totp/?secret=JBFHX9CSUMMI2IFV&digits=8&period=30"
            << "";
        // A seed without settings stays as the bare secret.
        QTest::newRow("TOTP Seed alone")
            << QStringList{"TOTP Seed=JBFHX9CSUMMI2IFV"} << "JBFHX9CSUMMI2IFV"
            << "";
        // The hex secret becomes the URI's secret, and each TimeOtp setting becomes a parameter,
        // with HMAC-SHA-256 written as SHA256; Other stays an ordinary field.
        QTest::newRow("TimeOtp, hex secret and settings")
            << QStringList{"TimeOtp-Secret-Hex=48656c6c6f21deadbeef", "TimeOtp-Length=7",
                           "TimeOtp-Period=45", "TimeOtp-Algorithm=HMAC-SHA-256", "Other=kept"}
            << "otpauth://totp/?secret=JBFHX9CSUMMI2IFV&digits=7&period=45&algorithm=SHA256"
            << "Other=kept";
    }

    // The forms KeePass programs keep a one-time-password key in become one
    // one-time-password field; their settings are not left as fields.
    void otpForms()
    {
        QFETCH(QStringList, strings);
        QFETCH(QString, totp);
        QFETCH(QString, others);
        QByteArray document = "<KeePassFile><Root><Group><Name>Root</Name><Entry>"
                              "<String><Key>Title</Key><Value>T</Value></String>";
        for (const QString& string : strings)
            document += "<String><Key>" + string.section('=', 0, 0).toUtf8() + "</Key><Value>" +
                        string.section('=', 1).toUtf8().replace("&", "&amp;") + "</Value></String>";
        document += "</Entry></Group></Root></KeePassFile>";
        const ImportPlan plan = KeePassXml::read(document, "test");
        QVERIFY2(plan.refusal.isEmpty(), qPrintable(plan.refusal));
        QCOMPARE(fieldValue(plan.entries.value(0), "TOTP"), totp);
        QStringList rest;
        // Fields without a code are the leftover custom strings, joined with ';' for the
        // comparison.
        for (const ImportPlan::Field& field : plan.entries.value(0).fields)
            if (field.code.isEmpty())
                rest.append(field.label + "=" + field.value);
        QCOMPARE(rest.join(';'), others);
    }

    void keyFileOfVersion2_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("valid");
        const QByteArray file = fileBytes(fixture("keepassxc.keyx"));
        QTest::newRow("as written") << file << true;
        // The hash value's first character, just after the six characters of Hash=".
        const int hash = file.indexOf("Hash=\"") + 6;
        QTest::newRow("hash changed") << flipped(file, hash) << false;
    }

    // A version 2.0 key file whose hash does not match is damaged, not a
    // wrong key.
    void keyFileOfVersion2()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, valid);
        // The KDBX 3.1 fixture that was made with the version 2.0 key file.
        const ImportPlan plan = ImportReader::read(fileBytes(fixture("keepassxc_kdbx3_keyx.kdbx")),
                                                   {Password, content});
        // The content as written must give no refusal, and a changed hash must give one.
        QCOMPARE(plan.refusal.isEmpty(), valid);
        if (!valid)
            QVERIFY2(plan.refusal.contains("key file is damaged"), qPrintable(plan.refusal));
    }
};

QTEST_MAIN(TestKdbx)
#include "tst_kdbx.moc"
