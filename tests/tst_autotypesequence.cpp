/*
 * Tests the auto-type sequence language without any window. parse turns a sequence string into
 * steps (text runs, named keys with repeat counts and modifiers, fields, delays, key delays,
 * clear-field) and refuses malformed input with a message and no steps. strokes expands parsed
 * steps into single characters, keys and pauses through a field lookup. The helpers build expected
 * steps with count 1 and no modifiers unless told otherwise.
 */
#include "autotypesequence.h"

#include <QtTest>

using Step = AutoTypeSequence::Step;
using Kind = AutoTypeSequence::Kind;
Q_DECLARE_METATYPE(QList<AutoTypeSequence::Step>)

namespace {

Step text(const QString& characters, int modifiers = 0)
{
    // A whole run of characters sits in one text step, whose count is always 1.
    return {Kind::Text, characters, 1, modifiers};
}

Step key(const QString& name, int count = 1, int modifiers = 0)
{
    return {Kind::Key, name, count, modifiers};
}

Step field(const QString& name)
{
    return {Kind::Field, name, 1, 0};
}

} // namespace

class TestAutoTypeSequence : public QObject
{
    Q_OBJECT

private slots:
    void parses_data()
    {
        QTest::addColumn<QString>("sequence");
        QTest::addColumn<QList<Step>>("steps");
        QTest::newRow("the default")
            << AutoTypeSequence::Default
            << QList<Step>{field("USERNAME"), key("TAB"), field("PASSWORD"), key("ENTER")};
        QTest::newRow("every field") << "{TITLE}{URL}{NOTES}{TOTP}{S:Account number}"
                                     << QList<Step>{field("TITLE"), field("URL"), field("NOTES"),
                                                    field("TOTP"), field("S:Account number")};
        // Names match in any case and come out upper-case.
        QTest::newRow("any case") << "{username}{Tab}"
                                  << QList<Step>{field("USERNAME"), key("TAB")};
        // Aliases give one name: BS and BACKSPACE both give BACKSPACE, DEL gives DELETE.
        QTest::newRow("keys and aliases")
            << "{SPACE}{BS}{BACKSPACE}{DEL}{UP}{DOWN}{LEFT}{RIGHT}{HOME}{END}{PGUP}{PGDN}{ESC}{F1}"
               "{F16}"
            << QList<Step>{key("SPACE"), key("BACKSPACE"), key("BACKSPACE"), key("DELETE"),
                           key("UP"),    key("DOWN"),      key("LEFT"),      key("RIGHT"),
                           key("HOME"),  key("END"),       key("PGUP"),      key("PGDN"),
                           key("ESC"),   key("F1"),        key("F16")};
        QTest::newRow("repeats") << "{TAB 3}{LEFT 100}"
                                 << QList<Step>{key("TAB", 3), key("LEFT", 100)};
        // A space before the time gives a Delay step, an equals sign a KeyDelay step; both keep
        // the number as the count.
        QTest::newRow("delays") << "a{DELAY 250}b{DELAY=40}c"
                                << QList<Step>{text("a"),
                                               {Kind::Delay, QString(), 250, 0},
                                               text("b"),
                                               {Kind::KeyDelay, QString(), 40, 0},
                                               text("c")};
        // A special character in braces is literal, and neighbouring literals merge into one step:
        // {{}x{}}{+}{^}{%}{~} gives the single text {x}+^%~.
        QTest::newRow("literal braces and signs")
            << "{{}x{}}{+}{^}{%}{~}" << QList<Step>{text("{x}+^%~")};
        QTest::newRow("text runs with spaces and quotes")
            << "say \"hi\" ü ж" << QList<Step>{text("say \"hi\" ü ж")};
        // ^, + and % put Control, Shift and Alt on the next character or key only, and a lone ~ is
        // Enter.
        QTest::newRow("modifiers and tilde")
            << "^a+{TAB}%{F4}~x"
            << QList<Step>{text("a", AutoTypeSequence::Control),
                           key("TAB", 1, AutoTypeSequence::Shift),
                           key("F4", 1, AutoTypeSequence::Alt), key("ENTER"), text("x")};
        QTest::newRow("clear field")
            << "{CLEARFIELD}{PASSWORD}"
            << QList<Step>{{Kind::ClearField, QString(), 1, 0}, field("PASSWORD")};
    }

    void parses()
    {
        QFETCH(QString, sequence);
        QFETCH(QList<Step>, steps);
        QString error;
        const QList<Step> parsed = AutoTypeSequence::parse(sequence, &error);
        QCOMPARE(error, QString());
        // Sizes are compared first so the indexed loop never reads past the parsed list.
        QCOMPARE(parsed.size(), steps.size());
        for (int i = 0; i < steps.size(); ++i) {
            QCOMPARE(int(parsed[i].kind), int(steps[i].kind));
            QCOMPARE(parsed[i].text, steps[i].text);
            QCOMPARE(parsed[i].count, steps[i].count);
            QCOMPARE(parsed[i].modifiers, steps[i].modifiers);
        }
    }

    void refuses_data()
    {
        QTest::addColumn<QString>("sequence");
        QTest::addColumn<QString>("error");
        QTest::newRow("unknown placeholder") << "{USERNAME}{PASWORD}"
                                             << "{PASWORD} is not one";
        QTest::newRow("unclosed brace") << "{USERNAME"
                                        << "is not closed";
        QTest::newRow("lone closing brace") << "a}b"
                                            << "stands alone";
        QTest::newRow("count not a number") << "{TAB x}"
                                            << "not a number";
        // Repeat counts run from 1 to 100, so 101 fails; delays are capped too, and DELAY 10001
        // fails with the same message as a DELAY with no time.
        QTest::newRow("too many repeats") << "{TAB 101}"
                                          << "1 to 100 times";
        QTest::newRow("delay without time") << "{DELAY}"
                                            << "needs a delay";
        QTest::newRow("delay too long") << "{DELAY 10001}"
                                        << "needs a delay";
        // Fields take no count, so PASSWORD 2 is reported as an unknown placeholder.
        QTest::newRow("field with a count") << "{PASSWORD 2}"
                                            << "is not one";
        QTest::newRow("dangling modifier") << "abc^"
                                           << "ends with";
    }

    // Each fault is said, and nothing is to be typed.
    void refuses()
    {
        QFETCH(QString, sequence);
        QFETCH(QString, error);
        QString problem;
        // An empty step list marks a refusal; the message only has to contain the fragment.
        QVERIFY(AutoTypeSequence::parse(sequence, &problem).isEmpty());
        QVERIFY2(problem.contains(error), qPrintable(problem));
    }

    // Fields become characters; line breaks and tabs in a value become
    // keys; a missing field stops everything.
    void strokes()
    {
        QString error;
        // S:Note names a custom field; the lookup knows only that name and reports any other as
        // missing through ok.
        const QList<Step> steps = AutoTypeSequence::parse("{S:Note}{DELAY 5}{TAB 2}", &error);
        const auto lookup = [](const QString& name, bool* ok) {
            *ok = name == "S:Note";
            return QStringLiteral("a\nb\tc");
        };
        const QList<AutoTypeSequence::Stroke> strokes =
            AutoTypeSequence::strokes(steps, lookup, &error);
        QCOMPARE(error, QString());
        QStringList shown;
        // Renders each stroke compactly, a character as itself, a key in brackets and a pause in
        // parentheses, so the result compares as one string.
        for (const AutoTypeSequence::Stroke& stroke : strokes)
            shown.append(stroke.kind == AutoTypeSequence::Stroke::Kind::Character
                             ? QString(stroke.character)
                         : stroke.kind == AutoTypeSequence::Stroke::Kind::Key
                             ? "[" + stroke.key + "]"
                             : "(" + QString::number(stroke.ms) + ")");
        // The newline in the value became ENTER and its tab became TAB, the delay a pause of 5,
        // and the count of 2 two TAB strokes.
        QCOMPARE(shown.join(""), QStringLiteral("a[ENTER]b[TAB]c(5)[TAB][TAB]"));
        // When the lookup reports a field missing, no strokes come back and the error names the
        // placeholder.
        QVERIFY(
            AutoTypeSequence::strokes(AutoTypeSequence::parse("{S:Other}", &error), lookup, &error)
                .isEmpty());
        QVERIFY(error.contains("{S:Other}"));
    }
};

QTEST_GUILESS_MAIN(TestAutoTypeSequence)
#include "tst_autotypesequence.moc"
