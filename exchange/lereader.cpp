/*
 * Takes a counted byte run from the buffer, refusing any overrun.
 */
#include "lereader.h"

bool LeReader::take(quint64 count, QByteArray* out)
{
    if (count > quint64(remaining()))
        return false;
    *out = m_bytes.mid(m_at, int(count));
    m_at += int(count);
    return true;
}
