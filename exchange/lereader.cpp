#include "lereader.h"

bool LeReader::integer(int size, quint64* value)
{
    if (remaining() < size)
        return false;
    quint64 result = 0;
    for (int i = size - 1; i >= 0; --i)
        result = (result << 8) | quint8(m_bytes[m_at + i]);
    m_at += size;
    *value = result;
    return true;
}

bool LeReader::u8(quint8* value)
{
    quint64 wide = 0;
    const bool read = integer(1, &wide);
    *value = quint8(wide);
    return read;
}

bool LeReader::u16(quint16* value)
{
    quint64 wide = 0;
    const bool read = integer(2, &wide);
    *value = quint16(wide);
    return read;
}

bool LeReader::u32(quint32* value)
{
    quint64 wide = 0;
    const bool read = integer(4, &wide);
    *value = quint32(wide);
    return read;
}

bool LeReader::u64(quint64* value)
{
    return integer(8, value);
}

bool LeReader::take(quint64 count, QByteArray* out)
{
    if (count > quint64(remaining()))
        return false;
    *out = m_bytes.mid(m_at, int(count));
    m_at += int(count);
    return true;
}
