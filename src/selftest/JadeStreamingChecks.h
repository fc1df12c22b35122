#pragma once

namespace tevak2 {

// Jade chunk streaming, checked inline by the session runner: 7 x 7 Jade
// chunks generated twice solve each electric cave once.
void checkJadeChunkStreaming();

} // namespace tevak2
