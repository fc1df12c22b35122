#pragma once

// The row of every entity kind: the rules it follows, health, walking speed,
// melee damage, natural armour, flight, body box, experience and kill drops,
// the kind whose model it wears, and its family's set-up, brain, idle flavour,
// sounds and species traits.
// Built in code on the first call, from whichever thread makes it, then
// read-only.

#include "block/EntityType.h"
#include "world/SoundId.h"

#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <vector>

namespace tevak2 {

class EntityManager;
struct Entity;
struct MobBrainCall;

// A family's per-frame behaviour, run when the shared brain frame hands over.
using MobBrain = void (*)(Entity& e, const MobBrainCall& call);
// A family's touches to a fresh record, once the shared set-up and the traits
// are done; draws from the manager's stream in a fixed order.
using MobSetup = void (*)(Entity& e, EntityManager& mobs);

// The rules of the game that hold for a kind, one bit each; the predicates of
// EntityKinds.h read them.
struct MobRule {
    enum : uint16_t {
        Passive = 1 << 0,
        Hostile = 1 << 1,
        Mob = 1 << 2,
        Genetics = 1 << 3,
        Leashable = 1 << 4,
        Tameable = 1 << 5,
        Aquatic = 1 << 6,
        FencedLivestock = 1 << 7,
        Boss = 1 << 8,
    };
};

// How a walker wanders when idle; one constant profile per kind.
struct IdleFlavor {
    float stroll;
    float graze;
    float look;
    float stand;
    float cohesion; // chance to keep with the herd
    float radius;   // herd radius, blocks
    float turnRate; // degrees per second
    bool quick;     // short, brisk grazing steps
    bool rests;     // calmer at night
    bool ownWeights;
};


struct MobDef {
    struct Drop {
        uint16_t id = 0xFFFF;
        int32_t minN = 0;
        int32_t maxN = 0;    // inclusive
        float chance = 1.0f; // probability that the drop is rolled at all
    };

    uint16_t rules = 0;      // MobRule bits
    float maxHealth = 10.0f;
    float moveSpeed = 1.6f;  // blocks per second before behaviour and trait factors
    float attackDamage = 0.0f;
    uint8_t armorPoints = 0;
    bool flying = false;
    glm::vec3 size{0.6f, 1.2f, 0.6f}; // adult box with body size trait 100
    uint32_t xpDrop = 0;
    std::vector<Drop> drops;  // rolled in order
    // The kind whose box model it wears, its own unless the table names
    // another; COUNT, the default row's, wears none.
    EntityType model = EntityType::COUNT;

    MobSetup setup = nullptr;          // none: the shared set-up alone
    MobBrain brain = nullptr;          // none: the kind plans nothing of its own
    MobBrain ownFrame = nullptr;       // runs after the timers instead of the rest of the shared frame
    const IdleFlavor* idle = nullptr;  // none: the plain flavour
    float firstShotCd = 0.0f;          // a fresh shooter waits this long before its first shot
    SoundId hurtSound = SoundId::MobHurt;
    SoundId ambientSound = SoundId::None; // None: the kind keeps quiet
    // Added to a wild animal's traits: meat, speed, body, aging, ephedrine, manure.
    std::array<int8_t, 6> speciesTraits{};
};

// The row of a kind; the retired kind 25 reads the ToskoCube row, and a value
// of COUNT or above reads the default row (callers pass kinds only).
const MobDef& mobDef(EntityType type);

} // namespace tevak2
