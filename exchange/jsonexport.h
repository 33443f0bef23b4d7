#pragma once

#include <QByteArray>

// Writes the open wallet as one JSON document of Kelvaron's own: every live
// folder (so that empty ones are kept) and every item with its path, icon,
// times (ISO 8601, UTC) and fields in their order, each with its label's
// name and code and its value (dates as yyyy-MM-dd, times as HH:mm).
class JsonExport
{
public:
    static QByteArray build();
};
