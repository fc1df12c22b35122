// Synthesised sound: an endless 8-second music loop and one pitch-sweep voice for
// game events, generated on the main thread into a queued SDL audio device.
#pragma once

#include "game.h"

#include <stdint.h>

constexpr int AUDIO_RATE = 44100;
constexpr int AUDIO_BLOCK = 512;
constexpr uint32_t AUDIO_QUEUE_TARGET = 8192;  // bytes: 2048 samples

struct Audio {
    uint32_t dev = 0;        // SDL audio device, 0 when none is open
    uint64_t samplePos = 0;  // samples generated so far: the music's clock
    float sfxT = 0;          // seconds left of the sweep voice
    float sfxFreq = 0;
    float sfxSweep = 0;  // Hz per second
    int lastPhase = 0;
    Bean prev = {};  // followed bean at the previous update
    int lastSecond = 0;
    bool havePrev = false;
    bool muted = false;
};

// Opens the default output (44100 Hz mono float, queued). On failure prints
// "Audio unavailable: ..." and leaves dev at 0: the game runs silent.
void audio_open(Audio& a);
void audio_close(Audio& a);
// The music at time t seconds.
float music_sample(double t);
// Starts sweeps for game events and tops the device queue up.
void audio_update(Audio& a, const Game& g);
// One block of samples: the music plus the sweep voice; advances samplePos.
void audio_render_block(Audio& a, float* out, int count);
