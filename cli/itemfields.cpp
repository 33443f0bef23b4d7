/*
 * Finds an item's fields by label for the command line, and gets the current one-time code from an
 * item's fields.
 */
#include "itemfields.h"

#include "formatfieldvalue.h"
#include "onetimepassword.h"
#include "otpkey.h"

bool ItemFields::hasLabel(const FieldRecord& field, const QString& label)
{
    // The type must equal label exactly; only the comparison with the label's name ignores case.
    return field.type == label || field.label.labelName.compare(label, Qt::CaseInsensitive) == 0;
}

const FieldRecord* ItemFields::first(const QList<FieldRecord>& fields, const QString& label)
{
    for (const FieldRecord& field : fields) {
        if (hasLabel(field, label))
            return &field;
    }
    return nullptr;
}

QString ItemFields::currentCode(const QList<FieldRecord>& fields, qint64 unixTime, QString* problem)
{
    // Only the first one-time-password field counts: if its key does not parse, later such fields
    // are not tried, and OtpKey::parse is given problem.
    for (const FieldRecord& field : fields) {
        if (!isOtpField(field))
            continue;
        const OtpKey key = OtpKey::parse(field.value, problem);
        return key.isValid() ? OneTimePassword::current(key, unixTime) : QString();
    }
    *problem = QCoreApplication::translate("ItemFields", "the item has no one-time password");
    return {};
}
