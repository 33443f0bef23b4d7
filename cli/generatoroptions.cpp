/*
 * Declares the generator's command-line options and turns a parsed command line into generator
 * settings. add must run on the parser before parsing. settings starts from the stored generator
 * settings and lets each option that was given override them, so options left out keep what was
 * stored. Any problem goes back through the caller's string, and the settings are returned all the
 * same.
 */
#include "generatoroptions.h"

#include "command.h"
#include "settingskeys.h"

#include <QCommandLineParser>

namespace {

const QString Length = QStringLiteral("length");
const QString Lower = QStringLiteral("lower");
const QString Upper = QStringLiteral("upper");
const QString Numeric = QStringLiteral("numeric");
const QString Special = QStringLiteral("special");
const QString Words = QStringLiteral("words");

} // namespace

void GeneratorOptions::add(QCommandLineParser* parser)
{
    parser->addOptions({
        {{QStringLiteral("L"), Length},
         tr("Generates <n> characters (1 to 99)."),
         QStringLiteral("n")},
        {{QStringLiteral("l"), Lower}, tr("Uses small letters.")},
        {{QStringLiteral("U"), Upper}, tr("Uses capital letters.")},
        {{QStringLiteral("n"), Numeric}, tr("Uses digits.")},
        {{QStringLiteral("s"), Special}, tr("Uses special symbols.")},
        {{QStringLiteral("w"), Words},
         tr("Makes a passphrase of <n> words (3 to 20) of the EFF long list instead."),
         QStringLiteral("n")},
    });
}

PasswordGenerator::Settings GeneratorOptions::settings(const QCommandLineParser& parser,
                                                       QString* problem)
{
    PasswordGenerator::Settings settings = PasswordGenerator::load(QString());
    settings.smart = false;
    settings.length =
        Command::numberValue(parser, Length, settings.length, SettingsKeys::LengthMinimum,
                             SettingsKeys::LengthMaximum, problem);
    // Asking for characters makes characters, whatever the window last made.
    if (parser.isSet(Length) || parser.isSet(Lower) || parser.isSet(Upper) ||
        parser.isSet(Numeric) || parser.isSet(Special))
        settings.passphrase = false;
    // --words wins over the character options: when both are given, passphrase ends true, because
    // this test comes after the one that clears it.
    if (parser.isSet(Words)) {
        settings.passphrase = true;
        settings.words = Command::numberValue(parser, Words, settings.words,
                                              SettingsKeys::PassphraseWordsMinimum,
                                              SettingsKeys::PassphraseWordsMaximum, problem);
    }
    // Naming any class replaces the whole stored set of classes. For example, -l alone gives small
    // letters only, with capitals, digits and specials off even if they were stored on.
    if (parser.isSet(Lower) || parser.isSet(Upper) || parser.isSet(Numeric) ||
        parser.isSet(Special)) {
        settings.lowerCase = parser.isSet(Lower);
        settings.upperCase = parser.isSet(Upper);
        settings.digits = parser.isSet(Numeric);
        settings.specials = parser.isSet(Special);
    }
    // Specials are turned off when the stored symbol list is empty, because that class would have
    // nothing to draw from.
    if (settings.specials && settings.specialSymbols.isEmpty())
        settings.specials = false;
    // A passphrase needs no character classes. Otherwise at least one class must be on, or problem
    // is set; the settings are still returned.
    if (!settings.passphrase && !settings.lowerCase && !settings.upperCase && !settings.digits &&
        !settings.specials)
        *problem = tr("the generator needs at least one class of characters");
    return settings;
}
