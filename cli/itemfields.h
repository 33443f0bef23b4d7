#pragma once

#include "fieldrecord.h"

#include <QCoreApplication>
#include <QList>
#include <QString>

// How the command line reads and writes an item's fields: by their label's
// name (in any case) or code, with dates as yyyy-MM-dd and times as HH:mm.
namespace ItemFields {
// Whether field's label is called label (its name in any case, or its code).
bool hasLabel(const FieldRecord& field, const QString& label);
// The first field of fields with that label, or null when there is none.
const FieldRecord* first(const QList<FieldRecord>& fields, const QString& label);
// The value as the command line prints it.
QString printed(const FieldRecord& field);
// The stored form of text for a field of valueType; false when text is not
// a value of that type (a date that is not yyyy-MM-dd).
bool stored(const QString& valueType, const QString& text, QString* value);
// The code the item's one-time-password field gives at unixTime; an empty
// text, with problem saying why, when it has none or its key is unusable.
QString currentCode(const QList<FieldRecord>& fields, qint64 unixTime, QString* problem);
} // namespace ItemFields
