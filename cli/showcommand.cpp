/*
 * Implements show. It resolves the path to an item, loads its fields, and prints them as text
 * lines or as one JSON object; with -a it prints one field's value alone. isSecretField decides
 * which fields are secret, and their values stay hidden unless --show-protected is given. Under -a
 * the value is printed whatever the field holds.
 */
#include "showcommand.h"

#include "exitcode.h"
#include "formatfieldvalue.h"
#include "itemfields.h"
#include "rowreader.h"
#include "walletdatabase.h"
#include "walletpath.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

const QString Attribute = QStringLiteral("attribute");
const QString ShowProtected = QStringLiteral("show-protected");
const QString Protected = QStringLiteral("PROTECTED");

} // namespace

ShowCommand::ShowCommand()
    : WalletCommand(QStringLiteral("show"), tr("Shows an item's fields."), Access::Read)
{
    addArgument(QStringLiteral("path"), tr("The item."), QStringLiteral("path"));
    setArgumentCount(1, 1);
    parser().addOptions({
        {{QStringLiteral("a"), Attribute},
         tr("Prints the value of the field <label> alone."),
         QStringLiteral("label")},
        {{QStringLiteral("s"), ShowProtected}, tr("Shows passwords and other secrets.")},
    });
    addJsonOption();
}

int ShowCommand::runUnlocked(WalletDatabase* db)
{
    const WalletPath::Found found = WalletPath::findItem(db, arguments().first());
    if (!found.ok())
        return fail(found.code, found.problem);
    const ItemRecord item = db->getItem(found.itemId);
    const QList<FieldRecord> fields = db->listFields(item.itemId);
    // -a is checked before --json, so with both only the bare value prints, and -a ignores
    // --show-protected: a secret value is printed as it is.
    if (parser().isSet(Attribute))
        return showAttribute(fields, parser().value(Attribute));
    const QString path = WalletPath::pathOf(db, item.itemId);
    if (jsonWanted()) {
        QJsonArray array;
        for (const FieldRecord& field : fields) {
            QJsonObject object{{QStringLiteral("label"), field.label.labelName},
                               {QStringLiteral("code"), field.type},
                               {QStringLiteral("protected"), isSecretField(field)}};
            // In JSON, a hidden secret keeps its label, code and protected flag but has no value
            // key at all, rather than the PROTECTED text.
            if (!isSecretField(field) || parser().isSet(ShowProtected))
                object.insert(QStringLiteral("value"), portableFieldValue(field));
            array.append(object);
        }
        printJson(QJsonObject{{QStringLiteral("id"), item.itemId},
                              {QStringLiteral("name"), item.name},
                              {QStringLiteral("path"), path},
                              {QStringLiteral("created"), isoTimestamp(item.createTimestamp)},
                              {QStringLiteral("modified"), isoTimestamp(item.changeTimestamp)},
                              {QStringLiteral("fields"), array}});
        return ExitCode::Ok;
    }
    // Text mode prints Title and Path, then one "label: value" line per field in the order
    // listFields gives, then Created and Modified.
    QStringList lines{tr("Title: %1").arg(item.name), tr("Path: %1").arg(path)};
    for (const FieldRecord& field : fields)
        lines.append(field.label.labelName + QStringLiteral(": ") + shownValue(field));
    lines.append(tr("Created: %1").arg(isoTimestamp(item.createTimestamp)));
    lines.append(tr("Modified: %1").arg(isoTimestamp(item.changeTimestamp)));
    printLine(lines.join(QLatin1Char('\n')));
    return ExitCode::Ok;
}

int ShowCommand::showAttribute(const QList<FieldRecord>& fields, const QString& label)
{
    // Only the first matching field is printed; a later field with the same label is never shown
    // this way.
    const FieldRecord* field = ItemFields::first(fields, label);
    if (!field)
        return fail(ExitCode::NotFound, tr("the item has no field \"%1\"").arg(label));
    printLine(portableFieldValue(*field));
    return ExitCode::Ok;
}

QString ShowCommand::shownValue(const FieldRecord& field)
{
    // PROTECTED is a fixed word and is not passed through tr, unlike the other texts.
    if (isSecretField(field) && !parser().isSet(ShowProtected))
        return Protected;
    return portableFieldValue(field);
}
