/*
 * Keeps one table's row digests in a vector sorted by rowid, so lookups, updates and removals find
 * their slot by binary search.
 */
#include "rowdigests.h"

#include <algorithm>

namespace {

bool before(const RowDigests::Entry& entry, qint64 rowid)
{
    return entry.first < rowid;
}

} // namespace

bool RowDigests::append(qint64 rowid, const Digest& digest)
{
    // Rowids must rise strictly so the vector stays sorted: appending 5 after 5, or after 7,
    // returns false.
    if (!m_entries.empty() && m_entries.back().first >= rowid)
        return false;
    m_entries.emplace_back(rowid, digest);
    return true;
}

std::vector<RowDigests::Entry>::iterator RowDigests::position(qint64 rowid)
{
    return std::lower_bound(m_entries.begin(), m_entries.end(), rowid, before);
}

const RowDigests::Digest* RowDigests::find(qint64 rowid) const
{
    const auto found = std::lower_bound(m_entries.begin(), m_entries.end(), rowid, before);
    return found != m_entries.end() && found->first == rowid ? &found->second : nullptr;
}

void RowDigests::set(qint64 rowid, const Digest& digest)
{
    // New rows mostly come last, where the insertion moves nothing.
    const auto found = position(rowid);
    // lower_bound gives the first entry not below rowid: an equal rowid is overwritten, otherwise
    // the entry goes in there, which keeps the order.
    if (found != m_entries.end() && found->first == rowid)
        found->second = digest;
    else
        m_entries.emplace(found, rowid, digest);
}

void RowDigests::remove(qint64 rowid)
{
    const auto found = position(rowid);
    if (found != m_entries.end() && found->first == rowid)
        m_entries.erase(found);
}
