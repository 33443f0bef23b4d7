#include "syncbase.h"

#include "privatefilewriter.h"
#include "walletdatabase.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Where the base is enciphered, so that it opens as nothing else.
QByteArray basePlace(const QString& walletId)
{
    return QByteArrayLiteral("kelvaron-sync-base/") + walletId.toUtf8();
}

} // namespace

SyncBase SyncBase::of(const WalletRows& rows)
{
    SyncBase base;
    base.m_versions.reserve(rows.items.size() + rows.fields.size() + rows.labels.size());
    base.add(rows.items);
    base.add(rows.fields);
    base.add(rows.labels);
    return base;
}

template <typename Map> void SyncBase::add(const Map& rows)
{
    for (const auto& row : rows)
        m_versions.insert(keyOf(row), version(row));
}

QString SyncBase::keyOf(const WalletRows::Item& item)
{
    return QStringLiteral("i/") + item.itemId;
}

QString SyncBase::keyOf(const WalletRows::Field& field)
{
    return QStringLiteral("f/") + field.itemId + QLatin1Char('/') + field.fieldId;
}

QString SyncBase::keyOf(const WalletRows::Label& label)
{
    return QStringLiteral("l/") + label.code;
}

template <typename Row> QByteArray SyncBase::version(const Row& row)
{
    return QCryptographicHash::hash(WalletRows::bytes(row), QCryptographicHash::Sha256).left(16);
}

template <typename Row> bool SyncBase::seen(const Row& row) const
{
    const auto held = m_versions.constFind(keyOf(row));
    return held != m_versions.cend() && held.value() == version(row);
}

bool SyncBase::hasSeen(const WalletRows::Item& item) const
{
    return seen(item);
}

bool SyncBase::hasSeen(const WalletRows::Field& field) const
{
    return seen(field);
}

bool SyncBase::hasSeen(const WalletRows::Label& label) const
{
    return seen(label);
}

QString SyncBase::pathFor(const QString& walletId)
{
    return QDir(WalletDatabase::dataFolderPath())
        .filePath(QStringLiteral("sync-base-%1.dat").arg(walletId));
}

SyncBase SyncBase::load(const WalletDatabase& db)
{
    SyncBase base;
    QFile file(pathFor(db.walletId()));
    if (!file.open(QIODevice::ReadOnly))
        return base;
    bool ok = false;
    const QString text = db.decrypt(file.readAll(), basePlace(db.walletId()), &ok);
    if (!ok)
        return base;
    QByteArray bytes = QByteArray::fromBase64(text.toLatin1());
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_5_15);
    in >> base.m_versions;
    return in.status() == QDataStream::Ok ? base : SyncBase();
}

bool SyncBase::save(const WalletDatabase& db) const
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_5_15);
    out << m_versions;
    const QByteArray enciphered =
        db.encrypt(QString::fromLatin1(bytes.toBase64()), basePlace(db.walletId()));
    const QString path = pathFor(db.walletId());
    PrivateFileWriter writer(QFileInfo(path).absolutePath(), QStringLiteral(".sync-base-"),
                             QStringLiteral(".tmp"));
    return !enciphered.isEmpty() && writer.open() &&
           writer.device()->write(enciphered) == enciphered.size() &&
           writer.commit(path, PrivateFileWriter::Commit::Replace);
}
