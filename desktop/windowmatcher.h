#pragma once

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

// Finds the items that belong to a window by its title, compared folded as
// search compares (no case, no accents): an item whose name the title
// holds, or the host of one of its web addresses, or that host's
// registrable part ("github" of "accounts.github.com"). An item's own
// window pattern ("*" standing for any text) decides alone when it has one.
class WindowMatcher
{
public:
    struct Candidate
    {
        QString itemId;
        QString name;
        QStringList addresses;
        QString windowPattern; // empty when the item has none
    };

    void setCandidates(const QList<Candidate>& candidates);
    // The ids of the items that match title, in the order given.
    QStringList match(const QString& title) const;
    int size() const { return m_prepared.size(); }

    // The registrable part of a host, without its public suffix: "github"
    // of "accounts.github.com", "bbc" of "www.bbc.co.uk".
    static QString registrablePart(const QString& host);

private:
    struct Prepared
    {
        QString itemId;
        QStringList needles; // folded texts any of which the title may hold
        QRegularExpression pattern;
        bool hasPattern = false;
    };
    QList<Prepared> m_prepared;
};
