/*
 * Assembles one ImportPlan::Entry from the values an import format hands over. The constructor
 * fixes the source line, the folder path and a trimmed title, with "(untitled)" for a blank one.
 * Each add method appends a field and skips blank values. addNamed turns another manager's field
 * names into built-in codes where it knows them. addNotes unpacks Kelvaron's own field block from
 * a note. take guesses the icon from the title and every LINK value, then returns the entry.
 */
#include "entrybuilder.h"

#include "csvformats.h"
#include "iconguess.h"

#include <QCoreApplication>
#include <QHash>
#include <QRegularExpression>

namespace {

// Field names of other managers that mean one of Kelvaron's built-in labels,
// in lower case.
const QHash<QString, QString>& builtInNames()
{
    // Keys are lower-case; addNamed looks up the trimmed label lowered, and a name not listed
    // gives an empty code, that is, a field of its own label only.
    static const QHash<QString, QString> names = {{"user name", "USER"},
                                                  {"username", "USER"},
                                                  {"login", "USER"},
                                                  {"password", "PASS"},
                                                  {"web page", "LINK"},
                                                  {"url", "LINK"},
                                                  {"uri", "LINK"},
                                                  {"website", "LINK"},
                                                  {"note", "NOTE"},
                                                  {"notes", "NOTE"},
                                                  {"e-mail", "MAIL"},
                                                  {"email", "MAIL"},
                                                  {"card number", "CARD"},
                                                  {"number", "CARD"},
                                                  {"expiration date", "EXPD"},
                                                  {"expiration", "EXPD"},
                                                  {"pin code", "PINC"},
                                                  {"pin", "PINC"},
                                                  {"name", "NAME"},
                                                  {"phone", "PHON"},
                                                  {"address", "ADDR"},
                                                  {"previous password", "OLDP"},
                                                  {"totp", "TOTP"},
                                                  {"otp", "TOTP"},
                                                  {"one-time password", "TOTP"}};
    return names;
}

const QString NoteCode = QStringLiteral("NOTE");

} // namespace

EntryBuilder::EntryBuilder(int line, const QStringList& folderPath, const QString& title)
{
    m_entry.line = line;
    m_entry.folderPath = folderPath;
    m_entry.title =
        title.trimmed().isEmpty() ? QCoreApplication::translate("", "(untitled)") : title.trimmed();
}

void EntryBuilder::add(const QString& code, const QString& value)
{
    // Blankness is judged on the trimmed text, but the value is stored untrimmed.
    if (value.trimmed().isEmpty())
        return;
    m_entry.fields.append({code, QString(), value, false});
}

void EntryBuilder::addNamed(const QString& name, const QString& value, bool secret)
{
    if (value.trimmed().isEmpty())
        return;
    // The label keeps its spelling: "Email" is stored as MAIL with the label "Email".
    const QString label =
        name.trimmed().isEmpty() ? QCoreApplication::translate("", "Field") : name.trimmed();
    m_entry.fields.append({builtInNames().value(label.toLower()), label, value, secret});
}

void EntryBuilder::addNotes(const QString& notes)
{
    const QStringList lines = notes.split(QLatin1Char('\n'));
    // The marker must be a whole line exactly equal to FieldsMarker; without it the note is kept
    // unsplit.
    const int marker = lines.indexOf(CsvFormats::FieldsMarker);
    if (marker < 0) {
        add(NoteCode, notes);
        return;
    }
    // The text above the marker becomes the note; blank text adds nothing.
    add(NoteCode, lines.mid(0, marker).join(QLatin1Char('\n')));
    QList<QPair<QString, QString>> fields;
    for (const QString& line : lines.mid(marker + 1)) {
        const int colon = line.indexOf(QLatin1String(": "));
        // A line starting with two spaces continues the last field: "Address: 1 Road" followed by
        // "  Town" gives "1 Road\nTown". A line with neither form becomes a NOTE field of its own.
        if (line.startsWith(QLatin1String("  ")) && !fields.isEmpty())
            fields.last().second += QLatin1Char('\n') + line.mid(2);
        else if (colon > 0)
            fields.append({line.left(colon), line.mid(colon + 2)});
        else
            add(NoteCode, line);
    }
    // Fields are added only after the loop, once every continuation line has been joined.
    for (const auto& field : fields)
        addNamed(field.first, field.second);
}

void EntryBuilder::addTags(const QStringList& texts)
{
    // "b; a, b" gives the single field "a, b"; all-blank texts give an empty value, which addNamed
    // skips.
    static const QRegularExpression Separators(QStringLiteral("[;,]"));
    QStringList tags;
    for (const QString& text : texts)
        for (const QString& tag : text.split(Separators))
            if (!tag.trimmed().isEmpty() && !tags.contains(tag.trimmed()))
                tags.append(tag.trimmed());
    tags.sort();
    addNamed(QCoreApplication::translate("", "Tags"), tags.join(QStringLiteral(", ")));
}

ImportPlan::Entry EntryBuilder::take()
{
    QStringList addresses;
    for (const ImportPlan::Field& field : m_entry.fields)
        if (field.code == QLatin1String("LINK"))
            addresses.append(field.value);
    // The builder keeps its entry, so take returns a copy with the icon guessed from the fields
    // added so far.
    m_entry.icon = guessItemIcon(m_entry.title, addresses);
    return m_entry;
}
