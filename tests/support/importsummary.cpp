/*
 * Flattens one import entry into a single comparable line, a field without a code shown by its
 * label after an asterisk.
 */
#include "importsummary.h"

QString importSummary(const ImportPlan::Entry& entry)
{
    QStringList fields;
    for (const ImportPlan::Field& field : entry.fields)
        fields.append((field.code.isEmpty() ? "*" + field.label : field.code) + "=" + field.value);
    return entry.folderPath.join('/') + "|" + entry.title + "|" + entry.icon + "|" +
           fields.join("; ");
}
