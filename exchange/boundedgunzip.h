#pragma once

#include <QByteArray>

// Unpacks gzip data, never to more than a bound, so that a small crafted
// file cannot fill the memory.
class BoundedGunzip
{
public:
    enum class Result
    {
        Unpacked,
        TooLarge,
        Damaged
    };
    static Result unpack(const QByteArray& bytes, int maxBytes, QByteArray* out);
};
