#include "passwordstrength.h"

#include <cmath>
#include <QHash>
#include <zxcvbn.h>

namespace {

// zxcvbn's own steps: 10^3, 10^6, 10^8 and 10^10 guesses.
constexpr double Steps[] = {3, 6, 8, 10};

// Russian letters as they are spelt in Latin ones, small letters only.
const QHash<QChar, QString>& latinSpelling()
{
    static const QHash<QChar, QString> spelling = [] {
        const QStringList latin = {"a",  "b",  "v",  "g",   "d", "e", "zh", "z", "i",  "y", "k",
                                   "l",  "m",  "n",  "o",   "p", "r", "s",  "t", "u",  "f", "h",
                                   "ts", "ch", "sh", "sch", "",  "y", "",   "e", "yu", "ya"};
        QHash<QChar, QString> map;
        for (int i = 0; i < latin.size(); ++i)
            map.insert(QChar(0x0430 + i), latin.at(i));
        map.insert(QChar(0x0451), QStringLiteral("e")); // ё
        return map;
    }();
    return spelling;
}

// The keys a Russian keyboard's letters lie on in the Latin layout: "пароль"
// is typed on the keys of "gfhjkm".
const QHash<QChar, QChar>& latinKeys()
{
    static const QHash<QChar, QChar> keys = [] {
        const QString russian = QString::fromUtf8("йцукенгшщзхъфывапролджэячсмитьбюё");
        const QString latin = QStringLiteral("qwertyuiop[]asdfghjkl;'zxcvbnm,.`");
        QHash<QChar, QChar> map;
        for (int i = 0; i < russian.size(); ++i)
            map.insert(russian.at(i), latin.at(i));
        return map;
    }();
    return keys;
}

QString spelt(const QString& password)
{
    QString out;
    for (const QChar c : password) {
        const auto found = latinSpelling().constFind(c.toLower());
        if (found == latinSpelling().constEnd())
            out += c;
        else
            out +=
                c.isUpper() && !found->isEmpty() ? found->at(0).toUpper() + found->mid(1) : *found;
    }
    return out;
}

QString typedOnLatinKeys(const QString& password)
{
    QString out;
    for (const QChar c : password) {
        const auto found = latinKeys().constFind(c.toLower());
        out += found == latinKeys().constEnd() ? c : c.isUpper() ? found->toUpper() : *found;
    }
    return out;
}

// zxcvbn's estimate as a power of ten. Parts it can only guess by brute
// force count at most ten guesses a character, as zxcvbn's reference
// model does: six random characters are a million guesses, not 10^11.
double log10Guesses(const QString& password)
{
    ZxcMatch_t* parts = nullptr;
    double bits = ZxcvbnMatch(password.toUtf8().constData(), nullptr, &parts);
    for (const ZxcMatch_t* part = parts; part; part = part->Next) {
        if ((part->Type & ~MULTIPLE_MATCH) != BRUTE_MATCH)
            continue;
        const double capped = part->Length * std::log2(10.0);
        if (part->Entrpy > capped)
            bits -= part->Entrpy - capped;
    }
    ZxcvbnFreeInfo(parts);
    return bits * std::log10(2.0);
}

} // namespace

PasswordStrength::Estimate PasswordStrength::estimate(const QString& password)
{
    if (password.isEmpty())
        return {};
    // zxcvbn's dictionaries are English: a Russian password is also rated
    // as spelt in Latin letters and as typed on the Latin keys, and the
    // weakest rating counts.
    double guesses = log10Guesses(password);
    for (const QString& variant : {spelt(password), typedOnLatinKeys(password)})
        if (variant != password)
            guesses = std::min(guesses, log10Guesses(variant));
    int score = 0;
    for (double step : Steps)
        score += guesses >= step ? 1 : 0;
    return {score, int(std::lround(guesses))};
}
