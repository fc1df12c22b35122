#pragma once

// Shared builders of the material and creature recipes: footsteps, the break
// grains and the animal voices, each a fixed arrangement of the toolkit.

#include "audio/SynthKit.h"

namespace tevak2::synth {

// The heel impact, always at sample 0.
void footImpact(Buffer& buf, float sampleRate, float thump, float click, Rng& rng);
// One footstep take on a block material; values without a layer of their own sound like stone.
Sound footstep(float sampleRate, SfxMaterial material, uint32_t seed);

// Three inharmonic high partials of a glass splinter.
Grain glassShardGrain(float sampleRate);
Grain pebbleGrain(float sampleRate);
// Bubbles of a radius between the two, at intensity x gain x (0.4..1).
Grain bubbleGrain(float sampleRate, float minRadiusMm, float maxRadiusMm, float gain);

void zombieVoice(Buffer& buf, float sampleRate, Rng& rng, int start, float duration, float pitchHz, float creak);
void cowMoo(Buffer& buf, float sampleRate, Rng& rng, int start, float duration, float formantScale);
void sheepBaa(Buffer& buf, float sampleRate, Rng& rng, int start, float duration);
void pigGrunt(Buffer& buf, float sampleRate, Rng& rng, int start, float duration, float pitchHz);
void chickenCluck(Buffer& buf, float sampleRate, Rng& rng, int start, float duration, float pitchHz);

} // namespace tevak2::synth
