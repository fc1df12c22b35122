#pragma once

// The row of every entity kind: the rules it follows, health, walking speed,
// melee damage, natural armour, flight, body box, experience and kill drops,
// the kind whose model it wears and how it is drawn, and its family's set-up,
// brain, idle flavour, sounds and species traits.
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

// How the renderer draws and animates a kind, one bit each.
struct MobLookFlag {
    enum : uint32_t {
        Grazes = 1 << 0,        // dips its head to graze when the host does not say
        Pecks = 1 << 1,         // grazes in quick pecks
        Hops = 1 << 2,
        Flaps = 1 << 3,         // swinging parts beat about their inner edge, as wings
        OwnPoses = 1 << 4,      // posed by its state or its dressing, never by the derived gait
        GrowsWithBox = 1 << 5,  // scaled by its box height like a young animal, though not passive
        Loose = 1 << 6,         // drawn as a loose thing (item, orb, ball), not as a box mob
        Prop = 1 << 7,          // see-through, drawn after the mobs
        SlimeBody = 1 << 8,     // the slime cube, rebuilt to the box's edge
        FishSpecies = 1 << 9,   // the variant is a fish species and sets the scale
        BirdSpecies = 1 << 10,  // the variant is a bird species and sets the colours and scale
        CosmeticTint = 1 << 11, // the record's cosmetic colour tints the coat
        Sticks = 1 << 12,       // may stand on a wall or ceiling
        FuseFlash = 1 << 13,    // flashes while its fuse burns
        Frosts = 1 << 14,       // variant 255 is drawn frosted
    };
};

// The moves a kind's dressing adds over its model.
enum class MobMotion : uint8_t { Plain, Bounce, Charger, Boiler, Flutter, Wingbeat };

// A light a kind gives off while its variant lies in [variantLo, variantHi].
struct MobGlow {
    uint8_t variantLo = 0;
    uint8_t variantHi = 255;
    float radius = 0.0f;
    glm::vec3 color{0.0f};
    float intensity = 0.0f;
};

// The look of a kind beyond its model; a kind that wears another's model wears
// this too.
struct MobDrawing {
    uint32_t flags = 0;         // MobLookFlag bits
    float lightFloor = 0.0f;    // the least light it is drawn in
    uint8_t skin = 0;           // texture slot of textured parts that name no slot of their own
    MobMotion motion = MobMotion::Plain;
    std::array<MobGlow, 2> glows{}; // the first of glowCount whose range holds the variant shines
    uint8_t glowCount = 0;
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
    MobDrawing drawing;
    // Its place among the kinds a tripping player sees mobs drawn as; the
    // kind's own, not part of the look another kind wears.
    int8_t tripMorph = -1;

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
