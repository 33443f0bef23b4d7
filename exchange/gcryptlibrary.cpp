/*
 * Initialises libgcrypt on the first call only, without secure memory; later calls return at once.
 */
#include "gcryptlibrary.h"

#include <gcrypt.h>

void GcryptLibrary::ensureReady()
{
    if (gcry_control(GCRYCTL_INITIALIZATION_FINISHED_P))
        return;
    gcry_check_version(nullptr);
    gcry_control(GCRYCTL_DISABLE_SECMEM, 0);
    gcry_control(GCRYCTL_INITIALIZATION_FINISHED, 0);
}
