/*
 * Declares the item-field options on a parser and checks them without the wallet. It then turns
 * them into (label code, value) pairs read against the wallet's labels, and writes them. User, web
 * page and note map to fixed codes, and --field labels are matched among the wallet's field types.
 * The typed or generated password is appended last. apply() writes only what fields() collected.
 */
#include "entryoptions.h"

#include "formatfieldvalue.h"
#include "generatoroptions.h"
#include "itemfields.h"
#include "passwordinput.h"
#include "secretwipe.h"
#include "walletdatabase.h"

#include <algorithm>
#include <QCommandLineParser>
#include <unistd.h>

namespace {

const QString User = QStringLiteral("user");
const QString Url = QStringLiteral("url");
const QString Notes = QStringLiteral("notes");
const QString Field = QStringLiteral("field");
const QString Prompt = QStringLiteral("password-prompt");
const QString Generate = QStringLiteral("generate");

} // namespace

void EntryOptions::add(QCommandLineParser* parser)
{
    parser->addOptions({
        {User, tr("Sets the user name."), QStringLiteral("name")},
        {Url, tr("Sets the web page."), QStringLiteral("address")},
        {Notes, tr("Sets the note."), QStringLiteral("text")},
        {Field, tr("Sets the field of that label (its name or code); repeatable."),
         QStringLiteral("label=value")},
        {{QStringLiteral("p"), Prompt},
         tr("Asks for the password on the terminal, or reads the next line of standard input.")},
        {{QStringLiteral("g"), Generate}, tr("Generates the password.")},
    });
    // The generator's options join the same parser, so -g can be tuned on the one command line.
    GeneratorOptions::add(parser);
}

bool EntryOptions::anySet(const QCommandLineParser& parser)
{
    const QStringList options = {User, Url, Notes, Field, Prompt, Generate};
    return std::any_of(options.begin(), options.end(),
                       [&parser](const QString& option) { return parser.isSet(option); });
}

QString EntryOptions::check(const QCommandLineParser& parser)
{
    if (parser.isSet(Prompt) && parser.isSet(Generate))
        return tr("-p and -g exclude each other");
    for (const QString& option : parser.values(Field)) {
        // A position of -1 (no '=') or 0 (an empty label, as in "=x") is rejected. Only the first
        // '=' splits, so "pin=a=b" gives "pin" the value "a=b".
        if (option.indexOf(QLatin1Char('=')) <= 0)
            return tr("--field takes LABEL=VALUE, not \"%1\"").arg(option.section('=', 0, 0));
    }
    QString problem;
    if (parser.isSet(Generate))
        GeneratorOptions::settings(parser, &problem);
    return problem;
}

EntryOptions::Fields EntryOptions::fields(const QCommandLineParser& parser, WalletDatabase* db,
                                          QString* problem)
{
    Fields fields;
    // These three come first in the result, in this order, followed by --field entries and then
    // the password.
    const QList<QPair<QString, QString>> plain = {{User, QStringLiteral("USER")},
                                                  {Url, QStringLiteral("LINK")},
                                                  {Notes, QStringLiteral("NOTE")}};
    for (const auto& [option, code] : plain) {
        if (parser.isSet(option))
            fields.append({code, parser.value(option)});
    }
    for (const QString& option : parser.values(Field)) {
        if (!labeledField(db, option, &fields, problem))
            return {};
    }
    if (parser.isSet(Prompt) || parser.isSet(Generate)) {
        QString value;
        if (!password(parser, &value, problem))
            return {};
        fields.append({QStringLiteral("PASS"), value});
    }
    return fields;
}

bool EntryOptions::labeledField(WalletDatabase* db, const QString& option, Fields* fields,
                                QString* problem)
{
    const int equals = option.indexOf(QLatin1Char('='));
    const QString label = option.left(equals);
    // The first label record that hasLabel accepts wins. The probe lets the item-field matcher
    // test a label by its name or code.
    for (const LabelRecord& record : db->listLabels(0)) {
        FieldRecord probe;
        probe.type = record.fieldType;
        probe.label = record;
        if (!ItemFields::hasLabel(probe, label))
            continue;
        QString value;
        // The typed value is converted to its stored form. On failure the message names the
        // expected format, yyyy-mm-dd for date types and hh:mm otherwise.
        if (!storedFromPortable(record.valueType, option.mid(equals + 1), &value)) {
            *problem = record.valueType == QLatin1String("date")
                           ? tr("%1 takes a date as yyyy-mm-dd").arg(label)
                           : tr("%1 takes a time as hh:mm").arg(label);
            return false;
        }
        fields->append({record.fieldType, value});
        return true;
    }
    *problem = tr("the wallet has no field type \"%1\"").arg(label);
    return false;
}

bool EntryOptions::password(const QCommandLineParser& parser, QString* value, QString* problem)
{
    if (parser.isSet(Generate)) {
        *value = PasswordGenerator::generate(GeneratorOptions::settings(parser, problem), {});
        // Generation runs even when the settings are faulty; success is judged only by whether
        // problem stayed empty.
        return problem->isEmpty();
    }
    const PasswordInput input = PasswordInput::fromStandardInput();
    if (!input.read(tr("Password: "), value, problem))
        return false;
    // Read from a pipe, the password is one line with no confirmation. On a terminal it must be
    // typed twice.
    if (!input.isTerminal())
        return true;
    QString again;
    if (!input.read(tr("Repeat password: "), &again, problem))
        return false;
    const bool same = again == *value;
    // The repeat is wiped whether or not it matched; value stays with the caller.
    wipeSharedText(again);
    if (!same)
        *problem = tr("the passwords differ: nothing was written");
    return same;
}

bool EntryOptions::apply(WalletDatabase* db, const QString& itemId, const Fields& fields)
{
    for (const auto& [code, value] : fields) {
        // Listed afresh for each pair, so a field added earlier is seen later. Two --field entries
        // for one label therefore leave the second value in a single field.
        const QList<FieldRecord> present = db->listFields(itemId);
        const FieldRecord* existing = ItemFields::first(present, code);
        // An empty field id asks for a new field. The loop stops at the first failure, and earlier
        // pairs stay written.
        if (!db->saveField(code, value, itemId, existing ? existing->fieldId : QString()))
            return false;
    }
    return true;
}
