#pragma once

// Gamepad mapping lines that the window system's built-in database lacks, in
// the SDL game-controller format, one per line.

namespace tevak2 {

const char* extraPadMappings();

} // namespace tevak2
