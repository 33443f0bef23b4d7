/*
 * Recognises which exporter wrote a CSV header and turns the rows below it into an ImportPlan.
 * detect lowers and trims the column names, then tests fixed sets of required columns in an order
 * that keeps broader layouts from taking narrower ones. map builds one name-to-position table and
 * wraps each record in a Row. It hands the Row to the matching per-format function, which fills an
 * EntryBuilder with the built-in codes USER, PASS, LINK, NOTE and TOTP. Afterwards it records the
 * table's own parse error and the ignored columns that held data.
 */
#include "csvformats.h"

#include "entrybuilder.h"

#include <algorithm>
#include <QCoreApplication>
#include <QDateTime>
#include <QHash>
#include <QRegularExpression>

// The names keep their export spelling and case; detection and lookup lower-case them through
// columnsOf.
const QStringList CsvFormats::KeePassXCHeader = {
    QStringLiteral("Group"),    QStringLiteral("Title"), QStringLiteral("Username"),
    QStringLiteral("Password"), QStringLiteral("URL"),   QStringLiteral("Notes"),
    QStringLiteral("TOTP"),     QStringLiteral("Icon"),  QStringLiteral("Last Modified"),
    QStringLiteral("Created")};

const QString CsvFormats::FieldsMarker = QStringLiteral("----- Kelvaron fields -----");

namespace {

// Lower-case, as columnsOf stores the header; a header needs every name in a set, in any order and
// among any other columns.
const QStringList KeePassXCRequired = {"group", "title", "username", "password", "url", "notes"};
const QStringList BitwardenRequired = {"folder",         "type",           "name",     "notes",
                                       "login_username", "login_password", "login_uri"};
const QStringList LastPassRequired = {"url", "username", "password", "extra", "name", "grouping"};
const QStringList FirefoxRequired = {"url", "username", "password", "httprealm",
                                     "formactionorigin"};
const QStringList OnePasswordRequired = {"title", "username", "password"};
// Columns only 1Password's layouts have beside the ones Safari shares.
const QStringList OnePasswordOwn = {"archived", "favorite", "tags", "type"};
const QStringList SafariRequired = {"title", "url", "username", "password", "otpauth"};
const QStringList ChromeRequired = {"name", "url", "username", "password"};

// Column positions by lower-case name.
QHash<QString, int> columnsOf(const QStringList& header)
{
    QHash<QString, int> columns;
    for (int i = 0; i < header.size(); ++i)
        columns.insert(header[i].trimmed().toLower(), i);
    return columns;
}

bool hasAll(const QHash<QString, int>& columns, const QStringList& names)
{
    for (const QString& name : names)
        if (!columns.contains(name))
            return false;
    return true;
}

QStringList folderPathOf(const QString& path)
{
    // "Root//A/" gives ["Root", "A"]; an empty path gives an empty list, that is, the top level.
    return path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

const QString TotpLabel = QStringLiteral("TOTP");

// A row's columns by name; an empty text for a column the file lacks.
class Row
{
public:
    // Holds references only, so a Row must not outlive the record or the position table it was
    // made from.
    Row(const Csv::Record& record, const QHash<QString, int>& at) : m_record(record), m_at(at) {}
    QString operator()(const char* name) const { return column(QLatin1String(name)); }
    QString column(const QString& name) const
    {
        // fields.value also yields an empty text when a short record has no field at that
        // position.
        return m_at.contains(name) ? m_record.fields.value(m_at.value(name)) : QString();
    }
    int line() const { return m_record.line; }

private:
    const Csv::Record& m_record;
    const QHash<QString, int>& m_at;
};

// Firefox's times: milliseconds since 1970.
QDateTime millisecondsTime(const QString& text)
{
    bool ok = false;
    // "1700000000000" gives that instant in UTC; blank, zero, negative or non-numeric text gives
    // an invalid time.
    const qint64 milliseconds = text.trimmed().toLongLong(&ok);
    return ok && milliseconds > 0 ? QDateTime::fromMSecsSinceEpoch(milliseconds, Qt::UTC)
                                  : QDateTime();
}

ImportPlan::Entry chromeEntry(const Row& row)
{
    EntryBuilder entry(row.line(), {}, row("name"));
    entry.add("USER", row("username"));
    entry.add("PASS", row("password"));
    entry.add("LINK", row("url"));
    entry.add("NOTE", row("note"));
    return entry.take();
}

ImportPlan::Entry firefoxEntry(const Row& row)
{
    // The host as the address writes it (QUrl would give an international
    // name in its ASCII form).
    static const QRegularExpression Host(QStringLiteral("^[a-z][a-z0-9+.-]*://([^/:?#]+)"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch host = Host.match(row("url").trimmed());
    EntryBuilder entry(row.line(), {}, host.hasMatch() ? host.captured(1) : row("url"));
    entry.add("USER", row("username"));
    entry.add("PASS", row("password"));
    entry.add("LINK", row("url"));
    ImportPlan::Entry taken = entry.take();
    // Set after take, since EntryBuilder carries no times.
    taken.created = millisecondsTime(row("timecreated"));
    taken.modified = millisecondsTime(row("timepasswordchanged"));
    return taken;
}

ImportPlan::Entry safariEntry(const Row& row)
{
    EntryBuilder entry(row.line(), {}, row("title"));
    entry.add("USER", row("username"));
    entry.add("PASS", row("password"));
    entry.add("LINK", row("url"));
    entry.add("NOTE", row("notes"));
    entry.add("TOTP", row("otpauth"));
    return entry.take();
}

// 1Password: the known columns on the built-in labels, every other column
// as a field of its name; archived items go to a folder of their own.
ImportPlan::Entry onePasswordEntry(const Row& row, const QStringList& header)
{
    // Only the text "true", in any case and with spaces around it, marks an item as archived.
    const bool archived = row("archived").trimmed().compare("true", Qt::CaseInsensitive) == 0;
    EntryBuilder entry(row.line(),
                       archived ? QStringList{QCoreApplication::translate("", "Archived")}
                                : QStringList(),
                       row("title"));
    entry.add("USER", row("username"));
    entry.add("PASS", row("password"));
    entry.add("LINK", row("url"));
    entry.add("TOTP", row("otpauth"));
    entry.add("NOTE", row("notes"));
    static const QStringList Known = {"title", "url",      "username", "password", "otpauth",
                                      "notes", "archived", "favorite", "tags"};
    // Every column outside Known becomes a named field under its header spelling, "type" among
    // them. addNamed maps a name such as "email" to a built-in code and drops blank values.
    for (const QString& name : header)
        if (!Known.contains(name.trimmed().toLower()))
            entry.addNamed(name, row.column(name.trimmed().toLower()));
    // Tags are split on commas and semicolons, deduplicated and sorted into one "Tags" field.
    entry.addTags({row("tags")});
    return entry.take();
}

// LastPass: a secure note (address http://sn) keeps its typed data as
// "NoteType:" and "Name:Value" lines, the free text last after "Notes:".
ImportPlan::Entry lastPassEntry(const Row& row)
{
    // LastPass nests groups with backslashes: "Work\Mail" gives the path ["Work", "Mail"].
    const QStringList path = row("grouping").split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    EntryBuilder entry(row.line(), path, row("name"));
    entry.add("USER", row("username"));
    entry.add("PASS", row("password"));
    entry.add("TOTP", row("totp"));
    const QString extra = row("extra");
    // Only this exact address, spaces aside, marks a secure note; any other row keeps extra as its
    // plain note.
    if (row("url").trimmed() != QLatin1String("http://sn")) {
        entry.add("LINK", row("url"));
        entry.add("NOTE", extra);
        return entry.take();
    }
    // A secure note without typed data keeps its whole text as the note.
    if (!extra.startsWith(QLatin1String("NoteType:"))) {
        entry.add("NOTE", extra);
        return entry.take();
    }
    // "NoteType:Server\nHost:h\nNotes:a\nb" gives the field Host = "h" and the note "a\nb". Lines
    // without a colon, or starting with one, are dropped.
    const QStringList lines = extra.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const int colon = lines[i].indexOf(QLatin1Char(':'));
        const QString name = lines[i].left(colon);
        if (name == QLatin1String("Notes")) {
            entry.add(
                "NOTE",
                (QStringList{lines[i].mid(colon + 1)} + lines.mid(i + 1)).join(QLatin1Char('\n')));
            break;
        }
        if (colon > 0 && name != QLatin1String("NoteType"))
            entry.addNamed(name, lines[i].mid(colon + 1));
    }
    return entry.take();
}

// KeePassXC's times: ISO 8601, UTC.
QDateTime utcTime(const QString& text)
{
    // A time without a zone parses as local time and is then relabelled UTC without shifting its
    // clock reading; a time with an offset keeps it.
    QDateTime time = QDateTime::fromString(text.trimmed(), Qt::ISODate);
    if (time.isValid() && time.timeSpec() == Qt::LocalTime)
        time.setTimeSpec(Qt::UTC);
    return time;
}

// KeePassXC: Group is "Root/A/B", the first step being the database's root
// group. A row with nothing but its group is a folder without entries.
void addKeePassXCRow(ImportPlan* plan, const Row& column)
{
    // mid(1) drops the root step: "Root/A/B" gives ["A", "B"], and "Root" alone gives the top
    // level.
    const QStringList path = folderPathOf(column("group")).mid(1);
    const bool folderOnly = (column("title") + column("username") + column("password") +
                             column("url") + column("notes") + column("totp"))
                                .trimmed()
                                .isEmpty();
    // A folder-only row under the root alone adds nothing, since the root needs no folder.
    if (folderOnly) {
        if (!path.isEmpty())
            plan->addFolder(column.line(), path);
        return;
    }
    EntryBuilder entry(column.line(), path, column("title"));
    entry.add("USER", column("username"));
    entry.add("PASS", column("password"));
    entry.add("LINK", column("url"));
    // Splits out the fields of Kelvaron's own export that follow FieldsMarker; any other note
    // stays whole.
    entry.addNotes(column("notes"));
    entry.addNamed(TotpLabel, column("totp"), true);
    ImportPlan::Entry taken = entry.take();
    taken.created = utcTime(column("created"));
    taken.modified = utcTime(column("last modified"));
    plan->add(taken);
}

// Bitwarden: several addresses in login_uri are separated by commas, and
// custom fields are "name: value" lines.
ImportPlan::Entry bitwardenEntry(const Row& column)
{
    EntryBuilder entry(column.line(), folderPathOf(column("folder")), column("name"));
    entry.add("USER", column("login_username"));
    entry.add("PASS", column("login_password"));
    for (const QString& uri : column("login_uri").split(QLatin1Char(','), Qt::SkipEmptyParts))
        entry.add("LINK", uri.trimmed());
    entry.add("NOTE", column("notes"));
    for (const QString& line : column("fields").split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // "PIN: 1234" gives the field PIN = "1234"; a line without ": ", or starting with it, is
        // dropped.
        const int colon = line.indexOf(QLatin1String(": "));
        if (colon > 0)
            entry.addNamed(line.left(colon), line.mid(colon + 2));
    }
    // Added last, and as a secret field.
    entry.addNamed(TotpLabel, column("login_totp"), true);
    return entry.take();
}

} // namespace

// The first match wins. Firefox comes before Chrome because both have url, username and password.
// Safari comes before Chrome, and 1Password before Safari only when it has one of its own columns.
CsvFormats::Kind CsvFormats::detect(const QStringList& header)
{
    const QHash<QString, int> columns = columnsOf(header);
    if (hasAll(columns, KeePassXCRequired))
        return Kind::KeePassXC;
    if (hasAll(columns, BitwardenRequired))
        return Kind::Bitwarden;
    if (hasAll(columns, LastPassRequired))
        return Kind::LastPass;
    if (hasAll(columns, FirefoxRequired))
        return Kind::Firefox;
    const bool onePasswordOwn =
        std::any_of(OnePasswordOwn.begin(), OnePasswordOwn.end(),
                    [&](const QString& name) { return columns.contains(name); });
    if (hasAll(columns, OnePasswordRequired) && onePasswordOwn)
        return Kind::OnePassword;
    if (hasAll(columns, SafariRequired))
        return Kind::Safari;
    if (hasAll(columns, ChromeRequired))
        return Kind::Chrome;
    return Kind::Unknown;
}

// Unknown gets an empty name.
QString CsvFormats::name(Kind kind)
{
    switch (kind) {
    case Kind::KeePassXC:
        return QCoreApplication::translate("", "KeePassXC CSV");
    case Kind::Bitwarden:
        return QCoreApplication::translate("", "Bitwarden CSV");
    case Kind::LastPass:
        return QCoreApplication::translate("", "LastPass CSV");
    case Kind::Firefox:
        return QCoreApplication::translate("", "Firefox CSV");
    case Kind::OnePassword:
        return QCoreApplication::translate("", "1Password CSV");
    case Kind::Safari:
        return QCoreApplication::translate("", "Safari CSV");
    case Kind::Chrome:
        return QCoreApplication::translate("", "Chrome, Edge or Brave CSV");
    case Kind::Unknown:
        break;
    }
    return {};
}

namespace {

// The columns of each format that no field takes.
QStringList droppedColumns(CsvFormats::Kind kind)
{
    // Lower-case header names; a format not listed drops no columns that are reported.
    switch (kind) {
    case CsvFormats::Kind::Bitwarden:
        return {"favorite", "reprompt"};
    case CsvFormats::Kind::LastPass:
        return {"fav"};
    case CsvFormats::Kind::Firefox:
        return {"httprealm", "formactionorigin", "guid", "timelastused"};
    case CsvFormats::Kind::OnePassword:
        return {"favorite"};
    default:
        return {};
    }
}

// Says in the plan which of the dropped columns hold anything.
void noteDroppedColumns(CsvFormats::Kind kind, const Csv::Table& table, ImportPlan* plan)
{
    // Expects the header as the first record, as map does. Each dropped column is named once, by
    // its header spelling, when any later row holds non-blank text in it, rows of the wrong width
    // included.
    const QStringList header = table.records.first().fields;
    QStringList used;
    for (int column = 0; column < header.size(); ++column) {
        if (!droppedColumns(kind).contains(header[column].trimmed().toLower()))
            continue;
        for (int i = 1; i < table.records.size(); ++i)
            if (!table.records[i].fields.value(column).trimmed().isEmpty()) {
                used.append(header[column].trimmed());
                break;
            }
    }
    if (!used.isEmpty())
        plan->leftOut.append(QCoreApplication::translate("", "Columns not imported: %1.")
                                 .arg(used.join(QStringLiteral(", "))));
}

} // namespace

// The table must hold at least the header record. Unknown rows are read as Chrome, so the caller
// decides whether an unrecognised header is mapped at all.
ImportPlan CsvFormats::map(Kind kind, const Csv::Table& table)
{
    ImportPlan plan;
    plan.format = name(kind);
    const QStringList header = table.records.first().fields;
    const QHash<QString, int> columns = columnsOf(header);
    for (int i = 1; i < table.records.size(); ++i) {
        const Csv::Record& record = table.records[i];
        // With a 7-column header, a 6-field row is skipped with the problem "6 columns where the
        // header has 7".
        if (record.fields.size() != header.size()) {
            plan.addProblem(record.line,
                            QCoreApplication::translate("", "%1 columns where the header has %2")
                                .arg(record.fields.size())
                                .arg(header.size()));
            continue;
        }
        const Row row(record, columns);
        switch (kind) {
        case Kind::KeePassXC:
            addKeePassXCRow(&plan, row);
            break;
        case Kind::Bitwarden:
            plan.add(bitwardenEntry(row));
            break;
        case Kind::LastPass:
            plan.add(lastPassEntry(row));
            break;
        case Kind::Firefox:
            plan.add(firefoxEntry(row));
            break;
        case Kind::OnePassword:
            plan.add(onePasswordEntry(row, header));
            break;
        case Kind::Safari:
            plan.add(safariEntry(row));
            break;
        case Kind::Chrome:
        case Kind::Unknown:
            plan.add(chromeEntry(row));
            break;
        }
    }
    // The table's parse error goes in after the row problems, on its own line number.
    if (!table.error.isEmpty())
        plan.addProblem(table.errorLine, table.error);
    noteDroppedColumns(kind, table, &plan);
    return plan;
}
