#pragma once

// libgcrypt, made ready once before its first use (Twofish and Salsa20 come
// from it; everything else from OpenSSL).
class GcryptLibrary
{
public:
    static void ensureReady();
};
