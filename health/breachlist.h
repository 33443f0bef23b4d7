#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QString>

// A downloaded list of breached passwords: one line per password, the
// upper-case hex SHA-1 of its UTF-8 bytes, ':' and how many breaches it was
// seen in, sorted by hash. Such a list is tens of gigabytes, so it is never
// read whole: a look-up searches it by byte offsets, a few reads each.
// Look-ups may run from several threads at once.
class BreachList
{
    Q_DECLARE_TR_FUNCTIONS(BreachList)

public:
    BreachList() = default;
    ~BreachList();
    BreachList(const BreachList&) = delete;
    BreachList& operator=(const BreachList&) = delete;

    // Opens path and checks its shape: its first and last lines and a
    // sample between them must be hash lines in ascending order. When it is
    // not a usable list, problem() says why, for the user.
    bool open(const QString& path);
    QString problem() const { return m_problem; }

    // What a look-up found.
    struct Count
    {
        bool ok = false;     // false: the file could not be read as it was
        qint64 breaches = 0; // 0 when the password is not in the list
    };
    Count count(const QString& password) const;
    Count countHash(const QByteArray& hexHash) const;

    // The upper-case hex SHA-1 of password's UTF-8 bytes.
    static QByteArray sha1Hex(const QString& password);

private:
    // A parsed line: its hash, its count, where it and the next line start.
    struct Line
    {
        QByteArray hash;
        qint64 breaches = -1; // -1: not a hash line
        qint64 start = -1;
        qint64 next = -1;
        bool ended = false; // it ends in a line break
    };
    // Whether line is whole: it ends in a line break or with the file.
    bool isWhole(const Line& line) const;
    // The line that starts at offset; breaches is -1 when there is none.
    Line lineAt(qint64 offset) const;
    // The first line starting after offset.
    Line lineAfter(qint64 offset) const;
    // The offset of the last line.
    qint64 lastLineStart() const;
    // Reads up to length bytes at offset; fewer only at the end of the file.
    QByteArray readAt(qint64 offset, qint64 length) const;
    static Line parse(const QByteArray& bytes, int from, qint64 base);
    // Looks through the lines starting in [from, to) for hexHash.
    Count scan(const QByteArray& hexHash, qint64 from, qint64 to) const;
    // A probe of the search: the whole lines of the page read at offset.
    // The hash lies before the first (-1), after the last (1) or among them
    // (0, with found set); lines is empty when the page holds none.
    struct Probe
    {
        QList<Line> lines;
        int side = 0;
        Count found;
    };
    Probe probe(const QByteArray& hexHash, qint64 offset, qint64 from, qint64 to) const;
    // Checks the first and last lines and a sample between them.
    QString shapeProblem() const;

    int m_fd = -1;
    qint64 m_size = 0;
    int m_hashLength = 40;
    QString m_problem;
};
