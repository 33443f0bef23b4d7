/*
 * Turns a password and key file into the key from which a KeePass database's payload keys are
 * derived. keyFileKey reads a key file in KeePass's XML forms or as raw, hex or hashed bytes.
 * composite hashes the password part and the key file part together. transform checks the header's
 * derivation parameters against the class's limits, then runs AES-KDF or Argon2 over the
 * composite. Copies of the password and of the composite are wiped with OPENSSL_cleanse once they
 * have been used.
 */
#include "kdbxkey.h"

#include <argon2.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QXmlStreamReader>

namespace {

QByteArray sha256(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

bool isHex(const QByteArray& text)
{
    // An empty array counts as hex.
    for (const char c : text)
        if (!isxdigit(uchar(c)))
            return false;
    return true;
}

// The Data element's text and its Hash attribute, and the Version, of an XML
// key file; false when the content is not one.
bool readXmlKeyFile(const QByteArray& content, QString* version, QByteArray* data, QByteArray* hash)
{
    QXmlStreamReader xml(content);
    // Content whose root element is not KeyFile is not XML to keyFileKey, which then treats it as
    // a raw key file.
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("KeyFile"))
        return false;
    // Version and Data are matched at any depth, and when either appears more than once the last
    // one wins.
    while (xml.readNext() != QXmlStreamReader::Invalid && !xml.atEnd()) {
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("Version")) {
            *version = xml.readElementText().trimmed();
        } else if (xml.name() == QLatin1String("Data")) {
            *hash = xml.attributes().value(QLatin1String("Hash")).toLatin1();
            *data = xml.readElementText().toLatin1();
        }
    }
    // A KeyFile without Data text also returns false, so it falls through to the raw forms.
    return !xml.hasError() && !data->isEmpty();
}

QString damagedKeyFile()
{
    return QCoreApplication::translate("", "The key file is damaged: its key does not match its "
                                           "check, or is not of the size a key has.");
}

// Encrypts the 32-byte composite in place with the seed as an AES-256-ECB key, rounds times, then
// hashes the result. Example: with rounds 0 it returns the SHA-256 of the composite itself.
QByteArray aesKdf(const QByteArray& composite, const KdbxHeader::KdfParameters& parameters)
{
    QByteArray key = composite;
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    EVP_EncryptInit_ex(context, EVP_aes_256_ecb(), nullptr,
                       reinterpret_cast<const uchar*>(parameters.seed.constData()), nullptr);
    // Padding is off so that each update writes exactly the 32 bytes it reads, back into the same
    // buffer.
    EVP_CIPHER_CTX_set_padding(context, 0);
    auto* data = reinterpret_cast<uchar*>(key.data());
    int written = 0;
    // transform has already capped rounds at MaxAesRounds before this loop runs.
    for (quint64 round = 0; round < parameters.rounds; ++round)
        EVP_EncryptUpdate(context, data, &written, data, 32);
    EVP_CIPHER_CTX_free(context);
    const QByteArray transformed = sha256(key);
    OPENSSL_cleanse(key.data(), size_t(key.size()));
    return transformed;
}

QByteArray argon2(const QByteArray& composite, const KdbxHeader::KdfParameters& parameters)
{
    QByteArray out(32, '\0');
    argon2_context context{};
    context.out = reinterpret_cast<uint8_t*>(out.data());
    context.outlen = uint32_t(out.size());
    // The inputs are copied because argon2_context takes non-const pointers.
    QByteArray password = composite;
    context.pwd = reinterpret_cast<uint8_t*>(password.data());
    context.pwdlen = uint32_t(password.size());
    QByteArray salt = parameters.seed;
    context.salt = reinterpret_cast<uint8_t*>(salt.data());
    context.saltlen = uint32_t(salt.size());
    QByteArray secret = parameters.secret;
    context.secret = reinterpret_cast<uint8_t*>(secret.data());
    context.secretlen = uint32_t(secret.size());
    QByteArray associated = parameters.associated;
    context.ad = reinterpret_cast<uint8_t*>(associated.data());
    context.adlen = uint32_t(associated.size());
    context.t_cost = uint32_t(parameters.iterations);
    // The header gives memory in bytes and Argon2 takes KiB. Example: 67108864 bytes (64 MiB)
    // becomes 65536.
    context.m_cost = uint32_t(parameters.memory / 1024);
    // Lanes and threads both follow the header's parallelism.
    context.lanes = parameters.parallelism;
    context.threads = parameters.parallelism;
    context.version = parameters.version;
    const argon2_type type = parameters.kdf == KdbxHeader::Kdf::Argon2d ? Argon2_d : Argon2_id;
    const int result = argon2_ctx(&context, type);
    OPENSSL_cleanse(password.data(), size_t(password.size()));
    // Any Argon2 error, such as a cost below its minimum, gives an empty key, which transform
    // reports as damaged parameters.
    return result == ARGON2_OK ? out : QByteArray();
}

} // namespace

QByteArray KdbxKey::keyFileKey(const QByteArray& content, QString* error)
{
    QString version;
    QByteArray data;
    QByteArray hash;
    if (readXmlKeyFile(content, &version, &data, &hash)) {
        QByteArray key;
        // Version 2 files hold hex that may be spread over lines and spaces. The optional Hash
        // attribute is the hex of the first four bytes of the key's SHA-256, compared
        // case-insensitively. Other versions hold Base64.
        if (version.startsWith(QLatin1String("2."))) {
            data = data.simplified().replace(' ', QByteArray());
            key = isHex(data) ? QByteArray::fromHex(data) : QByteArray();
            if (!hash.isEmpty() && sha256(key).left(4).toHex() != hash.toLower())
                key.clear();
        } else {
            key = QByteArray::fromBase64(data.trimmed());
        }
        if (key.size() != 32)
            *error = damagedKeyFile();
        // A key of any other size is refused, including one emptied by a failed hash check.
        return key.size() == 32 ? key : QByteArray();
    }
    // For a file that is not XML, 32 bytes are the key itself, 64 hex digits decode to it, and any
    // other content is hashed with SHA-256.
    if (content.size() == 32)
        return content;
    if (content.size() == 64 && isHex(content))
        return QByteArray::fromHex(content);
    return sha256(content);
}

QByteArray KdbxKey::composite(const QString& password, const QByteArray& keyFileKey)
{
    QByteArray parts;
    // The password part is left out only when the password is empty and a key file key is present.
    // With neither, the SHA-256 of the empty string is still included.
    if (!password.isEmpty() || keyFileKey.isEmpty()) {
        QByteArray utf8 = password.toUtf8();
        parts += sha256(utf8);
        OPENSSL_cleanse(utf8.data(), size_t(utf8.size()));
    }
    parts += keyFileKey;
    const QByteArray key = sha256(parts);
    OPENSSL_cleanse(parts.data(), size_t(parts.size()));
    return key;
}

QByteArray KdbxKey::transform(const QByteArray& composite,
                              const KdbxHeader::KdfParameters& parameters, QString* error)
{
    const bool aes = parameters.kdf == KdbxHeader::Kdf::AesKdf;
    // Only the chosen method's parameters are bounded; Argon2 memory is compared in bytes against
    // 4 GiB.
    const bool bounded = aes ? parameters.rounds <= MaxAesRounds
                             : parameters.memory <= MaxArgon2Memory &&
                                   parameters.iterations <= MaxArgon2Iterations &&
                                   parameters.parallelism <= MaxArgon2Parallelism;
    if (!bounded) {
        *error = QCoreApplication::translate(
            "", "The database asks its key derivation for more work or memory than any KeePass "
                "program sets; it was not opened.");
        return {};
    }
    // aesKdf always returns a hash, so only the Argon2 path can produce an empty key here.
    const QByteArray key = aes ? aesKdf(composite, parameters) : argon2(composite, parameters);
    if (key.isEmpty())
        *error = QCoreApplication::translate(
            "", "The database's key derivation parameters are damaged.");
    return key;
}
