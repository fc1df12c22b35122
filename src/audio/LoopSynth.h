#pragma once

// The seamless-loop toolkit of the ambience beds: every generator wraps exactly
// at the loop length, so the last sample flows into the first.

#include "audio/SynthKit.h"

#include <cstddef>

namespace tevak2::synth {

struct LoopSpec {
    float sampleRate;
    size_t length; // samples of one loop period
};

// The grain of a loop: buffer, start sample, generator.
using LoopGrain = std::function<void(Buffer&, int, Rng&)>;

// Whole cycles per loop for `freq`, at least one.
size_t loopCycles(const LoopSpec& spec, float freq);

void loopTone(Buffer& buf, const LoopSpec& spec, float freq, float gain, float vibratoHz = 0,
              float vibratoCents = 0, float tremoloHz = 0, float tremoloDepth = 0, float phase = 0,
              float tremoloPhase = 0);
void loopFM(Buffer& buf, const LoopSpec& spec, float carrierHz, float modulatorHz, float index, float gain,
            float indexLfoHz, float indexLfoDepth, float tremoloHz, float tremoloDepth);
void loopSaw(Buffer& buf, const LoopSpec& spec, float freq, float gain, float vibratoHz, float vibratoCents,
             float vibratoPhase, float rolloff);
// An empty amplitude curve means a constant 1.
void loopNoise(Buffer& buf, const LoopSpec& spec, Rng& rng, float gain, FilterType type, float q,
               const Curve& frequency, const Curve& amplitude);
void loopGrains(Buffer& buf, const LoopSpec& spec, float rate, Rng& rng, const LoopGrain& grain);
// The source filtered circularly into a new buffer of `length` samples (single stage, no make-up).
Buffer loopFilter(const Buffer& source, const LoopSpec& spec, FilterType type, float q, const Curve& frequency);
void loopReverb(Buffer& buf, const LoopSpec& spec, float wet, float feedback, float damp);
// High-pass circularly, remove the mean and scale to `peak`; the length is kept.
Sound finishLoop(Buffer buf, float sampleRate, float peak, float highPassHz);

} // namespace tevak2::synth
