#pragma once

#include "walletcipher.h"

#include <memory>
#include <QByteArray>
#include <QSqlDatabase>
#include <QString>

// The keys of an unlocked wallet: the cipher of its names and values and,
// in version 3, the key of its structure check. The key bytes are
// overwritten when the keys end.
struct WalletKeys
{
    WalletKeys() = default;
    ~WalletKeys();
    WalletKeys(WalletKeys&&) = default;
    WalletKeys& operator=(WalletKeys&&) = default;

    std::unique_ptr<WalletCipher> cipher;
    QByteArray structureKey;
};

// How a wallet's names and values are protected, as its properties row says:
// the original format (version 1, the key taken from the master password
// itself), the strong one (version 2, an Argon2id key and AES-256-GCM
// values) or the sealed one (version 3: the Argon2id key split by HKDF into
// a value key, under which each value is bound to its place, and a structure
// key, under which the whole file is authenticated), with the key
// derivation's salt and costs.
class WalletProtection
{
public:
    enum class Format
    {
        Original = 1,
        Argon2id = 2,
        Sealed = 3
    };

    static constexpr int SaltLength = 16;
    static constexpr int StructureMacLength = 32;
    // The costs of a new strong wallet; an existing one's are read from it.
    static constexpr qint64 DefaultMemoryKiB = 65536;
    static constexpr qint64 DefaultIterations = 3;
    static constexpr qint64 DefaultParallelism = 2;

    // The original format.
    WalletProtection() = default;
    // format with, for a strong one, a new random salt and the default costs.
    static WalletProtection fresh(Format format);
    // Reads the properties row of db. A row that says version 2 or 3
    // without usable key-derivation settings (or, for 3, without its
    // structure check's columns) is refused: problem tells the user why, and
    // is empty for a usable row.
    static WalletProtection read(const QSqlDatabase& db, QString* problem);
    // Whether the properties table of db has the key-derivation columns,
    // and the structure check's columns.
    static bool hasKdfColumns(const QSqlDatabase& db);
    static bool hasSealColumns(const QSqlDatabase& db);

    Format format() const { return m_format; }
    // Versions 2 and 3: an Argon2id key.
    bool isStrong() const { return m_format != Format::Original; }
    // Version 3: values bound to their place, icons and label names
    // enciphered, the whole structure authenticated.
    bool isSealed() const { return m_format == Format::Sealed; }
    QByteArray salt() const { return m_salt; }
    qint64 memoryKiB() const { return m_memoryKiB; }
    qint64 iterations() const { return m_iterations; }
    qint64 parallelism() const { return m_parallelism; }

    // The keys that password opens, with a null cipher when password is
    // empty or the key cannot be derived. A strong format runs the key
    // derivation here, once per call.
    WalletKeys keysFor(const QString& password) const;
    // What protects the wallet, in words for the user.
    QString description() const;

    // The 32-byte Argon2id (version 0x13) key of password, or an empty array.
    static QByteArray argon2idKey(const QByteArray& password, const QByteArray& salt,
                                  qint64 memoryKiB, qint64 iterations, qint64 parallelism);
    // HKDF-SHA-256 of key with an empty salt and info, 32 bytes, or an
    // empty array.
    static QByteArray hkdf(const QByteArray& key, const QByteArray& info);

private:
    // Empty when the key-derivation settings are in range, else why not.
    QString rangeProblem() const;

    Format m_format = Format::Original;
    QByteArray m_salt;
    qint64 m_memoryKiB = 0;
    qint64 m_iterations = 0;
    qint64 m_parallelism = 0;
};
