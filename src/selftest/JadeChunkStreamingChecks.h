#pragma once

namespace tevak2 {

// Generates the 7 x 7 Jade chunks around the origin twice with one generator:
// the repeat must solve no electric cave again. Prints the timing line; three checks.
void checkJadeChunkStreaming();

} // namespace tevak2
