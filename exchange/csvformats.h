#pragma once

#include "csv.h"
#include "importplan.h"

// The CSV exports of password managers and browsers (KeePassXC, Bitwarden,
// LastPass, 1Password, Firefox, Safari, and Chrome with the browsers built
// on it): which one a header names, and their rows mapped to entries.
class CsvFormats
{
public:
    enum class Kind
    {
        Unknown,
        KeePassXC,
        Bitwarden,
        LastPass,
        Firefox,
        OnePassword,
        Safari,
        Chrome
    };

    static Kind detect(const QStringList& header);
    static QString name(Kind kind);
    // Maps every row below the header; a row with another number of columns
    // than the header is a problem of its line.
    static ImportPlan map(Kind kind, const Csv::Table& table);

    // KeePassXC's columns, as its exports name them and Kelvaron's export writes them.
    static const QStringList KeePassXCHeader;
    // The line of a note after which Kelvaron's export writes an item's other
    // fields as "Label: value" lines; only such lines are read as fields, so
    // that a note of KeePassXC's is never taken apart.
    static const QString FieldsMarker;
};
