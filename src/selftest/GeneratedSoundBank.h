#pragma once

namespace tevak2 {

class SoundBank;

// The bank generated at 44100 Hz, synthesised once per run for the sound
// suites that only read it (suite thread only).
const SoundBank& generatedSoundBank();

} // namespace tevak2
