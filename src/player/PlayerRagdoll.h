#pragma once

// The player knocked limp: six boxes (head, torso, two arms, two legs) that
// tumble, slide and settle, either as articulated rigid boxes held together
// at five joints or, in soft mode, each carrying a 27-particle lattice so the
// body wobbles like jelly. Lives in the player controller, which launches it;
// while active it owns the player's position, velocity and eye, and it
// publishes the pose that the skin renderer draws. Main thread only.

#include "softbody/SoftbodyLattice.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <optional>

namespace tevak2 {

class World;
struct Player;

// Body-local axes: +y up, +z the facing, +x the player's left.
enum class RagdollPart : int32_t { Head = 0, Torso = 1, RightArm = 2, LeftArm = 3, RightLeg = 4, LeftLeg = 5 };

inline constexpr int kRagdollParts = 6;
inline constexpr int kRagdollLinks = 5;

struct PlayerRagdollPose {
    struct Body {
        glm::vec3 center{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 size{1.0f};
        glm::mat3 stretch{1.0f};                  // identity unless soft
        const SoftbodyLattice* lattice = nullptr; // soft mode only
    };
    std::array<Body, kRagdollParts> body{};
};

class PlayerRagdoll {
public:
    struct Body {
        glm::vec3 center{0.0f};
        glm::vec3 velocity{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 angularVelocity{0.0f}; // radians per second, world axes
        glm::vec3 restSize{1.0f};
        glm::vec3 size{1.0f};
        float invMass = 1.0f;
    };

    struct Link {
        int32_t parent = 0; // always the torso
        int32_t child = 0;
        glm::vec3 parentAnchor{0.0f};         // in the parent's frame, at its rest size
        glm::vec3 restDirection{0.0f, 1.0f, 0.0f}; // joint to child centre at launch, parent's frame
        glm::vec3 childAnchor{0.0f, 1.0f, 0.0f};   // on the child, in half-size units
    };

    // Starts the ragdoll from the player's body and view; ignored while one runs.
    void launch(Player& player, const glm::vec3& impulse, bool fromImpact, bool soft);
    // Drops the ragdoll at once without moving the player.
    void reset(Player& player);
    // Publishes the pose and hands the body's place to the player.
    void refreshPose(Player& player);
    // Re-aims every child body at its joint.
    void refreshArticulationRotations();
    glm::vec3 jointAnchor(const Link& link) const;
    // The shortest rotation taking the direction of from onto that of to.
    static glm::quat alignAxis(const glm::vec3& from, const glm::vec3& to);

    // One frame of the falling body; nothing while inactive. gravity is the
    // downward acceleration, wriggle the movement input (x sideways, y
    // forward), facing the fallback direction for the get-up's heading.
    void update(const World& world, Player& player, float dt, float gravity, const glm::vec2& wriggle,
                bool getUpHeld, const glm::vec3& facing);
    // Ends the ragdoll and stands the player up where the torso lies, once it
    // has run 0.65 s; back at the launch spot when no height there is free.
    void recover(const World& world, Player& player);
    // Where recover would stand the player now: the first free standing box
    // above the torso; none when no height there is free. While the body lies
    // this is the feet position it really has (pos itself is under the ground).
    std::optional<glm::vec3> standingFeet(const World& world, const Player& player) const;

    // Pieces of the articulated step.
    void solveLinks();
    void solveSelfCollisions();
    // Tips a grounded, still upright body further over toward where it leans.
    void applyGroundTip(Body& body, bool grounded, float dt);
    // Steers every body toward the get-up's crouch-to-standing target pose.
    void applyGetUpDrive(float dt, float s);
    // The knock-back of an abandoned get-up.
    void applyGetUpFailImpulse(float s);

    bool active() const { return isActive; }
    bool softbody() const { return isSoftbody; }
    const PlayerRagdollPose& pose() const { return poseState; }
    float getUpProgress() const;

    // Measures for the checks.
    float maximumSelfPenetration() const;
    float maximumJointError() const;
    float maximumAttachmentError() const;
    float maximumPoseColliderMismatch() const;

    std::array<Body, kRagdollParts> bodies{};
    std::array<Link, kRagdollLinks> links{};
    PlayerRagdollPose poseState;
    bool isActive = false;
    bool fromImpact = false; // stored only
    bool isSoftbody = false;
    float age = 0.0f;
    float getUpHold = 0.0f;
    glm::vec3 launchPosition{0.0f};
    std::array<SoftbodyLattice, kRagdollParts> lattices;
    bool getUpHolding = false;
    glm::quat getUpFacing{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 getUpAnchor{0.0f};

private:
    bool linked(int a, int b) const;
    void holdGetUpKey(bool held, float d, float s, const glm::vec3& facing);
    void wriggleBodies(const glm::vec2& wriggle, const glm::vec3& facing, float d);
    void rigidStep(const World& world, Player& player, float d, float gravity);
    void rigidMove(const World& world, Player& player, Body& body, float h, float gravity, float linear,
                   float angular);
    void groundPass(const World& world);
    // False when no direction at the joint is free.
    bool settleLimbOutOfWorld(const World& world, const Link& link);
    void liftOutOfWorld(const World& world, const Body& by);
    void softStep(const World& world, Player& player, float d, float gravity);
};

} // namespace tevak2
