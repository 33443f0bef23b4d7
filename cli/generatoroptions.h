#pragma once

#include "passwordgenerator.h"

#include <QCoreApplication>
#include <QString>

class QCommandLineParser;

// The generator's options, as the field editor's generator offers them: a
// length and the character classes. Classes left out come from the stored
// generator settings, as does the length.
class GeneratorOptions
{
    Q_DECLARE_TR_FUNCTIONS(GeneratorOptions)

public:
    static void add(QCommandLineParser* parser);
    // The settings the options ask for; problem says why they cannot be used.
    static PasswordGenerator::Settings settings(const QCommandLineParser& parser, QString* problem);
};
