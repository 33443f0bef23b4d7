#pragma once

#include <QByteArray>
#include <QtEndian>

// Reads little-endian integers and byte runs from a buffer, never past its
// end: every read says whether the bytes were there.
class LeReader
{
public:
    explicit LeReader(const QByteArray& bytes, int offset = 0) : m_bytes(bytes), m_at(offset) {}

    // The next unsigned integer of the value's size.
    template <typename Unsigned> bool read(Unsigned* value)
    {
        if (remaining() < int(sizeof(Unsigned)))
            return false;
        *value = qFromLittleEndian<Unsigned>(m_bytes.constData() + m_at);
        m_at += int(sizeof(Unsigned));
        return true;
    }
    // The next count bytes; false (and nothing taken) when fewer are left.
    bool take(quint64 count, QByteArray* out);
    int position() const { return m_at; }
    int remaining() const { return m_bytes.size() - m_at; }

private:
    const QByteArray& m_bytes;
    int m_at;
};
