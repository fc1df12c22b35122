#pragma once

// The player's ragdoll: six boxes joined by five links, articulated or soft.
// Declared with no effect until the ragdoll lands: it never becomes active.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace tevak2 {

class World;
struct Player;

struct PlayerRagdollPose {};

class PlayerRagdoll {
public:
    bool active() const { return false; }
    bool softbody() const { return false; }
    float getUpProgress() const { return 0.0f; }
    const PlayerRagdollPose& pose() const { return m_pose; }
    // Starts the ragdoll from the player's pose; true when it started.
    bool launch(Player& player, const glm::vec3& impulse, bool heavyImpact, bool soft) { return false; }
    void update(const World& world, Player& player, float dt, float gravity, const glm::vec2& wriggle, bool getUpHeld,
                const glm::vec3& facing)
    {
    }
    void recover(const World& world, Player& player) {}
    void reset(Player& player) {}

private:
    PlayerRagdollPose m_pose;
};

} // namespace tevak2
