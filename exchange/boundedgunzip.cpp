#include "boundedgunzip.h"

#include <QtEndian>
#include <zlib.h>

BoundedGunzip::Result BoundedGunzip::unpack(const QByteArray& bytes, int maxBytes, QByteArray* out)
{
    z_stream stream{};
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK)
        return Result::Damaged;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.constData()));
    stream.avail_in = uInt(bytes.size());
    out->clear();
    constexpr int Chunk = 1 << 20;
    // gzip ends with the unpacked size (modulo 4 GiB): the buffer is made
    // that large at once (within the bound), so that it does not grow by
    // doubling.
    if (bytes.size() >= 4)
        out->reserve(Chunk + int(qMin<quint32>(
                                 qFromLittleEndian<quint32>(bytes.constData() + bytes.size() - 4),
                                 quint32(maxBytes))));
    int status = Z_OK;
    while (status == Z_OK && out->size() + Chunk <= maxBytes) {
        const int at = out->size();
        out->resize(at + Chunk);
        stream.next_out = reinterpret_cast<Bytef*>(out->data() + at);
        stream.avail_out = Chunk;
        status = inflate(&stream, Z_NO_FLUSH);
        out->resize(at + Chunk - int(stream.avail_out));
    }
    inflateEnd(&stream);
    if (status == Z_STREAM_END)
        return Result::Unpacked;
    out->clear();
    return status == Z_OK ? Result::TooLarge : Result::Damaged;
}
