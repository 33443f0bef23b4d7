/*
 * Checks the About dialog: the format of its build line, the labels it shows (title, version,
 * links, licence notice), and that its stay-on-top flag follows the General/stayontop setting.
 */
#include "about.h"
#include "testenvironment.h"

#include <QLabel>
#include <QRegularExpression>
#include <QSettings>
#include <QtTest>

class TestAbout : public QObject
{
    Q_OBJECT

private slots:
    void buildText();
    void contents();
    void staysOnTopWithAPinnedWindow_data();
    void staysOnTopWithAPinnedWindow();
};

void TestAbout::buildText()
{
    // The build number is zero-padded to five digits, so 106 becomes 00106, and the timestamp
    // follows as given.
    QCOMPARE(About::buildText(106, "2013-09-29 01:31:08"),
             QStringLiteral("Build 00106, 2013-09-29 01:31:08"));
}

void TestAbout::contents()
{
    About about(nullptr);
    QCOMPARE(about.windowTitle(), QStringLiteral("Kelvaron Desktop"));
    QCOMPARE(about.findChild<QLabel*>("label_2")->text(), QStringLiteral("Version 1.0 ALPHA"));
    // Only the shape of the build line is checked, since its number and time depend on the build.
    QVERIFY(QRegularExpression("^Build \\d{5}, \\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}$")
                .match(about.findChild<QLabel*>("labelBuild")->text())
                .hasMatch());
    QVERIFY(about.findChild<QLabel*>("homepageLabel")->openExternalLinks());
    QVERIFY(about.findChild<QLabel*>("emailLabel")->text().contains("mailto:"));
    // The licence the program is given under, as LICENSE says (whatever
    // the year of the notice).
    const QString notice = about.findChild<QLabel*>("label_4")->text();
    QVERIFY2(notice.endsWith(QStringLiteral("Tormelin Software. Free software under the MIT "
                                            "licence.")),
             qPrintable(notice));
    QVERIFY(!notice.contains(QStringLiteral("All rights reserved")));
}

void TestAbout::staysOnTopWithAPinnedWindow_data()
{
    QTest::addColumn<bool>("pinned");
    QTest::newRow("pinned") << true;
    QTest::newRow("not pinned") << false;
}

void TestAbout::staysOnTopWithAPinnedWindow()
{
    QFETCH(bool, pinned);
    // The setting is written before the dialog is built, and the two data rows set it both ways,
    // so the flag must follow it each time.
    QSettings().setValue("General/stayontop", pinned);
    About about(nullptr);
    QCOMPARE(bool(about.windowFlags() & Qt::WindowStaysOnTopHint), pinned);
}

KELVARON_TEST_MAIN(TestAbout)
#include "tst_about.moc"
