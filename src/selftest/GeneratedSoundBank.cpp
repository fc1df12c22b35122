/*
 * Builds a sound bank, generates it at 44100 Hz and hands over ownership.
 */
#include "selftest/GeneratedSoundBank.h"

#include "audio/SoundBank.h"

namespace tevak2 {

std::unique_ptr<SoundBank> makeGeneratedSoundBank()
{
    auto bank = std::make_unique<SoundBank>();
    bank->generate(44100);
    return bank;
}

} // namespace tevak2
