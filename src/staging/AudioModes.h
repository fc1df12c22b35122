#pragma once

#include <optional>

namespace tevak2 {

// "--render-score PATH" [--seed N] [--seconds N] [--music-dimension N]
// [--dream-score] [--combat-score]: the procedural score as a WAV file.
std::optional<int> runScoreRenderMode(int argc, char** argv);

// "--sfxexport DIR": every take of every sound effect as a WAV file.
std::optional<int> runSfxExportMode(int argc, char** argv);

} // namespace tevak2
