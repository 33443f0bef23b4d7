/*
 * Builds passwords in one of three ways chosen by Settings: smart mode rewrites a template
 * character by character, passphrase mode joins random words from a list read once from the
 * resources, and plain mode draws from weighted character classes. Every random choice goes
 * through randomIndex, which asks QRandomGenerator's system generator for a uniform index. load
 * reads a Settings from QSettings and generate takes one, so a caller loads, may adjust the
 * values, then generates.
 */
#include "passwordgenerator.h"

#include "settingskeys.h"

#include <QFile>
#include <QRandomGenerator>
#include <QSettings>
#include <QVector>
#include <utility>

const QString PasswordGenerator::SmallLetters = QStringLiteral("qwertyuiopasdfghjklzxcvbnm");
const QString PasswordGenerator::CapitalLetters = QStringLiteral("QWERTYUIOPASDFGHJKLZXCVBNM");
const QString PasswordGenerator::DigitCharacters = QStringLiteral("0123456789");
const QString PasswordGenerator::LookAlikes = QStringLiteral("0O1lI|");

namespace {

// Uniform in [0, size) through bounded; size must be above zero, and every caller in this file
// passes a non-empty set or list.
int randomIndex(int size)
{
    return int(QRandomGenerator::system()->bounded(quint32(size)));
}

QChar randomCharacter(const QString& characters)
{
    return characters.at(randomIndex(characters.size()));
}

// Takes its argument by value so the shared constants stay untouched; every occurrence of each
// look-alike is removed, not just the first.
QString withoutLookAlikes(QString characters)
{
    for (const QChar c : PasswordGenerator::LookAlikes)
        characters.remove(c);
    return characters;
}

// A word list that failed to load or a count below one gives an empty passphrase. Draws are
// independent, so a word can repeat. The separator test ignores case. Capitalising touches only
// the first character, which exists because wordList keeps no empty words.
QString passphrase(const PasswordGenerator::Settings& settings)
{
    const QStringList& words = PasswordGenerator::wordList();
    if (words.isEmpty() || settings.words < 1)
        return {};
    QStringList chosen;
    for (int i = 0; i < settings.words; ++i) {
        // A word that holds the separator ("t-shirt" between dashes) would
        // make the phrase read as other words: it is drawn again.
        QString word;
        do
            word = words.at(randomIndex(words.size()));
        while (!settings.separator.isEmpty() &&
               word.contains(settings.separator, Qt::CaseInsensitive));
        if (settings.capitalise)
            word[0] = word.at(0).toUpper();
        chosen.append(word);
    }
    return chosen.join(settings.separator);
}

} // namespace

// The smart flag is stored per item under a key built from itemId, while every other choice is
// shared by all items; absent keys fall back to the defaults named beside each.
PasswordGenerator::Settings PasswordGenerator::load(const QString& itemId)
{
    using namespace SettingsKeys;
    const QSettings settings;
    Settings s;
    s.smart = settings.value(smartPass(itemId), false).toBool();
    s.upperCase = settings.value(UpperCase, UpperCaseDefault).toBool();
    s.lowerCase = settings.value(LowerCase, LowerCaseDefault).toBool();
    s.digits = settings.value(Digits, DigitsDefault).toBool();
    s.specials = settings.value(Specials, SpecialsDefault).toBool();
    s.length = passwordLength();
    s.specialSymbols = settings.value(SpecialSymbols, SpecialSymbolsDefault).toString();
    s.excludeLookAlikes = settings.value(ExcludeLookAlikes, false).toBool();
    s.passphrase = settings.value(Passphrase, false).toBool();
    s.words = passphraseWords();
    s.separator = settings.value(PassphraseSeparator, PassphraseSeparatorDefault).toString();
    s.capitalise = settings.value(PassphraseCapitalise, false).toBool();
    return s;
}

// Built on the first call through a function-local static, which C++ initialises only once, even
// across threads. The text after the first tab is the word; a line with no tab gives indexOf -1,
// so the whole line is kept, and trimmed drops a trailing carriage return. A resource that fails
// to open leaves the list empty for the rest of the run.
const QStringList& PasswordGenerator::wordList()
{
    // Each line is the dice roll, a tab, and the word.
    static const QStringList words = [] {
        QStringList list;
        QFile file(QStringLiteral(":/wordlists/eff_large_wordlist.txt"));
        if (!file.open(QIODevice::ReadOnly))
            return list;
        for (const QByteArray& line : file.readAll().split('\n')) {
            const QByteArray word = line.mid(line.indexOf('\t') + 1).trimmed();
            if (!word.isEmpty())
                list.append(QString::fromUtf8(word));
        }
        return list;
    }();
    return words;
}

// Smart mode wins over passphrase mode, which wins over plain mode; only plain mode uses length
// and the look-alike choice.
QString PasswordGenerator::generate(const Settings& settings, const QString& templateText)
{
    QString result;
    if (settings.smart) {
        // The output has exactly as many characters as the template. Letters and digits are tested
        // before the symbol set, so a symbol set that also holds a letter does not change how that
        // letter is treated; a character in no class becomes a small letter.
        for (const QChar ch : templateText) {
            if (SmallLetters.contains(ch))
                result += randomCharacter(SmallLetters);
            else if (CapitalLetters.contains(ch))
                result += randomCharacter(CapitalLetters);
            else if (DigitCharacters.contains(ch))
                result += randomCharacter(DigitCharacters);
            else if (settings.specialSymbols.contains(ch))
                result += randomCharacter(settings.specialSymbols);
            else
                result += randomCharacter(SmallLetters);
        }
        return result;
    }

    if (settings.passphrase)
        return passphrase(settings);
    // The weighted class list; an empty symbol set leaves its class out, and
    // with no class at all the password is empty.
    const auto kept = [&settings](const QString& characters) {
        return settings.excludeLookAlikes ? withoutLookAlikes(characters) : characters;
    };
    const QString small = kept(SmallLetters);
    const QString capitals = kept(CapitalLetters);
    const QString digits = kept(DigitCharacters);
    const QString symbols = kept(settings.specialSymbols);
    // Each class appears once per unit of weight, pointed to rather than copied. With all four
    // enabled the list holds nine entries, so a filled character is a small letter with
    // probability 3/9, a digit 2/9 and a symbol 1/9.
    QVector<const QString*> classes;
    if (settings.lowerCase)
        classes << &small << &small << &small;
    if (settings.upperCase)
        classes << &capitals << &capitals << &capitals;
    if (settings.digits)
        classes << &digits << &digits;
    if (settings.specials && !symbols.isEmpty())
        classes << &symbols;
    if (classes.isEmpty())
        return result;
    // One character of every enabled class first, when the length allows,
    // then the rest by the weights; a uniform shuffle puts the guaranteed
    // characters at random places.
    QVector<const QString*> distinct;
    // Pointers compare by address, so distinct keeps one entry per class in order of first
    // appearance.
    for (const QString* characters : classes)
        if (!distinct.contains(characters))
            distinct.append(characters);
    // With four classes and length 3 nothing is guaranteed and all three characters are weighted
    // draws; with length 20 the first four are one of each. A length of zero or less with any
    // class enabled gives an empty password.
    if (distinct.size() <= settings.length)
        for (const QString* characters : distinct)
            result += randomCharacter(*characters);
    while (result.size() < settings.length)
        result += randomCharacter(*classes.at(randomIndex(classes.size())));
    // Fisher–Yates: position i swaps with a uniform index in [0, i], so every order is equally
    // likely.
    QChar* characters = result.data();
    for (int i = result.size() - 1; i > 0; --i)
        std::swap(characters[i], characters[randomIndex(i + 1)]);
    return result;
}
