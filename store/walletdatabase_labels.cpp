// Field type ("label") operations of WalletDatabase.
#include "randomstring.h"
#include "rowreader.h"
#include "walletdatabase.h"

#include <algorithm>
#include <QCoreApplication>
#include <QSet>
#include <QSqlQuery>
#include <QTranslator>
#include <QVariant>

namespace {

// One built-in field type. code is stored as field_type, and name is the English name, marked for
// translation but kept untranslated here.
struct BuiltInLabel
{
    const char* code;
    const char* name;
    const char* valueType;
    const char* icon;
};

// The built-in labels, in the order insertBuiltInLabels adds them. Names are translated at use
// with an empty context. shownName uses the first entry that matches a code.
const BuiltInLabel BuiltInLabels[] = {
    {"MAIL", QT_TRANSLATE_NOOP("", "E-mail"), "mail", "labelmail2"},
    {"EXPD", QT_TRANSLATE_NOOP("", "Expiration date"), "date", "labelcalendar"},
    {"PASS", QT_TRANSLATE_NOOP("", "Password"), "pass", "labelpass"},
    {"NOTE", QT_TRANSLATE_NOOP("", "Note"), "text", "labeldoc"},
    {"LINK", QT_TRANSLATE_NOOP("", "Web page"), "link", "labelworld"},
    {"ACNT", QT_TRANSLATE_NOOP("", "Account"), "text", "labelmanhead"},
    {"CARD", QT_TRANSLATE_NOOP("", "Card number"), "text", "labelcreditcard"},
    {"NAME", QT_TRANSLATE_NOOP("", "Name"), "text", "labelpencil"},
    {"PHON", QT_TRANSLATE_NOOP("", "Phone"), "phon", "labelphone"},
    {"PINC", QT_TRANSLATE_NOOP("", "PIN code"), "text", "labelasterisk"},
    {"USER", QT_TRANSLATE_NOOP("", "User name"), "text", "labelman"},
    {"OLDP", QT_TRANSLATE_NOOP("", "Previous password"), "text", "labelpass"},
    {"DATE", QT_TRANSLATE_NOOP("", "Date"), "date", "labelcalendar2"},
    {"TIME", QT_TRANSLATE_NOOP("", "Time"), "time", "labelclock"},
    {"SNUM", QT_TRANSLATE_NOOP("", "Serial number"), "text", "labelnumber"},
    {"ADDR", QT_TRANSLATE_NOOP("", "Address"), "text", "labelhome"},
    {"SQUE", QT_TRANSLATE_NOOP("", "Secret question"), "text", "labelquestion"},
    {"SANS", QT_TRANSLATE_NOOP("", "Secret answer"), "text", "labelinfo3"},
    {"TOTP", QT_TRANSLATE_NOOP("", "One-time password"), "totp", "labeltotp"},
    {"CONF", QT_TRANSLATE_NOOP("", "Conflicting value"), "text", "labelwarning"},
    {"ATWN", QT_TRANSLATE_NOOP("", "Auto-type window"), "text", "labeldesktop"},
    {"ATSQ", QT_TRANSLATE_NOOP("", "Auto-type sequence"), "text", "labelkeyboard"},
};

// The Russian names of the built-in labels, as a wallet made in Russian
// stores them: from the program's own catalogue, when it is linked in.
const QTranslator& russianNames()
{
    // Loaded on the first call and kept, never deleted, for the life of the program. A
    // function-local static is initialised only once. If the catalogue cannot be loaded, translate
    // returns an empty string, and only the English name is then recognised as a default.
    static QTranslator* translator = [] {
        auto* loaded = new QTranslator;
        loaded->load(QStringLiteral("kelvaron_ru"), QStringLiteral(":/translations/"));
        return loaded;
    }();
    return *translator;
}

// A built-in label is shown in the language in use unless the user renamed
// it: a stored name that is its English or Russian default is the default.
QString shownName(const QString& code, const QString& stored)
{
    // A code with no entry in the table keeps its stored name.
    for (const BuiltInLabel& label : BuiltInLabels) {
        if (code != QLatin1String(label.code))
            continue;
        const QString english = QLatin1String(label.name);
        // Example for NOTE: a stored "Note", or its Russian catalogue text, is the default and
        // shows as translate("", "Note") in the current language. A stored "Memo" counts as a
        // rename and shows exactly as stored.
        const bool renamed =
            stored != english && stored != russianNames().translate("", label.name);
        return renamed ? stored : QCoreApplication::translate("", label.name);
    }
    return stored;
}

} // namespace

// Builds a record from the row the query is on. field_type is read first because labelNamePlace
// needs it to decipher the name with readPlain. Only rows flagged system go through shownName; a
// custom label's name is shown as stored.
LabelRecord WalletDatabase::labelFromRow(const RowReader& row) const
{
    LabelRecord record;
    record.fieldType = row.text(QStringLiteral("field_type"));
    record.labelName =
        readPlain(row.bytes(QStringLiteral("label_name")), labelNamePlace(record.fieldType));
    record.valueType = row.text(QStringLiteral("value_type"));
    record.system = row.flag(QStringLiteral("system"));
    if (record.system)
        record.labelName = shownName(record.fieldType, record.labelName);
    record.icon = row.text(QStringLiteral("icon"));
    return record;
}

// Looks up one row by code, whether or not it is deleted. An unknown code or a failed query
// returns a default LabelRecord.
LabelRecord WalletDatabase::getLabel(const QString& fieldType)
{
    QSqlQuery query;
    query.prepare(QStringLiteral("SELECT * FROM kelvaron_labels WHERE field_type=:fieldType ;"));
    query.bindValue(QStringLiteral(":fieldType"), fieldType);
    if (query.exec() && query.next())
        return labelFromRow(RowReader(query));
    return {};
}

// kind 1 gives custom labels, kind 2 gives built-in ones, and any other value gives all labels.
// Every choice leaves out rows marked deleted. A failed exec gives an empty list because next()
// then returns false.
QList<LabelRecord> WalletDatabase::listLabels(int kind)
{
    QString sql;
    switch (kind) {
    case 1:
        sql = QStringLiteral("SELECT * FROM kelvaron_labels WHERE system='0' AND deleted='0';");
        break;
    case 2:
        sql = QStringLiteral("SELECT * FROM kelvaron_labels WHERE system='1' AND deleted='0';");
        break;
    default:
        sql = QStringLiteral("SELECT * FROM kelvaron_labels WHERE deleted='0';");
        break;
    }
    // The select already returns whole rows: read them rather than select
    // each label again by its code.
    QList<LabelRecord> labels;
    QSqlQuery query;
    // A forward-only query lets the driver step through the result without caching the rows it has
    // passed.
    query.setForwardOnly(true);
    query.exec(sql);
    const RowReader row(query);
    while (query.next())
        labels.append(labelFromRow(row));
    return labels;
}

// Writes one row without starting a write of its own, so callers wrap it in write(). The name is
// enciphered with storedPlain at the same place labelFromRow deciphers it from. system is stored
// as 1 or 0 to match the '1' and '0' the selects compare with.
bool WalletDatabase::insertLabel(const QString& fieldType, const QString& labelName,
                                 const QString& icon, const QString& valueType, bool system,
                                 const QString& now)
{
    return execBound(
        QStringLiteral("INSERT INTO kelvaron_labels (field_type, label_name, value_type, icon, "
                       "system, change_timestamp, deleted )  VALUES (:fieldTypeValue,"
                       ":labelNameValue,:valueTypeValue,:iconValue, :systemValue, :changeValue, "
                       ":deletedValue ) "),
        {{QStringLiteral(":fieldTypeValue"), fieldType},
         {QStringLiteral(":labelNameValue"), storedPlain(labelName, labelNamePlace(fieldType))},
         {QStringLiteral(":valueTypeValue"), valueType},
         {QStringLiteral(":iconValue"), icon},
         {QStringLiteral(":systemValue"), system ? 1 : 0},
         {QStringLiteral(":changeValue"), now},
         {QStringLiteral(":deletedValue"), 0}});
}

bool WalletDatabase::addLabel(const QString& fieldType, const QString& labelName,
                              const QString& icon, const QString& valueType, bool system)
{
    // One timestamp is handed to write and also stored as the row's change time, so the two agree.
    const QString now = currentTimestamp();
    return write(now, Touch::OnCommit,
                 [&] { return insertLabel(fieldType, labelName, icon, valueType, system, now); });
}

// The existence check does not filter on deleted, so a deleted label's code is never handed out
// again. Returns the new code, or an empty string when the insert fails.
QString WalletDatabase::addCustomLabel(const QString& labelName, const QString& icon,
                                       const QString& valueType)
{
    const QString code = unusedId(LabelCodeLength, [this](const QString& candidate) {
        return rowExists(
            QStringLiteral("SELECT * FROM kelvaron_labels WHERE field_type=:fieldType ;"),
            {{QStringLiteral(":fieldType"), candidate}});
    });
    return addLabel(code, labelName, icon, valueType, false) ? code : QString();
}

// Changes only the name and the icon, never the value type or the system flag. A built-in label
// can be renamed here, and shownName then shows the new name.
bool WalletDatabase::updateLabel(const QString& fieldType, const QString& labelName,
                                 const QString& icon)
{
    // A label without a name would show as a blank row in every list.
    if (labelName.trimmed().isEmpty())
        return false;
    const QString now = currentTimestamp();
    return write(now, Touch::OnCommit, [&] {
        return execBoundOnOneRow(
            QStringLiteral("UPDATE kelvaron_labels SET label_name=:labelName, icon=:labelIcon, "
                           "change_timestamp=:changeValue  WHERE field_type=:labelId  "),
            {{QStringLiteral(":labelName"), storedPlain(labelName, labelNamePlace(fieldType))},
             {QStringLiteral(":labelIcon"), icon},
             {QStringLiteral(":changeValue"), now},
             {QStringLiteral(":labelId"), fieldType}});
    });
}

// Marks the row deleted rather than removing it, and the system='0' condition leaves built-in
// labels untouched. Fields that still use the code are left as they are; labelUsageCount reports
// how many there are.
bool WalletDatabase::deleteLabel(const QString& fieldType)
{
    const QString now = currentTimestamp();
    return write(now, Touch::Always, [&] {
        return execBound(
            QStringLiteral("UPDATE kelvaron_labels SET deleted=1, "
                           "change_timestamp=:changeValue WHERE field_type=:labelId "
                           "AND system='0' "),
            {{QStringLiteral(":changeValue"), now}, {QStringLiteral(":labelId"), fieldType}});
    });
}

// Counts fields not marked deleted whose type is this code. A failed query reports 0, the same as
// an unused label.
int WalletDatabase::labelUsageCount(const QString& fieldType)
{
    QSqlQuery query;
    query.prepare(QStringLiteral(
        "SELECT COUNT(type) FROM kelvaron_fields WHERE type=:labelId AND deleted='0'"));
    query.bindValue(QStringLiteral(":labelId"), fieldType);
    if (query.exec() && query.next())
        return query.value(0).toInt();
    return 0;
}

// A new wallet gets every built-in label, because an empty present set skips none.
bool WalletDatabase::insertDefaultLabels(const QString& now)
{
    return insertBuiltInLabels({}, now);
}

// Inserts, in table order, each built-in label whose code is not in present. The name is
// translated into the language in use at that moment, so a wallet made under a Russian interface
// stores the Russian names, which shownName still recognises as defaults. Stops at the first
// failed insert and returns false.
bool WalletDatabase::insertBuiltInLabels(const QSet<QString>& present, const QString& now)
{
    for (const BuiltInLabel& label : BuiltInLabels)
        if (!present.contains(QLatin1String(label.code)) &&
            !insertLabel(QLatin1String(label.code), QCoreApplication::translate("", label.name),
                         QLatin1String(label.icon), QLatin1String(label.valueType), true, now))
            return false;
    return true;
}

bool WalletDatabase::addMissingBuiltInLabels()
{
    // A wallet made before a built-in label existed gets it, once, in one
    // write; its name is enciphered like the others in version 3, so this
    // waits for the key.
    QSet<QString> present;
    QSqlQuery query;
    // Rows marked deleted count as present too, so no code is ever inserted twice.
    if (!query.exec(QStringLiteral("SELECT field_type FROM kelvaron_labels")))
        return false;
    while (query.next())
        present.insert(query.value(0).toString());
    const bool complete = std::all_of(std::begin(BuiltInLabels), std::end(BuiltInLabels),
                                      [&present](const BuiltInLabel& label) {
                                          return present.contains(QLatin1String(label.code));
                                      });
    // When nothing is missing, no write is made at all.
    if (complete)
        return true;
    const QString now = currentTimestamp();
    return write(now, Touch::OnCommit, [&] { return insertBuiltInLabels(present, now); });
}
