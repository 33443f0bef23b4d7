#pragma once

#include "command.h"

// generate: a new password, with the generator's options.
class GenerateCommand : public Command
{
    Q_DECLARE_TR_FUNCTIONS(GenerateCommand)

public:
    GenerateCommand();

protected:
    int run() override;
};
