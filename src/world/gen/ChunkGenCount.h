#pragma once

#include <cstdint>

namespace tevak2 {

// How many chunks the calling thread has generated; tests read it to show
// which thread a long generation ran on.
uint64_t chunksGeneratedOnThisThread();

} // namespace tevak2
