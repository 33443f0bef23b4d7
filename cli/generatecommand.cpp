/*
 * Registers the generator's options on this command's parser and, when run, turns them into
 * settings, fails as a usage error on a problem, or else prints one generated password.
 */
#include "generatecommand.h"

#include "exitcode.h"
#include "generatoroptions.h"
#include "passwordgenerator.h"

GenerateCommand::GenerateCommand()
    : Command(QStringLiteral("generate"), tr("Generates a password."))
{
    GeneratorOptions::add(&parser());
}

int GenerateCommand::run()
{
    QString problem;
    const PasswordGenerator::Settings settings = GeneratorOptions::settings(parser(), &problem);
    if (!problem.isEmpty())
        return fail(ExitCode::Usage, problem);
    printLine(PasswordGenerator::generate(settings, QString()));
    return ExitCode::Ok;
}
