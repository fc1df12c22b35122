#pragma once

// The eighteen fish species: a Fish entity's variant is its species number.
// Constant tables; any thread.

#include "block/ItemIds.h"

#include <glm/vec3.hpp>

#include <array>
#include <cstdint>

namespace tevak2 {

enum class FishSpecies : uint8_t {
    Fish = 0,
    FryDepotFish = 1,
    CoffeeFish = 2,
    Clownfish = 3,
    Pufferfish = 4,
    Jellyfish = 5,
    GooglyFish = 6,
    BreadFish = 7,
    SockFish = 8,
    Blobfish = 9,
    FishWithLegs = 10,
    GoldfishInABag = 11,
    BananaFish = 12,
    CardboardFish = 13,
    TinySharky = 14,
    Seahorse = 15,
    Squid = 16,
    SeaTurtle = 17,
};

inline constexpr int kFishSpeciesCount = 18;

struct FishSpeciesDef {
    const char* name;
    uint32_t habitat; // 0 any water, 1 salt water only, 2 fresh water only
    glm::vec3 bodyColor;
    glm::vec3 accentColor;
    float scale;      // applied to the Fish body box and model
    int32_t schoolMin;
    int32_t schoolMax;
    ItemId drop;      // ITEM_NONE for none
    float dropChance;
    uint32_t weight;  // relative frequency within its waters
};

const std::array<FishSpeciesDef, kFishSpeciesCount>& fishSpeciesDefs();
// Ids of 18 and above give species 0.
const FishSpeciesDef& fishSpecies(uint8_t id);
// A species of the water, chosen by weight from the roll.
uint8_t fishSpeciesForWater(bool salt, uint32_t roll);

} // namespace tevak2
