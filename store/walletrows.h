#pragma once

#include <QByteArray>
#include <QMap>
#include <QPair>
#include <QString>

// Every row of a wallet's item, field and label tables, deleted ones
// included, with names, icons and values deciphered and the timestamps as
// stored ("yyyy-MM-dd HH:mm:ss" UTC): what two copies of one wallet compare
// and merge. Rows are keyed as the tables key them, and kept in key order so
// that every pass over them is the same on every computer.
struct WalletRows
{
    struct Item
    {
        QString itemId;
        QString parentId;
        QString name;
        QString icon;
        QString fieldId;
        bool folder = false;
        QString created;
        QString changed;
        bool deleted = false;
    };
    struct Field
    {
        QString itemId;
        QString fieldId;
        QString type;
        QString value;
        QString changed;
        bool deleted = false;
        qint64 sortWeight = 0;
    };
    struct Label
    {
        QString code;
        QString name;
        QString valueType;
        QString icon;
        bool system = false;
        QString changed;
        bool deleted = false;
    };
    using FieldKey = QPair<QString, QString>; // item id, field id

    QMap<QString, Item> items;
    QMap<FieldKey, Field> fields;
    QMap<QString, Label> labels;

    // Every column of a row in one canonical encoding (each as a 4-byte
    // big-endian length and its UTF-8 bytes): rows are equal exactly when
    // these are, and sort by them when a tie must be broken.
    static QByteArray bytes(const Item& row);
    static QByteArray bytes(const Field& row);
    static QByteArray bytes(const Label& row);
};

bool operator==(const WalletRows::Item& a, const WalletRows::Item& b);
bool operator==(const WalletRows::Field& a, const WalletRows::Field& b);
bool operator==(const WalletRows::Label& a, const WalletRows::Label& b);
bool operator==(const WalletRows& a, const WalletRows& b);
inline bool operator!=(const WalletRows& a, const WalletRows& b)
{
    return !(a == b);
}
