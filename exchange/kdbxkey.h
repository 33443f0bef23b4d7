#pragma once

#include "kdbxheader.h"

#include <QByteArray>
#include <QString>

// The keys of a KeePass database: the composite key of a password and a key
// file, its derivation (AES-KDF, Argon2d or Argon2id) and the payload keys
// made from it.
class KdbxKey
{
public:
    // The most work a file may ask of the key derivation, so that a crafted
    // file cannot keep the import busy for hours or exhaust the memory.
    static constexpr quint64 MaxAesRounds = 2'000'000'000;
    static constexpr quint64 MaxArgon2Memory = quint64(4) << 30;
    static constexpr quint64 MaxArgon2Iterations = 10'000;
    static constexpr quint32 MaxArgon2Parallelism = 64;

    // The key a key file stands for, in each of KeePass's forms; empty with
    // error when an XML key file is damaged.
    static QByteArray keyFileKey(const QByteArray& content, QString* error);
    // SHA-256 of the parts present: the password's SHA-256 (when it is not
    // empty, or when there is no key file) and the key file's key.
    static QByteArray composite(const QString& password, const QByteArray& keyFileKey);
    // The derived key, or empty with error saying why.
    static QByteArray transform(const QByteArray& composite,
                                const KdbxHeader::KdfParameters& parameters, QString* error);
};
