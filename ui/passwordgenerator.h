#pragma once

#include <QString>
#include <QStringList>

// Makes passwords from the operating system's cryptographic generator, either
// plain (a length drawn from the enabled character classes, small and capital
// letters three times and digits twice as likely as special symbols, the
// look-alikes 0 O 1 l I | left out when asked), smart (every character of a
// template replaced by a random one of its class), or a passphrase (words
// of the EFF long list, about 12.9 bits each, joined by a separator).
class PasswordGenerator
{
public:
    struct Settings
    {
        bool smart = false;
        bool upperCase = true;
        bool lowerCase = true;
        bool digits = true;
        bool specials = true;
        int length = 20;
        QString specialSymbols;
        bool excludeLookAlikes = false;
        bool passphrase = false;
        int words = 6;
        QString separator = QStringLiteral("-");
        bool capitalise = false;
    };

    // The stored settings, the smart choice being that of the item.
    static Settings load(const QString& itemId);
    static QString generate(const Settings& settings, const QString& templateText);

    // The passphrase words, loaded once from the resources.
    static const QStringList& wordList();

    static const QString SmallLetters;
    static const QString LookAlikes;
    static const QString CapitalLetters;
    static const QString DigitCharacters;
};
