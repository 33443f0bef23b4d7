#include "walletrows.h"

#include "valueplace.h"

#include <initializer_list>

namespace {

QByteArray framed(std::initializer_list<QString> columns)
{
    QByteArray out;
    for (const QString& column : columns)
        ValuePlace::appendFramed(&out, column.toUtf8());
    return out;
}

QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

QByteArray WalletRows::bytes(const Item& row)
{
    return framed({row.itemId, row.parentId, row.name, row.icon, row.fieldId, flag(row.folder),
                   row.created, row.changed, flag(row.deleted)});
}

QByteArray WalletRows::bytes(const Field& row)
{
    return framed({row.itemId, row.fieldId, row.type, row.value, row.changed, flag(row.deleted),
                   QString::number(row.sortWeight)});
}

QByteArray WalletRows::bytes(const Label& row)
{
    return framed({row.code, row.name, row.valueType, row.icon, flag(row.system), row.changed,
                   flag(row.deleted)});
}

bool operator==(const WalletRows::Item& a, const WalletRows::Item& b)
{
    return WalletRows::bytes(a) == WalletRows::bytes(b);
}

bool operator==(const WalletRows::Field& a, const WalletRows::Field& b)
{
    return WalletRows::bytes(a) == WalletRows::bytes(b);
}

bool operator==(const WalletRows::Label& a, const WalletRows::Label& b)
{
    return WalletRows::bytes(a) == WalletRows::bytes(b);
}

bool operator==(const WalletRows& a, const WalletRows& b)
{
    return a.items == b.items && a.fields == b.fields && a.labels == b.labels;
}
