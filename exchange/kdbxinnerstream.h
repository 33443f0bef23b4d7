#pragma once

#include <memory>
#include <QByteArray>

// The key stream that hides a KeePass database's protected values: ChaCha20
// (KDBX 4) or Salsa20 (KDBX 3.1), consumed in the document's order.
class KdbxInnerStream
{
public:
    enum Id : quint32
    {
        Salsa20 = 2,
        ChaCha20 = 3
    };

    KdbxInnerStream(quint32 id, const QByteArray& key);
    ~KdbxInnerStream();

    bool isValid() const;
    // The plaintext of one protected value: its bytes XORed with the stream.
    QByteArray unprotect(const QByteArray& bytes);

private:
    struct Handles;
    std::unique_ptr<Handles> m_handles;
};
