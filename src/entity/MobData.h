#pragma once

// The per-kind constants of every entity kind: health, walking speed, melee
// damage, natural armour, flight, body box, experience and kill drops. Built
// in code on the first call (on the main thread at start-up), then read-only.

#include "block/EntityType.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace tevak2 {

struct MobDef {
    struct Drop {
        uint16_t id = 0xFFFF;
        int32_t minN = 0;
        int32_t maxN = 0;    // inclusive
        float chance = 1.0f; // probability that the drop is rolled at all
    };

    float maxHealth = 10.0f;
    float moveSpeed = 1.6f;  // blocks per second before behaviour and trait factors
    float attackDamage = 0.0f;
    uint8_t armorPoints = 0;
    bool flying = false;
    glm::vec3 size{0.6f, 1.2f, 0.6f}; // adult box with body size trait 100
    uint32_t xpDrop = 0;
    std::vector<Drop> drops;  // rolled in order
};

// The row of a kind; the retired kind 25 reads the ToskoCube row, and a value
// of COUNT or above reads the default row (callers pass kinds only).
const MobDef& mobDef(EntityType type);

} // namespace tevak2
