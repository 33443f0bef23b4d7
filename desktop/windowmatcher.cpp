/*
 * Compiles the candidates once and then matches window titles against them. setCandidates folds
 * each candidate into either a whole-title regular expression or a list of folded needles. match()
 * folds the title and tests each prepared entry in order. A candidate with no pattern and no
 * needle of at least three characters is dropped, so size() can be smaller than the number of
 * candidates given.
 */
#include "windowmatcher.h"

#include "searchtext.h"

#include <QSet>
#include <QUrl>

namespace {

// Shorter names and hosts would match nearly every title.
constexpr int MinNeedle = 3;

// Second-level suffixes under which a name is registered one level deeper.
const QSet<QString> TwoLevelSuffixes = {"co.uk",  "org.uk", "ac.uk",  "gov.uk", "com.au", "net.au",
                                        "org.au", "co.nz",  "co.jp",  "ne.jp",  "or.jp",  "com.br",
                                        "com.tr", "co.in",  "com.cn", "com.mx", "co.za",  "com.ar",
                                        "co.kr",  "com.ua", "com.ru"};

QString hostOf(const QString& address)
{
    const QString text = address.trimmed();
    const QUrl url = QUrl::fromUserInput(
        text.contains(QLatin1String("://")) ? text : QStringLiteral("https://") + text);
    QString host = url.host(QUrl::FullyDecoded).toLower();
    if (host.startsWith(QLatin1String("www.")))
        host.remove(0, 4);
    return host;
}

// A window pattern as a whole-title expression over folded text.
QRegularExpression patternOf(const QString& wildcard)
{
    QStringList parts;
    // The pattern is folded the way the title is, and each piece between stars is escaped, so only
    // '*' is special: "a*b" becomes \Aa.*b\z.
    for (const QString& part : SearchText::fold(wildcard).split(QLatin1Char('*')))
        parts.append(QRegularExpression::escape(part));
    // The anchors make the pattern match the whole title; DotMatchesEverything lets a star cover
    // line breaks too.
    return QRegularExpression(QStringLiteral("\\A") + parts.join(QStringLiteral(".*")) +
                                  QStringLiteral("\\z"),
                              QRegularExpression::DotMatchesEverythingOption);
}

} // namespace

QString WindowMatcher::registrablePart(const QString& host)
{
    // For "accounts.github.com", "github.com" is not in the set, so fromEnd is 2 and the result is
    // "github". For "bbc.co.uk", "co.uk" is in the set and there are three labels, so the result
    // is "bbc". For "co.uk" alone the result is "co". A single label returns the host unchanged.
    const QStringList labels = host.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    if (labels.size() < 2)
        return host;
    const QString lastTwo = labels.mid(labels.size() - 2).join(QLatin1Char('.'));
    const int fromEnd = TwoLevelSuffixes.contains(lastTwo) && labels.size() >= 3 ? 3 : 2;
    return labels[labels.size() - fromEnd];
}

void WindowMatcher::setCandidates(const QList<Candidate>& candidates)
{
    m_prepared.clear();
    m_prepared.reserve(candidates.size());
    for (const Candidate& candidate : candidates) {
        Prepared prepared;
        prepared.itemId = candidate.itemId;
        if (!candidate.windowPattern.trimmed().isEmpty()) {
            prepared.hasPattern = true;
            prepared.pattern = patternOf(candidate.windowPattern.trimmed());
        } else {
            // The name is a needle too. Each address adds its host and its registrable part.
            // Duplicates and needles shorter than three characters are dropped below, but "bbc"
            // stays.
            QStringList needles{SearchText::fold(candidate.name.trimmed())};
            for (const QString& address : candidate.addresses) {
                const QString host = hostOf(address);
                needles << SearchText::fold(host) << SearchText::fold(registrablePart(host));
            }
            for (const QString& needle : needles)
                if (needle.size() >= MinNeedle && !prepared.needles.contains(needle))
                    prepared.needles.append(needle);
            if (prepared.needles.isEmpty())
                continue;
        }
        m_prepared.append(prepared);
    }
}

QStringList WindowMatcher::match(const QString& title) const
{
    QStringList ids;
    const QString folded = SearchText::fold(title);
    // A blank title matches nothing.
    if (folded.trimmed().isEmpty())
        return ids;
    for (const Prepared& prepared : m_prepared) {
        bool found = false;
        if (prepared.hasPattern)
            found = prepared.pattern.match(folded).hasMatch();
        else
            for (const QString& needle : prepared.needles)
                if ((found = folded.contains(needle)))
                    break;
        if (found)
            ids.append(prepared.itemId);
    }
    return ids;
}
