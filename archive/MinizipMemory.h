/* minizip's allocations, through the program's allocator, so that a lack of
   memory inside minizip (which it reports as a damaged archive, or as no
   archive at all) can be told apart. Forced into minizip's own sources, so
   this header is C as well as C++. */
#ifndef QUORBEL_ARCHIVE_MINIZIPMEMORY_H
#define QUORBEL_ARCHIVE_MINIZIPMEMORY_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

void* QuorbelMinizipAllocate(size_t bytes);
void QuorbelMinizipFree(void* block);

#ifdef __cplusplus
}
#endif

#define ALLOC(size) QuorbelMinizipAllocate(size)
#define TRYFREE(p) QuorbelMinizipFree(p)

#endif
