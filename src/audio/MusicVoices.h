#pragma once

namespace tevak2 {

// The music player's built-in instruments, one voice at a time: the player
// sounds them itself, and the build makes its sound fonts of them.

struct MusicEnvelope {
    float sustain; // level 0..1
    float decay;   // seconds from full level down to the sustain level
    float attack;  // seconds up to full level
    float release; // seconds from the sustain level down to silence
};

// The second oscillator of a voice runs this much sharper than the note.
inline constexpr float kMusicTwinDetune = 1.0043f;

MusicEnvelope musicEnvelope(int program);

// One sample of a melodic voice of `program`: `phase` of the note and
// `twinPhase` of its sharper twin in [0, 1), `time` seconds after the note began.
float musicVoiceWave(int program, float phase, float twinPhase, float time);

// How fast the drum hit on `key` dies away (its level is exp(-time x rate)).
float musicDrumDecay(int key);

// One sample of the drum hit on `key` before its decay: `noise` in [-1, 1);
// `phase` and `filter` carry the hit from one sample to the next.
float musicDrumWave(int key, float time, float noise, float sampleRate, float& phase, float& filter);

} // namespace tevak2
