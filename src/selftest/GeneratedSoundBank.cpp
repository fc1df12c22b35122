#include "selftest/GeneratedSoundBank.h"

#include "audio/SoundBank.h"

#include <memory>

namespace tevak2 {

const SoundBank& generatedSoundBank()
{
    static const std::unique_ptr<SoundBank> bank = [] {
        auto b = std::make_unique<SoundBank>();
        b->generate(44100);
        return b;
    }();
    return *bank;
}

} // namespace tevak2
