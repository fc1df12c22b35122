/*
 * Answers what an entity kind may do, mostly by testing one rule bit in the kind's mobDef row.
 * Where the bits are not enough, a switch adds exceptions, after canonicalEntityType has folded
 * the retired kind into ToskoCube. The functions keep no state and can be called in any order.
 * Numbers from outside go through entityTypeFromNumber first, which turns them into a kind.
 */
#include "entity/EntityKinds.h"

#include "entity/MobData.h"

#include <iterator>

namespace tevak2 {

namespace {

constexpr int kKinds = static_cast<int>(EntityType::COUNT);

// The kind's row holds its rules; 25 reads the ToskoCube row and a value of
// COUNT or above the default row, which follows none.
bool has(EntityType type, uint16_t rule) { return (mobDef(type).rules & rule) != 0; }

// The order must follow the values of NeighborTactic, which index this table: Climb is 5 and gives
// "climb".
constexpr const char* kTacticNames[8] = {"direct", "flank", "cutoff", "hold", "breach", "climb", "burrow", "trap"};

} // namespace

std::optional<EntityType> entityTypeFromNumber(int number)
{
    // Checked before the cast, so COUNT itself is refused too.
    if (number < 0 || number >= kKinds)
        return std::nullopt;
    return static_cast<EntityType>(number);
}

bool isPassive(EntityType type) { return has(type, MobRule::Passive); }
bool isHostile(EntityType type) { return has(type, MobRule::Hostile); }
bool isMobType(EntityType type) { return has(type, MobRule::Mob); }
bool isBossMob(EntityType type) { return has(type, MobRule::Boss); }
bool hasAnimalGenetics(EntityType type) { return has(type, MobRule::Genetics); }
// Shares the Genetics bit with hasAnimalGenetics, so setting it for a kind also makes that kind
// cageable.
bool isCageableAnimal(EntityType type) { return has(type, MobRule::Genetics); }
bool isLeashableAnimal(EntityType type) { return has(type, MobRule::Leashable); }
bool isTameable(EntityType type) { return has(type, MobRule::Tameable); }
bool isAquatic(EntityType type) { return has(type, MobRule::Aquatic); }
bool isFencedLivestock(EntityType type) { return has(type, MobRule::FencedLivestock); }

bool mustSwim(EntityType type)
{
    // Lists only the exceptions; a newly added kind with the Mob rule swims unless it gets a case
    // here.
    switch (canonicalEntityType(type)) {
    case EntityType::Fish:
    case EntityType::Walrus:
    case EntityType::Zorvek:
    case EntityType::HomeroomRaider:
    case EntityType::Tevak8dos:
    case EntityType::Boymoder:
    case EntityType::Winter:
        return false;
    default:
        return isMobType(type);
    }
}

bool isBouncyGroundMob(EntityType type)
{
    const EntityType t = canonicalEntityType(type);
    if (!isMobType(t) || isAquatic(t) || t == EntityType::WeedCar || t == EntityType::Zorvek)
        return false;
    return !mobDef(t).flying;
}

float jumpSpeedOf(EntityType type)
{
    switch (canonicalEntityType(type)) {
    case EntityType::Slime:
        return 8.8f;
    case EntityType::Spider:
        return 8.0f;
    case EntityType::ToskoCube:
        return 9.2f;
    case EntityType::WeedCar:
        return 0.0f;
    default:
        return 8.2f;
    }
}

const char* neighborTacticName(NeighborTactic tactic)
{
    const auto i = static_cast<size_t>(tactic);
    return i < std::size(kTacticNames) ? kTacticNames[i] : "?";
}

} // namespace tevak2
