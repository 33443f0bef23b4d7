#pragma once

#include "importplan.h"

// Leaves out of a plan the entries the open wallet already holds: an item of
// the same name, user name and web address anywhere in its tree, so that
// importing the same export twice does not double the wallet.
class DuplicateFilter
{
public:
    // The number of entries left out.
    static int skipExisting(ImportPlan* plan);
};
