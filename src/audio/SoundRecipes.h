#pragma once

// The recipes of the sound bank, gathered as a list of takes so that the bank
// can synthesise them on several threads: every take is a pure function of the
// sample rate and its seed, and lands in its fixed place of its id's list.

#include "audio/SoundBank.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace tevak2::recipes {

struct TakeJob {
    SoundId id;
    int take;                   // place in the id's list
    std::function<Sound()> make;
};
using TakeList = std::vector<TakeJob>;
using Recipe = std::function<Sound(uint32_t seed)>;

// count takes of the recipe at seeds seed + 7919 i.
void registerVariants(TakeList& list, SoundId id, int count, uint32_t seed, const Recipe& recipe);
// The one take of an id the recipe makes on its own seeds.
void addSingle(TakeList& list, SoundId id, std::function<Sound()> make);

Sound breakSound(float sampleRate, SfxMaterial material, uint32_t seed);
Sound placeSound(float sampleRate, SfxMaterial material, uint32_t seed);

void playerTakes(TakeList& list, float sampleRate);
void waterAndFireTakes(TakeList& list, float sampleRate);
void creatureTakes(TakeList& list, float sampleRate);
Sound windGust(float sampleRate);
// The driver's own int16 layered sounds after the bow, in call order.
void movesetTakes(TakeList& list, float sampleRate);
void vehicleAndPortalTakes(TakeList& list, float sampleRate);

void dimensionalGunTakes(TakeList& list, float sampleRate);
// The portal sounds the dimensional guns lead to.
Sound portalOpening(float sampleRate, uint32_t seed);
Sound portalFizzle(float sampleRate, uint32_t seed);
Sound jorvPortalSplash(float sampleRate, uint32_t seed);
Sound portalWhoosh(float sampleRate, uint32_t seed);
void gunEquipAndStepTakes(TakeList& list, float sampleRate);
void portalBedTakes(TakeList& list, float sampleRate);
void overseerVoiceTakes(TakeList& list, float sampleRate);
void gelTakes(TakeList& list, float sampleRate);
void tripTakes(TakeList& list, float sampleRate);

} // namespace tevak2::recipes
