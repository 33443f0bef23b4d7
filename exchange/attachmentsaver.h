#pragma once

#include "importplan.h"

#include <QString>

// Saves the attachments an import cannot keep into a folder the user chose:
// each a private (0600) file named after its entry and its own name, never
// over a file that is there, written whole or not at all.
class AttachmentSaver
{
public:
    struct Result
    {
        int saved = 0;
        QString error; // the first file that could not be written, said for the user
    };
    static Result save(const QList<ImportPlan::Attachment>& attachments, const QString& folder);
    // The file name an attachment is saved under before any number is added.
    static QString fileName(const ImportPlan::Attachment& attachment);
};
