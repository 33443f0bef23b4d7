#pragma once

#include "importplan.h"

#include <QByteArray>
#include <QString>

// Opens a KeePass database (KDBX 3.1 or 4.x) with its password and key file,
// checks every part of it (the header's hash and HMAC, each block's HMAC or
// hash, the stream start bytes) and reads its document into a plan. A wrong
// password or key file and a damaged file are refused, each said so.
class KdbxReader
{
public:
    static ImportPlan read(const QByteArray& bytes, const QString& password,
                           const QByteArray& keyFile);
    // The refusal of a wrong password or key file, as read() words it.
    static QString wrongKey();
};
