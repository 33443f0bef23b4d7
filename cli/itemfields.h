#pragma once

#include "fieldrecord.h"

#include <QCoreApplication>
#include <QList>
#include <QString>

// How the command line finds an item's fields: by their label's name (in
// any case) or code.
namespace ItemFields {
// Whether field's label is called label (its name in any case, or its code).
bool hasLabel(const FieldRecord& field, const QString& label);
// The first field of fields with that label, or null when there is none.
const FieldRecord* first(const QList<FieldRecord>& fields, const QString& label);
// The code the item's one-time-password field gives at unixTime; an empty
// text, with problem saying why, when it has none or its key is unusable.
QString currentCode(const QList<FieldRecord>& fields, qint64 unixTime, QString* problem);
} // namespace ItemFields
