/*
 * Reads and checks a wallet's key settings from its properties row and turns a password into the
 * keys that open it. read accepts a row only if it says version 2 or 3, has the key-derivation
 * columns (and, for 3, the seal columns), names argon2id, carries a well-formed seal and keeps
 * every cost in range; any refusal returns the original format with a reason for the user. keysFor
 * picks the cipher by format: the password cipher for the original, an Argon2id key used directly
 * for version 2, and two HKDF subkeys with distinct info strings for version 3. Every temporary
 * holding key or password bytes is wiped with OPENSSL_cleanse once it has been used.
 */
#include "walletprotection.h"

#include "gcmcipher.h"
#include "passwordcipher.h"

#include <argon2.h>
#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/kdf.h>
#include <openssl/params.h>
#include <openssl/rand.h>
#include <QCoreApplication>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

namespace {

const QString KdfName = QStringLiteral("argon2id");
const char* const KdfColumns[] = {"kdf", "kdf_salt", "kdf_memory", "kdf_iterations",
                                  "kdf_parallelism"};
const char* const SealColumns[] = {"structure_mac", "write_counter"};
const QByteArray ValueKeyInfo = QByteArrayLiteral("kelvaron v3 values");
const QByteArray StructureKeyInfo = QByteArrayLiteral("kelvaron v3 structure");

// Looks only at the properties table's columns. A table that is missing gives an empty record, so
// every column then counts as absent.
template <size_t N> bool hasColumns(const QSqlDatabase& db, const char* const (&columns)[N])
{
    const QSqlRecord record = db.record(QStringLiteral("kelvaron_properties"));
    for (const char* column : columns)
        if (!record.contains(QLatin1String(column)))
            return false;
    return true;
}

// The bounds a file's settings must keep: enough to be worth the name, and
// little enough that a hostile file can make one unlock attempt cost at most
// about a GiB of memory and some seconds, never minutes.
constexpr qint64 MinMemoryKiB = 8 * 1024;
// 1024 * 1024 KiB is 1 GiB and 8 * 1024 KiB is 8 MiB; the defaults in the header, 65536 KiB, fall
// between them.
constexpr qint64 MaxMemoryKiB = 1024 * 1024;
constexpr qint64 MaxIterations = 10;
constexpr qint64 MaxParallelism = 16;

} // namespace

// Only the structure key is wiped here. The cipher and whatever key it holds are released by the
// unique_ptr.
WalletKeys::~WalletKeys()
{
    if (!structureKey.isEmpty())
        OPENSSL_cleanse(structureKey.data(), size_t(structureKey.size()));
}

// The original format needs no salt or costs, so a fresh original object keeps an empty salt and
// zero costs.
WalletProtection WalletProtection::fresh(Format format)
{
    WalletProtection protection;
    protection.m_format = format;
    if (format != Format::Original) {
        protection.m_salt = QByteArray(SaltLength, Qt::Uninitialized);
        if (RAND_bytes(reinterpret_cast<unsigned char*>(protection.m_salt.data()), SaltLength) != 1)
            protection.m_salt.clear(); // out of range: no key is ever derived from it
        protection.m_memoryKiB = DefaultMemoryKiB;
        protection.m_iterations = DefaultIterations;
        protection.m_parallelism = DefaultParallelism;
    }
    return protection;
}

bool WalletProtection::hasKdfColumns(const QSqlDatabase& db)
{
    return hasColumns(db, KdfColumns);
}

bool WalletProtection::hasSealColumns(const QSqlDatabase& db)
{
    return hasColumns(db, SealColumns);
}

// Every refusal returns a default object, which is the original format. A missing row, or a
// version other than 2 or 3, gives the original format with an empty problem. A version read as "3
// " still counts as 3 because it is trimmed first.
WalletProtection WalletProtection::read(const QSqlDatabase& db, QString* problem)
{
    problem->clear();
    WalletProtection protection;
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT * FROM kelvaron_properties ")) || !query.next())
        return protection;
    const QString version = query.value(QStringLiteral("version")).toString().trimmed();
    if (version != QLatin1String("2") && version != QLatin1String("3"))
        return protection;
    const bool sealed = version == QLatin1String("3");
    if (!hasKdfColumns(db) || (sealed && !hasSealColumns(db))) {
        *problem = QCoreApplication::translate(
            "", "it says it is strongly protected, but its key settings are missing");
        return protection;
    }
    if (query.value(QStringLiteral("kdf")).toString() != KdfName) {
        *problem = QCoreApplication::translate("", "its key derivation is not one Kelvaron knows");
        return protection;
    }
    // write_counter is checked for null on its own because a null value converts to 0 and would
    // pass the < 0 test.
    if (sealed &&
        (query.value(QStringLiteral("structure_mac")).toByteArray().size() != StructureMacLength ||
         query.value(QStringLiteral("write_counter")).toLongLong() < 0 ||
         query.value(QStringLiteral("write_counter")).isNull())) {
        *problem = QCoreApplication::translate("", "its structure check is missing or damaged");
        return protection;
    }
    protection.m_format = sealed ? Format::Sealed : Format::Argon2id;
    protection.m_salt = query.value(QStringLiteral("kdf_salt")).toByteArray();
    protection.m_memoryKiB = query.value(QStringLiteral("kdf_memory")).toLongLong();
    protection.m_iterations = query.value(QStringLiteral("kdf_iterations")).toLongLong();
    protection.m_parallelism = query.value(QStringLiteral("kdf_parallelism")).toLongLong();
    *problem = protection.rangeProblem();
    // Out-of-range settings come back as a default object, so no key can be derived from them.
    return problem->isEmpty() ? protection : WalletProtection();
}

QString WalletProtection::rangeProblem() const
{
    // The defaults (65536 KiB, 3 passes, 2 lanes) pass. A file that asks for 4194304 KiB or 0
    // passes is refused. These bounds also keep every value within uint32_t for argon2idKey.
    if (m_salt.size() != SaltLength || m_memoryKiB < MinMemoryKiB || m_memoryKiB > MaxMemoryKiB ||
        m_iterations < 1 || m_iterations > MaxIterations || m_parallelism < 1 ||
        m_parallelism > MaxParallelism)
        return QCoreApplication::translate("", "its key settings are out of range");
    return {};
}

WalletKeys WalletProtection::keysFor(const QString& password) const
{
    WalletKeys keys;
    // An empty password gives a null cipher in every format.
    if (password.isEmpty())
        return keys;
    if (!isStrong()) {
        keys.cipher = std::make_unique<PasswordCipher>(password);
        return keys;
    }
    // The settings are checked again because an object made by fresh() whose random salt could not
    // be drawn has an empty salt and fails here.
    if (!rangeProblem().isEmpty())
        return keys;
    QByteArray utf8 = password.toUtf8();
    QByteArray key = argon2idKey(utf8, m_salt, m_memoryKiB, m_iterations, m_parallelism);
    OPENSSL_cleanse(utf8.data(), size_t(utf8.size()));
    if (key.isEmpty())
        return keys;
    if (!isSealed()) {
        keys.cipher = std::make_unique<GcmCipher>(key);
        OPENSSL_cleanse(key.data(), size_t(key.size()));
        return keys;
    }
    // The derived key itself is never used: one key for the values, one
    // for the structure.
    QByteArray valueKey = hkdf(key, ValueKeyInfo);
    keys.structureKey = hkdf(key, StructureKeyInfo);
    OPENSSL_cleanse(key.data(), size_t(key.size()));
    // If either HKDF step fails, the cipher stays null. WalletFile::unlock treats a null cipher as
    // a wrong password.
    if (!valueKey.isEmpty() && !keys.structureKey.isEmpty())
        keys.cipher = std::make_unique<GcmCipher>(valueKey, GcmCipher::Place::Bound);
    if (!valueKey.isEmpty())
        OPENSSL_cleanse(valueKey.data(), size_t(valueKey.size()));
    return keys;
}

QByteArray WalletProtection::hkdf(const QByteArray& key, const QByteArray& info)
{
    // The HKDF algorithm is fetched from the default library context on each call. It is freed
    // straight away, because the context made from it keeps its own reference.
    EVP_KDF* kdf = EVP_KDF_fetch(nullptr, "HKDF", nullptr);
    EVP_KDF_CTX* context = kdf ? EVP_KDF_CTX_new(kdf) : nullptr;
    EVP_KDF_free(kdf);
    if (!context)
        return {};
    // This is a writable array because OSSL_PARAM_construct_utf8_string takes a char pointer.
    char digest[] = "SHA256";
    const OSSL_PARAM params[] = {
        OSSL_PARAM_construct_utf8_string(OSSL_KDF_PARAM_DIGEST, digest, 0),
        OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_KEY, const_cast<char*>(key.constData()),
                                          size_t(key.size())),
        OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_INFO, const_cast<char*>(info.constData()),
                                          size_t(info.size())),
        OSSL_PARAM_construct_end()};
    // The output length, GcmCipher::KeyLength, sets how many bytes HKDF expands.
    QByteArray out(GcmCipher::KeyLength, Qt::Uninitialized);
    const bool derived = EVP_KDF_derive(context, reinterpret_cast<unsigned char*>(out.data()),
                                        size_t(out.size()), params) == 1;
    EVP_KDF_CTX_free(context);
    if (!derived) {
        OPENSSL_cleanse(out.data(), size_t(out.size()));
        return {};
    }
    return out;
}

// The casts to uint32_t rely on the values having already passed rangeProblem, which keysFor
// checks before it calls this.
QByteArray WalletProtection::argon2idKey(const QByteArray& password, const QByteArray& salt,
                                         qint64 memoryKiB, qint64 iterations, qint64 parallelism)
{
    QByteArray key(GcmCipher::KeyLength, Qt::Uninitialized);
    if (argon2id_hash_raw(uint32_t(iterations), uint32_t(memoryKiB), uint32_t(parallelism),
                          password.constData(), size_t(password.size()), salt.constData(),
                          size_t(salt.size()), key.data(), size_t(key.size())) != ARGON2_OK) {
        OPENSSL_cleanse(key.data(), size_t(key.size()));
        return {};
    }
    return key;
}

QString WalletProtection::description() const
{
    if (!isStrong())
        return QCoreApplication::translate(
            "", "Original: the key is taken from the master password, values in AES-256-CBC");
    const QString text =
        isSealed() ? QCoreApplication::translate(
                         "", "Strong: Argon2id key (%1 MiB, %2 passes, %3 lanes), values in "
                             "AES-256-GCM bound to their place, the whole file authenticated")
                   : QCoreApplication::translate(
                         "", "Strong: Argon2id key (%1 MiB, %2 passes, %3 lanes), values in "
                             "AES-256-GCM");
    // Memory is shown in MiB using integer division, so 65536 KiB shows as 64.
    return text.arg(m_memoryKiB / 1024).arg(m_iterations).arg(m_parallelism);
}
