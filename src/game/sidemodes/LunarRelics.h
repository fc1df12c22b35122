#pragma once

// The moon-themed gear's item rules: at a shiny moon crystal the wire strippers
// and rose flint shears fuse into lunar pliers, and the two heart swords with
// three hotbar relics fuse into the Lunar Trinity's Gift, whose lunge pushes
// the body along the view. Hand is the selected hotbar slot.

#include "block/BlockId.h"

#include <glm/vec3.hpp>

#include <cstdint>

namespace tevak2 {

class Inventory;

// How a fusion shows, alone or on its host's word: the pickup sound at this
// volume and a burst of sparks this high over the feet.
struct FusionCue {
    float volume;
    float lift;
    glm::vec3 colour;
    int sparks;
};
inline constexpr FusionCue kPliersFusionCue{0.78f, 0.2f, glm::vec3(0.8f, 0.85f, 1.0f), 20};
inline constexpr FusionCue kGiftFusionCue{0.95f, 0.6f, glm::vec3(0.85f, 0.8f, 1.0f), 28};

namespace LunarPliers {
bool tryFuse(Inventory& inventory, BlockId block);
// The wire strippers and the shears in the two hands.
bool holdingParts(const Inventory& inventory);
} // namespace LunarPliers

namespace LunarTrinity {
// Shots in one lunar volley of the gift.
inline constexpr int kVolleyCount = 7;
bool tryCraftGift(Inventory& inventory);
// The first of hotbar slots 0 to 8 holding the item is the match.
bool hotbarHas(const Inventory& inventory, uint16_t item);
bool consumeHotbarOne(Inventory& inventory, uint16_t item);
bool holdingHeartSwords(const Inventory& inventory);
bool hotbarHasCatalysts(const Inventory& inventory);
// A zero direction pushes along +x.
glm::vec3 addLungeMomentum(glm::vec3 velocity, glm::vec3 direction);
} // namespace LunarTrinity

} // namespace tevak2
