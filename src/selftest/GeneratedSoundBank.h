#pragma once

#include <memory>

namespace tevak2 {

class SoundBank;

// A bank generated at 44100 Hz for one sound suite, which drops it on return.
std::unique_ptr<SoundBank> makeGeneratedSoundBank();

} // namespace tevak2
