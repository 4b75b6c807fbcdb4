#include "project/allocation.h"

#include <cstdint>
#include <cstdlib> // defines __GLIBC__ with the GNU C library

#ifdef __GLIBC__
#include <malloc.h>
#endif
#ifdef Q_OS_LINUX
#include <sys/mman.h>
#endif

void mapLargeBuffers()
{
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
#endif
}

void preferLargePages(void *data, qsizetype size)
{
#ifdef Q_OS_LINUX
    // Only the whole large pages inside the buffer.
    constexpr std::uintptr_t largePage = 2 * 1024 * 1024;
    const std::uintptr_t start = (reinterpret_cast<std::uintptr_t>(data) + largePage - 1) & ~(largePage - 1);
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(data) + std::uintptr_t(size)) & ~(largePage - 1);
    if (end > start)
        madvise(reinterpret_cast<void *>(start), end - start, MADV_HUGEPAGE); // only advice: a refusal changes nothing
#else
    Q_UNUSED(data);
    Q_UNUSED(size);
#endif
}
