// How many processors the run may use: the ones this process is allowed to
// run on, which can be fewer than the machine has (a container, taskset).
#pragma once

namespace quorix::platform {

// At least 1.
unsigned available_processors();

}  // namespace quorix::platform
