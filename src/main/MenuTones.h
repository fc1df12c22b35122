#pragma once

// The short tone sequences of the title flow and the menu pages; silent in a
// capture run.

namespace tevak2 {

class AudioManager;

enum class MenuChime { Confirm, Back, Title, Move, MenuTick };

void playMenuChime(AudioManager& audio, bool capture, MenuChime chime);
// One tone of the loading screens' rising scale, for progress step 0..12.
void playLoadingStep(AudioManager& audio, bool capture, bool joining, int step);

} // namespace tevak2
