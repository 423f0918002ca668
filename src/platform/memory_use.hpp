// How the program's heap gives memory back.  A run's workers make large
// buffers (the bytes of a source's work file and listings) and free them
// once the source's turn has written them; by default the C library lets
// the size from which a buffer is mapped on its own grow with the buffers
// freed, so that later ones come from the heap and their freed room stays
// with the process.  Kept fixed, every large buffer goes back to the system
// when it is freed, and free room at the top of the heap from one megabyte.
#pragma once

namespace quorix::platform {

// Once, at the start of the program, before any thread is made.
void keep_freed_memory_small();

// Gives the room freed so far back to the system, where it can: after the
// last source, the workers' freed room is of no further use.
void release_freed_memory();

}  // namespace quorix::platform
