#pragma once

#include "importplan.h"

#include <QByteArray>
#include <QList>
#include <QString>

class KdbxInnerStream;

// The XML document of a KeePass database, from a KDBX file or a KeePass 2
// XML export: groups become folders, entries items, standard strings the
// built-in labels and the user's own strings labels of their names. The
// recycle bin is left out and attachments are offered to be saved, each
// said so in the plan.
class KeePassXml
{
public:
    // Deeper nesting of elements is refused before it is read, so that a
    // crafted document cannot exhaust the stack.
    static constexpr int MaxDepth = 100;

    // stream unprotects protected values (null for an export, which has
    // none); binaries is the KDBX 4 inner header's attachment pool.
    static ImportPlan read(const QByteArray& xml, const QString& format,
                           KdbxInnerStream* stream = nullptr,
                           const QList<QByteArray>& binaries = {});
    // Whether bytes look like a KeePass XML document.
    static bool looksLike(const QByteArray& bytes);
};
