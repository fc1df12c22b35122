#pragma once

// Which rules of the game apply to an entity kind. Pure functions, callable
// from any thread. Every test first reads the retired kind 25 as ToskoCube,
// unless it says it tests the raw value; values of COUNT and above answer
// false (they are no kind).

#include "block/EntityType.h"

#include <cstdint>
#include <optional>

namespace tevak2 {

constexpr EntityType canonicalEntityType(EntityType type)
{
    return type == EntityType::LegacyOhioMob ? EntityType::ToskoCube : type;
}

// The kind a stored or received type number names; empty for a number outside
// the table, which must be refused rather than used. 25 stays 25: a record
// keeps the number it was saved with.
std::optional<EntityType> entityTypeFromNumber(int number);

bool isPassive(EntityType type);
bool isHostile(EntityType type);
// The kinds that get a boss bar.
bool isBossMob(EntityType type);
// Living creatures; false for projectiles, drops, orbs, balls, props, the
// story-town actors and primed explosives.
bool isMobType(EntityType type);
// The livestock with traits, lineage, manure, breeding food and cages.
bool hasAnimalGenetics(EntityType type);
bool isCageableAnimal(EntityType type);
bool isLeashableAnimal(EntityType type);
bool isTameable(EntityType type);
bool isAquatic(EntityType type);
// Creatures that swim in water rather than sink.
bool mustSwim(EntityType type);
// Walking creatures that step up ledges: not flying, not aquatic.
bool isBouncyGroundMob(EntityType type);
// Cows, pigs, sheep, chickens, donkeys and their Zodazed kin: fences stop them.
bool isFencedLivestock(EntityType type);
// Projectile variants 32 to 42: the Ultra arsenal's shots.
constexpr bool isUltraProjectileVariant(uint8_t variant) { return variant >= 32 && variant <= 42; }
// Vertical speed of a walker jumping a one-block step.
float jumpSpeedOf(EntityType type);

enum class NeighborTactic : uint8_t {
    Direct = 0,
    Flank = 1,
    Cutoff = 2,
    Hold = 3,
    Breach = 4,
    Climb = 5,
    Burrow = 6,
    Trap = 7,
};

// "direct" .. "trap"; "?" beyond the eight tactics.
const char* neighborTacticName(NeighborTactic tactic);

} // namespace tevak2
