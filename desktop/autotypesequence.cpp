/*
 * Parses a KeePass-style auto-type sequence into Steps and then expands those Steps into Strokes
 * to send. parse scans the text once and collects modifier signs, which the add helper attaches to
 * the next step and then resets. add also merges unmodified text steps. strokes types text one
 * character at a time, fills fields through the caller's lookup, repeats keys and turns ClearField
 * into Control+a followed by Backspace. A failure in either phase returns an empty list and sets
 * error.
 */
#include "autotypesequence.h"

#include <QHash>

const QString AutoTypeSequence::Default = QStringLiteral("{USERNAME}{TAB}{PASSWORD}{ENTER}");

namespace {

// These field placeholders are accepted only without a count.
const QStringList FieldNames = {"TITLE", "USERNAME", "PASSWORD", "URL", "NOTES", "TOTP"};

// Key names other programs use for the same keys.
const QHash<QString, QString> KeyAliases = {{"BS", "BACKSPACE"}, {"BKSP", "BACKSPACE"},
                                            {"DEL", "DELETE"},   {"ESCAPE", "ESC"},
                                            {"RETURN", "ENTER"}, {"INSERT", "INS"}};

// Any other character gives NoModifier, which is how parse tells modifier signs apart from text.
int modifierOf(QChar sign)
{
    switch (sign.unicode()) {
    case '+':
        return AutoTypeSequence::Shift;
    case '^':
        return AutoTypeSequence::Control;
    case '%':
        return AutoTypeSequence::Alt;
    default:
        return AutoTypeSequence::NoModifier;
    }
}

} // namespace

const QStringList& AutoTypeSequence::keyNames()
{
    // The list is built once, on the first call: 15 named keys plus F1 to F16, 31 names in all.
    static const QStringList names = [] {
        QStringList all{"TAB",  "ENTER", "SPACE", "BACKSPACE", "DELETE", "INS",  "UP", "DOWN",
                        "LEFT", "RIGHT", "HOME",  "END",       "PGUP",   "PGDN", "ESC"};
        for (int f = 1; f <= 16; ++f)
            all.append(QStringLiteral("F%1").arg(f));
        return all;
    }();
    return names;
}

QList<AutoTypeSequence::Step> AutoTypeSequence::parse(const QString& sequence, QString* error)
{
    QList<Step> steps;
    int modifiers = NoModifier;
    // Pending modifiers go to this step only. "+ab" gives a Shift step for "a" and a plain step
    // for "b", while "ab" gives a single text step "ab".
    const auto add = [&](Step step) {
        step.modifiers = modifiers;
        modifiers = NoModifier;
        // Plain characters typed one after another make one text step.
        if (step.kind == Kind::Text && step.modifiers == NoModifier && !steps.isEmpty() &&
            steps.last().kind == Kind::Text && steps.last().modifiers == NoModifier)
            steps.last().text += step.text;
        else
            steps.append(step);
    };
    // Steps already collected are dropped: a sequence is accepted whole or not at all.
    const auto fail = [&](const QString& why) {
        *error = why;
        return QList<Step>();
    };
    for (int at = 0; at < sequence.size(); ++at) {
        const QChar c = sequence[at];
        if (modifierOf(c) != NoModifier) {
            // Signs add up: "^+a" holds Control|Shift (3) while "a" is typed.
            modifiers |= modifierOf(c);
            continue;
        }
        if (c == QLatin1Char('~')) {
            // "~" takes any pending modifiers like any other key, so "+~" is Shift+Enter.
            add({Kind::Key, QStringLiteral("ENTER"), 1, 0});
            continue;
        }
        if (c == QLatin1Char('}'))
            return fail(tr("A \"}\" stands alone at character %1; type it as {}}.").arg(at + 1));
        if (c != QLatin1Char('{')) {
            add({Kind::Text, QString(c), 1, 0});
            continue;
        }
        // A placeholder: its closing brace may be the character after the
        // opening one ({}} is a literal "}").
        const int close = sequence.indexOf(QLatin1Char('}'), at + 2);
        // A bare "{}" with nothing after it has no closing brace at or beyond at+2 and is refused
        // here.
        if (close < 0)
            return fail(tr("A \"{\" at character %1 is not closed.").arg(at + 1));
        const QString inside = sequence.mid(at + 1, close - at - 1);
        // The loop's ++at then resumes just after the closing brace.
        at = close;
        // A single special character in braces is typed literally: "{+}" types "+" instead of
        // holding Shift.
        if (inside.size() == 1 && QStringLiteral("{}+^%~").contains(inside)) {
            add({Kind::Text, inside, 1, 0});
            continue;
        }
        // The label after "S:" keeps its case, and only the prefix is normalised. "{S:}" has no
        // label and falls through to the checks below.
        if (inside.startsWith(QLatin1String("S:"), Qt::CaseInsensitive) && inside.size() > 2) {
            add({Kind::Field, QStringLiteral("S:") + inside.mid(2), 1, 0});
            continue;
        }
        const bool setsKeyDelay = inside.startsWith(QLatin1String("DELAY="), Qt::CaseInsensitive);
        // "DELAY=" is split off as its own name, so "{DELAY=50}" gives 50. Everything else is
        // split on whitespace, so "{tab 3}" gives ["tab", "3"], and toUpper makes the name
        // case-insensitive.
        const QStringList parts = setsKeyDelay
                                      ? QStringList{QStringLiteral("DELAY="), inside.mid(6)}
                                      : inside.simplified().split(QLatin1Char(' '));
        const QString name = parts.first().toUpper();
        bool numberOk = true;
        // A missing count counts as 1. A count that is not a number fails here, and so does a
        // negative one or more than one count.
        const int number = parts.size() > 1 ? parts[1].toInt(&numberOk) : 1;
        if (parts.size() > 2 || !numberOk || number < 0)
            return fail(tr("The placeholder {%1} has a count that is not a number.").arg(inside));
        if (name == QLatin1String("DELAY") || name == QLatin1String("DELAY=")) {
            // A delay needs an explicit count: "{DELAY 500}" waits 500 ms once, "{DELAY=500}" sets
            // 500 ms between later keys, and "{DELAY}" is refused.
            if (parts.size() < 2 || number > MaxDelayMs)
                return fail(
                    tr("{%1} needs a delay of 0 to %2 milliseconds.").arg(inside).arg(MaxDelayMs));
            add({setsKeyDelay ? Kind::KeyDelay : Kind::Delay, QString(), number, 0});
        } else if (name == QLatin1String("CLEARFIELD")) {
            add({Kind::ClearField, QString(), 1, 0});
        } else if (FieldNames.contains(name) && parts.size() == 1) {
            add({Kind::Field, name, 1, 0});
        } else if (keyNames().contains(KeyAliases.value(name, name))) {
            if (number < 1 || number > MaxRepeat)
                return fail(tr("{%1} repeats a key 1 to %2 times.").arg(inside).arg(MaxRepeat));
            add({Kind::Key, KeyAliases.value(name, name), number, 0});
        } else {
            return fail(tr("The placeholder {%1} is not one Kelvaron knows.").arg(inside));
        }
    }
    // A modifier with nothing after it would apply to nothing, so the whole sequence is refused.
    if (modifiers != NoModifier)
        return fail(tr("The sequence ends with \"+\", \"^\" or \"%\", which hold a key down "
                       "for the next one."));
    return steps;
}

QList<AutoTypeSequence::Stroke> AutoTypeSequence::strokes(const QList<Step>& steps,
                                                          const FieldLookup& lookup, QString* error)
{
    QList<Stroke> out;
    // Modifiers apply to every character. "\n" and "\t" become the Enter and Tab keys, and "\r" is
    // dropped, so "\r\n" in a field types a single Enter.
    const auto typeText = [&](const QString& text, int modifiers) {
        for (const QChar c : text) {
            if (c == QLatin1Char('\n'))
                out.append({Stroke::Kind::Key, QChar(), QStringLiteral("ENTER"), modifiers, 0});
            else if (c == QLatin1Char('\t'))
                out.append({Stroke::Kind::Key, QChar(), QStringLiteral("TAB"), modifiers, 0});
            else if (c != QLatin1Char('\r'))
                out.append({Stroke::Kind::Character, c, QString(), modifiers, 0});
        }
    };
    for (const Step& step : steps) {
        switch (step.kind) {
        case Kind::Text:
            typeText(step.text, step.modifiers);
            break;
        case Kind::Key:
            for (int i = 0; i < step.count; ++i)
                out.append({Stroke::Kind::Key, QChar(), step.text, step.modifiers, 0});
            break;
        case Kind::Field: {
            bool ok = false;
            // The lookup receives the placeholder as parsed, such as "PASSWORD" or "S:label". One
            // failed lookup discards every stroke built so far.
            const QString value = lookup(step.text, &ok);
            if (!ok) {
                *error = tr("The item has no field for {%1}, or it cannot be read.").arg(step.text);
                return {};
            }
            typeText(value, step.modifiers);
            break;
        }
        case Kind::Delay:
            out.append({Stroke::Kind::Wait, QChar(), QString(), NoModifier, step.count});
            break;
        case Kind::KeyDelay:
            out.append({Stroke::Kind::KeyDelay, QChar(), QString(), NoModifier, step.count});
            break;
        case Kind::ClearField:
            // The key name is a lowercase "a", held with Control to select everything before
            // Backspace deletes it.
            out.append({Stroke::Kind::Key, QChar(), QStringLiteral("a"), Control, 0});
            out.append({Stroke::Kind::Key, QChar(), QStringLiteral("BACKSPACE"), NoModifier, 0});
            break;
        }
    }
    return out;
}
