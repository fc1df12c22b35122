#pragma once

#include <string>

namespace tevak2 {

struct SfxExportResult {
    int files = 0;            // WAV files written
    double generationMs = 0;  // time spent synthesising the bank
};

// Synthesises the bank at 44.1 kHz and writes every take of every effect as a
// mono WAV file into `dir` (created with its parents): "<name>.wav" for the
// first take, "<name>_<n>.wav" for take n from 2. A file that cannot be
// written is skipped.
SfxExportResult exportSoundEffects(const std::string& dir);

} // namespace tevak2
