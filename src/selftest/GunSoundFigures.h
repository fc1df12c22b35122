#pragma once

#include "audio/SoundBank.h"

#include <cstdint>

namespace tevak2::gunsoundfigures {

// A dimensional gun sound as its recipe's figures give it, rendered with the
// toolkit from the variant seed; an empty Sound for an id it does not cover.
Sound render(SoundId id, uint32_t seed, float sampleRate);

// Registration figures of the fourteen gun sounds, ids 75 to 88.
struct Registration {
    int id;
    int takes;
    uint32_t baseSeed;
    float peak; // of full scale, set by the recipe's finishing step
};
extern const Registration kRegistrations[14];

} // namespace tevak2::gunsoundfigures
