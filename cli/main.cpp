#include "clirun.h"

#include <malloc.h>
#include <sys/stat.h>

int main(int argc, char* argv[])
{
    // Exports and backups are their user's alone; freed memory is
    // overwritten at once, so deciphered values do not linger in the heap.
    ::umask(077);
    mallopt(M_PERTURB, 0xA5);
    return runCli(argc, argv);
}
