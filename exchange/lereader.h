#pragma once

#include <QByteArray>

// Reads little-endian integers and byte runs from a buffer, never past its
// end: every read says whether the bytes were there.
class LeReader
{
public:
    explicit LeReader(const QByteArray& bytes, int offset = 0) : m_bytes(bytes), m_at(offset) {}

    bool u8(quint8* value);
    bool u16(quint16* value);
    bool u32(quint32* value);
    bool u64(quint64* value);
    // The next count bytes; false (and nothing taken) when fewer are left.
    bool take(quint64 count, QByteArray* out);
    int position() const { return m_at; }
    int remaining() const { return m_bytes.size() - m_at; }

private:
    bool integer(int size, quint64* value);

    const QByteArray& m_bytes;
    int m_at;
};
