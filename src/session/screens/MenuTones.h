#pragma once

// The rising scale of the loading screens; silent in a capture run.

namespace tevak2 {

class AudioManager;

// One tone of the scale, for progress step 0..12.
void playLoadingStep(AudioManager& audio, bool capture, bool joining, int step);

} // namespace tevak2
