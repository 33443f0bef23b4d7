#include "valueplace.h"

#include <initializer_list>
#include <QtEndian>

namespace {

QByteArray placeOf(std::initializer_list<QString> parts)
{
    QByteArray place;
    for (const QString& part : parts)
        ValuePlace::appendFramed(&place, part.toUtf8());
    return place;
}

} // namespace

void ValuePlace::appendFramed(QByteArray* out, const QByteArray& bytes)
{
    char length[4];
    qToBigEndian(quint32(bytes.size()), length);
    out->append(length, 4);
    out->append(bytes);
}

QByteArray ValuePlace::itemName(const QString& walletId, const QString& itemId)
{
    return placeOf({walletId, QStringLiteral("items"), QStringLiteral("name"), itemId});
}

QByteArray ValuePlace::itemIcon(const QString& walletId, const QString& itemId)
{
    return placeOf({walletId, QStringLiteral("items"), QStringLiteral("icon"), itemId});
}

QByteArray ValuePlace::fieldValue(const QString& walletId, const QString& itemId,
                                  const QString& fieldId, const QString& type)
{
    return placeOf(
        {walletId, QStringLiteral("fields"), QStringLiteral("value"), itemId, fieldId, type});
}

QByteArray ValuePlace::labelName(const QString& walletId, const QString& code)
{
    return placeOf({walletId, QStringLiteral("labels"), QStringLiteral("label_name"), code});
}
