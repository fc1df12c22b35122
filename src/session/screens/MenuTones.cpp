/*
 * Turns a loading step into one short menu tone, higher at each step, with a separate scale for
 * joining.
 */
#include "session/screens/MenuTones.h"

#include "audio/AudioManager.h"

namespace tevak2 {

void playLoadingStep(AudioManager& audio, bool capture, bool joining, int step)
{
    if (capture)
        return;
    const float hz = joining ? 523.25f + 65.4f * static_cast<float>(step) : 493.88f + 61.7f * static_cast<float>(step);
    audio.playMenuTone(hz, 0.16f, 0.03f);
}

} // namespace tevak2
