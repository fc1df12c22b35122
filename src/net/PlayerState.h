#pragma once

// What one side tells the other about its own player every frame. A plain
// record; its wire form is in net/WireCodecs.h.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <cstdint>

namespace tevak2::net {

struct JorvPortalState {
    uint8_t state = 0; // (portal << 2) | phase: 1 in flight, 2 landed, 0 neither
    glm::vec3 position{0.0f};
    glm::vec2 extent{0.0f};
    float size = 1.0f;
    glm::vec3 up{0.0f, 1.0f, 0.0f};
    float open = 0.0f;
    glm::vec3 normal{0.0f, 0.0f, 1.0f}; // the facing a remote player's portal is drawn with
};

struct PlayerState {
    uint8_t id = 0;
    uint8_t dimension = 0;
    glm::vec3 pos{0.0f};
    float yaw = 0.0f;
    float speed = 0.0f;
    uint8_t flags = 1; // bit 0 on ground, bit 1 burning, bit 2 half scale, bit 3 booty
    uint16_t held = 0xFFFF;
    float health = 20.0f;
    float maxHealth = 20.0f;
    std::array<uint8_t, 16> skinHash{};
    uint8_t skinModel = 0;
    uint8_t gameMode = 0;
    uint16_t level = 0;
    uint8_t solAction = 0;
    float solActionTime = 0.0f;
    float solPoseA = 0.0f;
    float solPoseB = 0.0f;
    float solSpinDeg = 0.0f;
    uint32_t ridingMob = 0;
    glm::vec2 rideMove{0.0f};
    uint8_t rideJump = 0;
    JorvPortalState jorvPortal;
    glm::vec3 bodyShape{1.0f};
    // What else the player carries that its moves and the creatures depend
    // on: the offhand's item, the boots' and the head's. Outside the
    // player-state record: the input message carries them after everything
    // else, and the host relays none of them.
    uint16_t offhand = 0xFFFF;
    uint16_t boots = 0xFFFF;
    uint16_t head = 0xFFFF;
    // The host's own reckoning of how fast the guest goes, from the moves it
    // took of it (never on the wire; zero on a guest's game).
    glm::vec3 vel{0.0f};

    bool onGround() const { return (flags & 1) != 0; }
    bool burning() const { return (flags & 2) != 0; }
    bool halfScale() const { return (flags & 4) != 0; }

    // The standing body box the shape multiplies: 0.6 wide, 1.8 tall.
    glm::vec3 bodySize() const { return {0.6f * bodyShape.x, 1.8f * bodyShape.y, 0.6f * bodyShape.z}; }
};

} // namespace tevak2::net
