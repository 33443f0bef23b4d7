#pragma once

#include "importplan.h"

#include <QString>

// One read entry as "folder/path|title|icon|CODE=value; *Custom label=value",
// for comparing what importers read.
QString importSummary(const ImportPlan::Entry& entry);
