#include "breachlist.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <QCryptographicHash>
#include <QFile>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// No line of a usable list is longer: a hash, ':', a count and CR LF.
constexpr qint64 MaxLine = 128;
// One read of the search: a page of the file, about 80 lines.
constexpr qint64 Page = 4096;
// A range this small is read whole instead of being searched further.
constexpr qint64 Window = 4 * Page;
// Lines looked at between the first and the last to check the order.
constexpr int Samples = 64;
constexpr int Sha1HexLength = 40;
constexpr int NtlmHexLength = 32;

bool isUpperHex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

// The first 16 hex digits of a hash as a number, for interpolation.
double keyOf(const QByteArray& hash)
{
    return double(hash.left(16).toULongLong(nullptr, 16));
}

} // namespace

BreachList::~BreachList()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

QByteArray BreachList::sha1Hex(const QString& password)
{
    return QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Sha1).toHex().toUpper();
}

bool BreachList::open(const QString& path)
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    struct stat info = {};
    if (m_fd < 0 || ::fstat(m_fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        m_problem = tr("The breached-password list %1 cannot be read.").arg(path);
    } else {
        m_size = info.st_size;
        m_problem = shapeProblem();
    }
    if (m_problem.isEmpty())
        return true;
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    return false;
}

QString BreachList::shapeProblem() const
{
    if (m_size == 0)
        return tr("The breached-password list is empty.");
    const Line first = lineAt(0);
    if (first.breaches < 0 && first.hash.size() == NtlmHexLength)
        return tr("This is the NTLM list of breached passwords: choose the SHA-1 list.");
    const qint64 lastStart = lastLineStart();
    const Line last = lineAt(lastStart);
    const QString notAList = tr("This file is not a list of breached passwords: each line must "
                                "be a SHA-1 hash in hex, a colon and a count.");
    if (first.breaches < 0 || last.breaches < 0)
        return notAList;
    QByteArray previous = first.hash;
    for (int i = 1; i <= Samples; ++i) {
        const qint64 offset = m_size / Samples * i;
        const Line line = offset < lastStart ? lineAfter(offset) : last;
        if (line.breaches < 0)
            return notAList;
        if (line.hash < previous)
            return tr("The breached-password list is not sorted by hash: download the list "
                      "ordered by hash.");
        previous = line.hash;
    }
    return {};
}

QByteArray BreachList::readAt(qint64 offset, qint64 length) const
{
    QByteArray bytes(int(std::max<qint64>(0, std::min(length, m_size - offset))), '\0');
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t got =
            ::pread(m_fd, bytes.data() + done, size_t(bytes.size() - done), off_t(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break; // the file was cut short while it was read
        done += got;
    }
    bytes.truncate(int(done));
    return bytes;
}

BreachList::Line BreachList::parse(const QByteArray& bytes, int from, qint64 base)
{
    Line line;
    line.start = base + from;
    int i = from;
    while (i < bytes.size() && isUpperHex(bytes[i]))
        ++i;
    line.hash = bytes.mid(from, i - from);
    if (i >= bytes.size() || bytes[i] != ':')
        return line;
    const int digits = ++i;
    qint64 breaches = 0;
    while (i < bytes.size() && bytes[i] >= '0' && bytes[i] <= '9' && i - digits < 18)
        breaches = breaches * 10 + (bytes[i++] - '0');
    if (i == digits)
        return line;
    if (i < bytes.size() && bytes[i] == '\r')
        ++i;
    if (i < bytes.size()) {
        if (bytes[i] != '\n')
            return line;
        line.ended = true;
        ++i;
    }
    line.next = base + i;
    line.breaches = line.hash.size() == Sha1HexLength ? breaches : -1;
    return line;
}

bool BreachList::isWhole(const Line& line) const
{
    return line.breaches >= 0 && (line.ended || line.next == m_size);
}

BreachList::Line BreachList::lineAt(qint64 offset) const
{
    Line line = parse(readAt(offset, MaxLine), 0, offset);
    if (!isWhole(line))
        line.breaches = -1;
    return line;
}

BreachList::Line BreachList::lineAfter(qint64 offset) const
{
    const QByteArray bytes = readAt(offset, 2 * MaxLine);
    const int newline = bytes.indexOf('\n');
    if (newline < 0 || offset + newline + 1 >= m_size)
        return {};
    return lineAt(offset + newline + 1);
}

qint64 BreachList::lastLineStart() const
{
    const qint64 from = std::max<qint64>(0, m_size - MaxLine);
    QByteArray tail = readAt(from, m_size - from);
    int end = tail.size();
    while (end > 0 && (tail[end - 1] == '\n' || tail[end - 1] == '\r'))
        --end;
    return from + tail.lastIndexOf('\n', end - 1) + 1;
}

BreachList::Probe BreachList::probe(const QByteArray& hexHash, qint64 offset, qint64 from,
                                    qint64 to) const
{
    Probe result;
    const QByteArray bytes = readAt(offset, Page);
    // The whole lines that start in the page, within [from, to).
    int at = 0;
    if (offset != from) {
        at = bytes.indexOf('\n') + 1;
        if (at <= 0)
            return result;
    }
    while (at < bytes.size() && offset + at < to) {
        const Line line = parse(bytes, at, offset);
        if (!isWhole(line))
            break;
        result.lines.append(line);
        at = int(line.next - offset);
    }
    if (result.lines.isEmpty())
        return result;
    if (hexHash < result.lines.constFirst().hash) {
        result.side = -1;
    } else if (hexHash > result.lines.constLast().hash) {
        result.side = 1;
    } else {
        result.found.ok = true;
        for (const Line& line : result.lines)
            if (line.hash == hexHash)
                result.found.breaches = line.breaches;
    }
    return result;
}

BreachList::Count BreachList::scan(const QByteArray& hexHash, qint64 from, qint64 to) const
{
    for (qint64 at = from; at < to;) {
        const Probe page = probe(hexHash, at, at, to);
        if (page.lines.isEmpty())
            return {}; // not a line where one must be: the file changed
        if (page.side <= 0)
            return page.side < 0 ? Count{true, 0} : page.found;
        at = page.lines.constLast().next;
    }
    return {true, 0};
}

BreachList::Count BreachList::count(const QString& password) const
{
    return countHash(sha1Hex(password));
}

BreachList::Count BreachList::countHash(const QByteArray& hexHash) const
{
    if (m_fd < 0)
        return {};
    // The hash's line, if the list has it, starts in [from, to); from is
    // always the start of a line. Hashes are spread evenly, so the first
    // guesses are placed by interpolation between the hashes that bound the
    // range; a guess that fails to halve the range is followed by a plain
    // halving, so that a badly spread list still takes few reads.
    qint64 from = 0;
    qint64 to = m_size;
    double fromKey = 0;
    double toKey = 18446744073709551615.0;
    const double key = keyOf(hexHash);
    bool interpolate = true;
    while (to - from > Window) {
        qint64 guess = from + (to - from) / 2;
        if (interpolate && toKey > fromKey) {
            const double fraction = std::clamp((key - fromKey) / (toKey - fromKey), 0.0, 1.0);
            guess = from + qint64(fraction * double(to - from)) - Page / 2;
        }
        // A whole page inside the range, aligned as the file's pages are.
        guess = std::clamp(guess - guess % Page, from, to - Page);
        const Probe page = probe(hexHash, guess, from, to);
        if (page.lines.isEmpty())
            return {}; // not a line where one must be: the file changed
        if (page.side == 0)
            return page.found;
        const qint64 before = to - from;
        if (page.side < 0) {
            to = page.lines.constFirst().start;
            toKey = keyOf(page.lines.constFirst().hash);
        } else {
            from = page.lines.constLast().next;
            fromKey = keyOf(page.lines.constLast().hash);
        }
        interpolate = !interpolate || (to - from) * 2 <= before;
    }
    return scan(hexHash, from, to);
}
