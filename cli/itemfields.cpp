#include "itemfields.h"

#include "formatfieldvalue.h"
#include "onetimepassword.h"
#include "otpkey.h"

#include <QDate>
#include <QTime>

namespace {

const QString IsoDate = QStringLiteral("yyyy-MM-dd");
const QString ShortTime = QStringLiteral("HH:mm");

} // namespace

bool ItemFields::hasLabel(const FieldRecord& field, const QString& label)
{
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

QString ItemFields::printed(const FieldRecord& field)
{
    // A value that is not in the stored form is printed as it is stored.
    if (field.label.valueType == QLatin1String("date")) {
        const QDate date = parseStoredDate(field.value);
        return date.isValid() ? date.toString(IsoDate) : field.value;
    }
    if (field.label.valueType == QLatin1String("time")) {
        const QTime time = parseStoredTime(field.value);
        return time.isValid() ? time.toString(ShortTime) : field.value;
    }
    return field.value;
}

bool ItemFields::stored(const QString& valueType, const QString& text, QString* value)
{
    if (valueType == QLatin1String("date")) {
        const QDate date = QDate::fromString(text, IsoDate);
        *value = storedDate(date);
        return date.isValid();
    }
    if (valueType == QLatin1String("time")) {
        const QTime time = QTime::fromString(text, ShortTime);
        *value = storedTime(time);
        return time.isValid();
    }
    *value = text;
    return true;
}

QString ItemFields::currentCode(const QList<FieldRecord>& fields, qint64 unixTime, QString* problem)
{
    for (const FieldRecord& field : fields) {
        if (!isOtpField(field))
            continue;
        const OtpKey key = OtpKey::parse(field.value, problem);
        return key.isValid() ? OneTimePassword::current(key, unixTime) : QString();
    }
    *problem = QCoreApplication::translate("ItemFields", "the item has no one-time password");
    return {};
}
