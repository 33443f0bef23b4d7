/*
 * Gives each kind of wallet row a canonical byte encoding, and defines column-by-column equality
 * for rows and for whole WalletRows. bytes joins every column, as text, in a fixed order through
 * ValuePlace::appendFramed. The equality operators compare the same columns, which the maps' own
 * equality and the sync code rely on.
 */
#include "walletrows.h"

#include "valueplace.h"

#include <initializer_list>

namespace {

// Columns are framed in the order given, so that order is part of the encoding and must stay
// fixed.
QByteArray framed(std::initializer_list<QString> columns)
{
    QByteArray out;
    for (const QString& column : columns)
        ValuePlace::appendFramed(&out, column.toUtf8());
    return out;
}

// Flags become "1" or "0" text, and sortWeight becomes its decimal text (for example -5 becomes
// "-5"), so every column is framed as UTF-8 text.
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

// Column by column: rows are compared by the thousand in every sync.
bool operator==(const WalletRows::Item& a, const WalletRows::Item& b)
{
    // Same columns as bytes(const Item&), so equal rows are exactly those with equal encodings.
    return a.itemId == b.itemId && a.parentId == b.parentId && a.name == b.name &&
           a.icon == b.icon && a.fieldId == b.fieldId && a.folder == b.folder &&
           a.created == b.created && a.changed == b.changed && a.deleted == b.deleted;
}

bool operator==(const WalletRows::Field& a, const WalletRows::Field& b)
{
    return a.itemId == b.itemId && a.fieldId == b.fieldId && a.type == b.type &&
           a.value == b.value && a.changed == b.changed && a.deleted == b.deleted &&
           a.sortWeight == b.sortWeight;
}

bool operator==(const WalletRows::Label& a, const WalletRows::Label& b)
{
    return a.code == b.code && a.name == b.name && a.valueType == b.valueType && a.icon == b.icon &&
           a.system == b.system && a.changed == b.changed && a.deleted == b.deleted;
}

bool operator==(const WalletRows& a, const WalletRows& b)
{
    // QMap equality compares sizes, keys and then values through the row operators above.
    return a.items == b.items && a.fields == b.fields && a.labels == b.labels;
}
