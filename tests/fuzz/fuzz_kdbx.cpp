// libFuzzer target for the KeePass readers: every input goes through the
// outer header parser, both block-stream readers (from the start and from
// where a parsed header ends) and the XML document reader with a protected
// value stream. Nothing may crash, read out of bounds or grow without bound.
#include "kdbxblocks.h"
#include "kdbxheader.h"
#include "kdbxinnerstream.h"
#include "keepassxml.h"

#include <cstddef>
#include <cstdint>
#include <QByteArray>

namespace {

void silence(QtMsgType, const QMessageLogContext&, const QString&) {}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = (qInstallMessageHandler(silence), true);
    Q_UNUSED(quiet)
    static const QByteArray hmacKey(64, '\x5a');
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    const KdbxHeader header = KdbxHeader::parse(bytes);
    const int start = header.error.isEmpty() ? header.bytes.size() : 0;
    for (const int offset : {0, start, start + 64}) {
        if (KdbxBlocks::readHmac(bytes, offset, hmacKey).data.size() > bytes.size())
            __builtin_trap(); // more data than the file holds
        if (KdbxBlocks::readHashed(bytes, offset).data.size() > bytes.size())
            __builtin_trap();
    }
    KdbxInnerStream stream(KdbxInnerStream::ChaCha20, QByteArray(64, '\x01'));
    KeePassXml::read(bytes, QStringLiteral("fuzz"), &stream);
    return 0;
}
