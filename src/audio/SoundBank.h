#pragma once

#include "world/SoundId.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tevak2 {

enum class SfxMaterial : uint8_t; // block/BlockRegistry.h

namespace recipes {
struct TakeJob; // audio/SoundRecipes.h
}

// One take of one effect: mono signed 16-bit samples at the bank's rate.
struct Sound {
    std::vector<int16_t> pcm;
    bool loop = false; // only the engine sound, which the mixer plays as its engine loop
};

// Every sound effect of the game, a list of takes per SoundId. Filled once at
// start-up (generate, then loadOverrides) on the main thread, read-only after:
// the mixer thread reads it without a lock.
class SoundBank {
public:
    // "unknown" for ids above 149.
    static const char* name(SoundId id);

    // The canonical (first) take; an empty sound when the id has none.
    const Sound& get(SoundId id) const;
    int variantCount(SoundId id) const;
    // Every take of the id, in order (empty for ids above 149).
    const std::vector<Sound>& variants(SoundId id) const;

    // The seamless ambience beds that the mixer plays through its loop slots.
    static bool isLoopBed(SoundId id);

    // One take for one play. With two or more takes it advances the caller's
    // xorshift state; with fewer it returns the first take (nullptr for none).
    const Sound* pick(SoundId id, uint32_t& state) const;

    static SoundId breakFor(SfxMaterial material);
    // The lowest bit of `alternate` picks the second take of grass, stone, wood and sand.
    static SoundId stepFor(SfxMaterial material, int alternate = 0);
    static SoundId placeFor(SfxMaterial material);

    // Synthesises every take of every id at the rate (Hz), on a pool of worker
    // threads it starts and joins. Pure: the same rate gives the same bank, also
    // when called again on a filled bank.
    void generate(int sampleRate);
    // The same, giving up between takes once `stop` is set (the bank is then incomplete).
    void generate(int sampleRate, const std::atomic<bool>& stop);

    // Replaces generated effects by recordings in `folder` named after the
    // effects ("pickup.wav", "pickup_2.flac", ...); returns how many effects
    // were replaced. A missing folder means none.
    int loadOverrides(const std::string& folder, int sampleRate);

    // The effect families; each rebuilds only its own ids.
    void generateDimensionalGuns(float sampleRate);
    void generatePortalBeds(float sampleRate);
    void generateOverseerVoice(float sampleRate);
    void generateGelSounds(float sampleRate);
    void generateTripSounds(float sampleRate);

private:
    // Rebuilds the lists of the jobs' ids from nothing and fills each take's slot.
    void runTakes(std::vector<recipes::TakeJob>& jobs, bool parallel, const std::atomic<bool>* stop = nullptr);

    std::array<std::vector<Sound>, kSoundCount> takes_;
};

} // namespace tevak2
