#pragma once

#include <array>
#include <QtGlobal>
#include <utility>
#include <vector>

// The digests of one table's rows by rowid, as the structure check keeps
// them: a vector sorted by rowid, filled in one pass in rowid order when a
// wallet is checked, looked up by binary search and changed a row at a time
// by each write.
class RowDigests
{
public:
    using Digest = std::array<unsigned char, 32>;
    using Entry = std::pair<qint64, Digest>;

    void reserve(size_t rows) { m_entries.reserve(rows); }
    // Adds the digest of the row after the last one added; false when rowid
    // does not come after it.
    bool append(qint64 rowid, const Digest& digest);
    // The digest of rowid, or null.
    const Digest* find(qint64 rowid) const;
    void set(qint64 rowid, const Digest& digest);
    void remove(qint64 rowid);
    const std::vector<Entry>& entries() const { return m_entries; }

private:
    std::vector<Entry>::iterator position(qint64 rowid);

    std::vector<Entry> m_entries;
};
