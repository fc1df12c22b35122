#pragma once

// What a host sends of one replicated entity, and the budgets of one snapshot.
// Its 52-byte wire form is in net/WireCodecs.h.

#include <glm/vec3.hpp>

#include <cstdint>

namespace tevak2::net {

inline constexpr int kMaxReplicatedMobs = 96;
inline constexpr int kMaxReplicatedStormDebris = 128;

struct MobState {
    uint32_t id = 0;
    uint32_t groupId = 0;
    uint8_t dimension = 0;
    uint8_t type = 0;
    // bit 0 hurt flash, 1 burning, 2 storm debris, 3 attached to a surface,
    // 4-6 the surface code, 7 reduced limb swing
    uint8_t flags = 0;
    glm::vec3 pos{0.0f};
    float yaw = 0.0f;
    glm::vec3 pose{0.0f};
    uint16_t displayId = 0xFFFF;
    uint8_t aux8 = 0;
    uint32_t aux32 = 0;
    uint32_t effectColor = 0;
    uint8_t ownerPlayer = 0;
    uint8_t companionFlags = 0; // bit 0 tamed, 1 leashed, 2 ridden, 3 angry, 4 shielded
    // Its health as a share of its most, 255 whole. Not in the mob page: the
    // host sends the hurt ones apart (mob health, type 58), so a guest's card
    // reads what the host's player reads.
    uint8_t health = 255;

    bool stormDebris() const { return (flags & 4) != 0; }
};

// A tornado as the host sends it.
struct TornadoState {
    uint8_t phase = 0;
    uint8_t category = 0;
    uint8_t kind = 1;
    uint8_t stage = 0;
    uint32_t visualSeed = 1;
    float rotation = 1.0f;
    glm::vec3 pos{0.0f};
    glm::vec3 velocity{0.0f};
    float radius = 0.0f;
    float targetRadius = 0.0f;
    float height = 0.0f;
    float intensity = 0.0f;
    float secondsRemaining = 0.0f;
    float ageSeconds = 0.0f;
};

} // namespace tevak2::net
