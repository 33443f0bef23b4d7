/*
 * Table-driven checks of how WindowMatcher picks entries for a window title from a fixed candidate
 * list, and of how it reduces a host name to its registrable part. Each candidate gives an id, a
 * display name, web addresses and an optional window pattern.
 */
#include "windowmatcher.h"

#include <QtTest>

class TestWindowMatcher : public QObject
{
    Q_OBJECT

private slots:
    void matches_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("registrable part of a host")
            << "Sign in to GitHub — Chromium" << QStringList{"github"};
        QTest::newRow("whole host") << "accounts.example.org - Firefox" << QStringList{"example"};
        QTest::newRow("name, accents and case folded")
            << "PÓCZTA ŽÁBA – mail" << QStringList{"poczta"};
        // The first candidate's id comes before bank, although Bank appears earlier in the title.
        QTest::newRow("two matches") << "Bank and GitHub" << QStringList{"github", "bank"};
        QTest::newRow("window pattern overrides the guess")
            << "Terminal — ssh deploy@host" << QStringList{"ssh"};
        // The candidate's name Deploy is in this title, yet nothing is returned. Once its pattern
        // fails, the name no longer counts.
        QTest::newRow("pattern must match the whole title")
            << "Not a Terminal — ssh deploy@host" << QStringList();
        QTest::newRow("second-level suffix") << "BBC iPlayer" << QStringList{"bbc"};
        QTest::newRow("nothing") << "Untitled document" << QStringList();
        QTest::newRow("no title") << "" << QStringList();
    }

    void matches()
    {
        QFETCH(QString, title);
        QFETCH(QStringList, ids);
        WindowMatcher matcher;
        // The ssh candidate's host matches the first title's host, yet only the first candidate is
        // returned there. A candidate with a pattern is therefore not matched by its host.
        matcher.setCandidates({
            {"github", "Code", {"https://accounts.github.com/login"}, {}},
            {"example", "Work mail", {"accounts.example.org"}, {}},
            {"poczta", "Poczta Žaba", {}, {}},
            {"bank", "Bank", {}, {}},
            // Its name and host are in the first title, but its pattern decides.
            {"ssh", "Deploy", {"https://github.com"}, "Terminal*ssh deploy@*"},
            {"bbc", "News", {"https://www.bbc.co.uk"}, {}},
            {"short", "ab", {"http://x.io"}, {}},
        });
        // The candidate short, named ab, is never returned. Even the accent row, which folds to a
        // title containing ab, yields only poczta.
        QCOMPARE(matcher.match(title), ids);
    }

    void registrablePart_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("part");
        QTest::newRow("subdomain") << "accounts.github.com"
                                   << "github";
        // The two-level suffix is skipped to reach the part before it, and a host with no dots
        // comes back whole.
        QTest::newRow("two-level suffix") << "www.bbc.co.uk"
                                          << "bbc";
        QTest::newRow("bare") << "localhost"
                              << "localhost";
    }

    void registrablePart()
    {
        QFETCH(QString, host);
        QFETCH(QString, part);
        QCOMPARE(WindowMatcher::registrablePart(host), part);
    }
};

QTEST_GUILESS_MAIN(TestWindowMatcher)
#include "tst_windowmatcher.moc"
