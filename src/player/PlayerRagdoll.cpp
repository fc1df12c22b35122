/*
 * Starts, drops and publishes the six-box ragdoll, and measures how well it holds together. launch
 * fills the shared bodies and links arrays from the player's place, view and velocity; the joint
 * code reads both, so it can only run after them. refreshPose then copies the bodies into
 * poseState and writes the torso's place and the head's view back to the player. In soft mode the
 * lattices are seeded from the finished bodies and supply the stretch and the eye point. The macro
 * must stand before the gtx include, which refuses to compile without it.
 */
#define GLM_ENABLE_EXPERIMENTAL
#include "player/PlayerRagdoll.h"

#include "entity/Player.h"
#include "player/RagdollMath.h"
#include "collision/PortalMotion.h"

#include <glm/geometric.hpp>
#include <glm/gtx/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace tevak2 {

using namespace ragdoll;

namespace {

// One box at scale 1: its centre above the player's feet and its full size. launch multiplies both
// by modeScale.
struct PartRow {
    glm::vec3 offset;
    glm::vec3 size;
    // With 0.62 the torso weighs about 1.6 times as much as any other part.
    float invMass;
};

// Rows stand in RagdollPart order, since launch indexes them by part number. The boxes stack
// without gaps: legs 0 to 0.675, torso 0.675 to 1.35, head 1.35 to 1.8. The arms' centres lie out
// to the side at torso height, for arms stretched sideways.
constexpr PartRow kParts[kRagdollParts] = {
    {{0.0f, 1.575f, 0.0f}, {0.45f, 0.45f, 0.45f}, 1.0f},         // head
    {{0.0f, 1.0125f, 0.0f}, {0.45f, 0.675f, 0.225f}, 0.62f},     // torso
    {{-0.5625f, 1.0125f, 0.0f}, {0.225f, 0.675f, 0.225f}, 1.0f}, // right arm
    {{0.5625f, 1.0125f, 0.0f}, {0.225f, 0.675f, 0.225f}, 1.0f},  // left arm
    {{-0.1125f, 0.3375f, 0.0f}, {0.225f, 0.675f, 0.225f}, 1.0f}, // right leg
    {{0.1125f, 0.3375f, 0.0f}, {0.225f, 0.675f, 0.225f}, 1.0f},  // left leg
};

struct LinkRow {
    RagdollPart child;
    glm::vec3 parentAnchor;
    glm::vec3 childAnchor;
};

// Each joint lies half a child length from the child's centre, which maximumJointError relies on.
// For the right arm, the joint at x = -0.225 and the centre at x = -0.5625 are 0.3375 apart, half
// of 0.675. A changed size or offset in kParts needs a matching anchor here.
constexpr LinkRow kLinks[kRagdollLinks] = {
    {RagdollPart::Head, {0.0f, 0.3375f, 0.0f}, {0.0f, -1.0f, 0.0f}},
    {RagdollPart::RightArm, {-0.225f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}},
    {RagdollPart::LeftArm, {0.225f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}},
    {RagdollPart::RightLeg, {-0.1125f, -0.3375f, 0.0f}, {0.0f, 1.0f, 0.0f}},
    {RagdollPart::LeftLeg, {0.1125f, -0.3375f, 0.0f}, {0.0f, 1.0f, 0.0f}},
};

} // namespace

// Directions of no usable length fall back to up for from and down for to. Exactly opposite
// directions still give a valid half turn, because glm::rotation then picks an axis itself.
glm::quat PlayerRagdoll::alignAxis(const glm::vec3& from, const glm::vec3& to)
{
    const glm::vec3 a = normalizeOr(from, glm::vec3(0.0f, 1.0f, 0.0f));
    const glm::vec3 b = normalizeOr(to, glm::vec3(0.0f, -1.0f, 0.0f));
    return glm::rotation(a, b);
}

// The anchor is stored for the rest size, so it is scaled by the present size to stay on the box
// when the box is squashed. At half the rest height, a torso anchor at y = 0.3375 moves to
// 0.16875. The lower bound on restSize avoids a division by zero.
glm::vec3 PlayerRagdoll::jointAnchor(const Link& link) const
{
    const Body& parent = bodies[static_cast<size_t>(link.parent)];
    const glm::vec3 scale = parent.size / glm::max(parent.restSize, glm::vec3(1e-5f));
    return parent.center + parent.rotation * (link.parentAnchor * scale);
}

void PlayerRagdoll::launch(Player& p, const glm::vec3& impulse, bool impact, bool soft)
{
    if (isActive)
        return;
    isActive = true;
    fromImpact = impact;
    isSoftbody = soft;
    age = 0.0f;
    getUpHold = 0.0f;
    getUpHolding = false;
    getUpFacing = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    // Only x and z count here; applyGetUpDrive finds the floor height from the bodies.
    getUpAnchor = glm::vec3(p.pos.x, 0.0f, p.pos.z);
    launchPosition = p.pos;

    const float s = p.modeScale();
    // This angle turns body +z to (cos yaw, 0, sin yaw), so a yaw of 90 degrees means no turn.
    const glm::quat yawRot = glm::angleAxis(glm::radians(90.0f - p.camera.yaw), glm::vec3(0.0f, 1.0f, 0.0f));
    const glm::vec3 r = normalizeOr(p.camera.right(), glm::vec3(1.0f, 0.0f, 0.0f));
    const glm::vec3 front = p.camera.front();
    // A view straight up or down has no horizontal part, hence the fallback to +z.
    const glm::vec3 f = normalizeOr(glm::vec3(front.x, 0.0f, front.z), glm::vec3(0.0f, 0.0f, 1.0f));
    const glm::vec3 base = p.vel + impulse;
    float spinRate = 0.14f * glm::length(base);
    // Slow launches still tumble. A speed of 10 gives 1.4 + 2.6 = 4.0 radians per second, and a
    // speed of 20 gives 2.8 + 5.0 = 7.8.
    spinRate += spinRate < 2.4f ? 2.6f : 5.0f;

    for (int i = 0; i < kRagdollParts; ++i) {
        Body& b = bodies[static_cast<size_t>(i)];
        b.center = p.pos + yawRot * (kParts[i].offset * s);
        b.rotation = yawRot;
        b.restSize = kParts[i].size * s;
        b.size = b.restSize;
        b.invMass = kParts[i].invMass;
    }
    bodies[kHead].velocity = base + 0.35f * r + 0.6f * f;
    bodies[kHead].angularVelocity = {spinRate, 1.7f, 2.5f};
    bodies[kTorso].velocity = base - 0.4f * r;
    bodies[kTorso].angularVelocity = {0.9f * spinRate, 0.45f, -0.58f * spinRate};
    // Right limbs have even numbers and are pushed to the right, left limbs to the left, so the
    // body spreads open. Part 2 gets 0.45 along r, part 5 gets -0.6.
    for (int i = 2; i < kRagdollParts; ++i) {
        const float sign = (i % 2 == 0) ? 1.0f : -1.0f;
        const float fi = static_cast<float>(i);
        Body& b = bodies[static_cast<size_t>(i)];
        b.velocity = base + (0.35f + 0.05f * fi) * sign * r;
        b.angularVelocity = {spinRate + 0.18f * fi, (1.7f + 0.1f * fi) * sign, (2.5f - 0.1f * fi) * sign};
    }

    // Taking the yaw out again stores restDirection in the torso's frame, where it holds however
    // the torso turns later.
    const glm::quat inverseYaw = glm::inverse(yawRot);
    for (int i = 0; i < kRagdollLinks; ++i) {
        Link& l = links[static_cast<size_t>(i)];
        l.parent = kTorso;
        l.child = static_cast<int32_t>(kLinks[i].child);
        l.parentAnchor = kLinks[i].parentAnchor * s;
        // Not multiplied by s, unlike the parent anchor, because it counts in half sizes of the
        // child.
        l.childAnchor = kLinks[i].childAnchor;
        const glm::vec3 joint = bodies[kTorso].center + yawRot * l.parentAnchor;
        l.restDirection =
            inverseYaw * normalizeOr(bodies[static_cast<size_t>(l.child)].center - joint, glm::vec3(0.0f, 1.0f, 0.0f));
    }
    // The arms were placed sideways but still have upright boxes; this turns their tops to the
    // shoulders. It needs the links above and must come before the lattices, which take over the
    // rotations.
    refreshArticulationRotations();

    if (soft) {
        for (int i = 0; i < kRagdollParts; ++i) {
            const Body& b = bodies[static_cast<size_t>(i)];
            SoftbodyLattice& lat = lattices[static_cast<size_t>(i)];
            lat.reset(b.center, b.size, b.rotation, 3);
            lat.kick(b.velocity);
            lat.spin(b.angularVelocity);
        }
    }
    p.flying = false;
    p.blocking = false;
    p.sprinting = false;
    // Set before refreshPose, which chooses between the ragdoll eye and the normal eye by this
    // flag.
    p.ragdolled = true;
    refreshPose(p);
}

// Unlike recover, this has no minimum age and looks for no free standing room. Bodies and links
// keep their last values until the next launch overwrites them.
void PlayerRagdoll::reset(Player& p)
{
    isActive = false;
    fromImpact = false;
    isSoftbody = false;
    age = 0.0f;
    getUpHold = 0.0f;
    getUpHolding = false;
    p.ragdolled = false;
    p.camera.worldUp = glm::vec3(0.0f, 1.0f, 0.0f);
    p.camera.pos = p.pos + glm::vec3(0.0f, p.eyeHeight, 0.0f);
}

// Only rotations change; the centres stay put. For each child, d points from its centre to the
// joint and c is where its anchor points now, and the child is turned by the shortest arc from c
// to d.
void PlayerRagdoll::refreshArticulationRotations()
{
    for (const Link& l : links) {
        Body& child = bodies[static_cast<size_t>(l.child)];
        const glm::vec3 d = normalizeOr(jointAnchor(l) - child.center, glm::vec3(0.0f, 1.0f, 0.0f));
        const glm::vec3 c = normalizeOr(child.rotation * l.childAnchor, d);
        const float cosine = glm::dot(d, c);
        // Within about 1.8 degrees the box is left alone.
        if (cosine > 0.9995f)
            continue;
        // Nearly opposite directions have no well-defined shortest arc, so the rotation is built
        // anew from the anchor axis. The box's former twist about that axis is lost.
        if (cosine < -0.9995f) {
            child.rotation = alignAxis(l.childAnchor, d);
            continue;
        }
        // c and d are world directions, so the correction multiplies from the left. Normalising
        // stops rounding errors from adding up over many calls.
        child.rotation = normalizeOrIdentity(glm::rotation(c, d) * child.rotation);
    }
}

void PlayerRagdoll::refreshPose(Player& p)
{
    if (!isSoftbody)
        refreshArticulationRotations();
    for (int i = 0; i < kRagdollParts; ++i) {
        const Body& b = bodies[static_cast<size_t>(i)];
        PlayerRagdollPose::Body& out = poseState.body[static_cast<size_t>(i)];
        out.center = b.center;
        out.rotation = b.rotation;
        out.size = b.size;
        out.stretch = isSoftbody ? lattices[static_cast<size_t>(i)].stretch : glm::mat3(1.0f);
        // Borrowed from this object's own array, so the pose must not outlive the ragdoll or be
        // used after it has moved in memory.
        out.lattice = isSoftbody ? &lattices[static_cast<size_t>(i)] : nullptr;
    }
    const Body& head = bodies[kHead];
    p.ragdollFront = normalizeOr(head.rotation * glm::vec3(0.0f, 0.0f, 1.0f), glm::vec3(0.0f, 0.0f, -1.0f));
    const glm::vec3 up = head.rotation * glm::vec3(0.0f, 1.0f, 0.0f);
    // Removing the part of up that lies along the front keeps the two view axes at right angles.
    p.ragdollUp = normalizeOr(up - p.ragdollFront * glm::dot(up, p.ragdollFront), glm::vec3(0.0f, 1.0f, 0.0f));
    if (isSoftbody) {
        // Lattice points are given as fractions of the rest size, from -0.5 to 0.5 across the box.
        // At scale 1 the 0.11 forward becomes 0.11 / 0.45, about 0.24.
        p.ragdollEye = lattices[kHead].deformPoint(
            glm::vec3(0.0f, 0.03f / head.restSize.y, 0.11f / head.restSize.z));
    } else {
        p.ragdollEye = head.center + head.rotation * glm::vec3(0.0f, 0.03f, 0.11f);
    }
    // Measured straight down in the world, whatever the torso's tilt.
    p.pos = bodies[kTorso].center - glm::vec3(0.0f, kTorsoHeight * p.modeScale(), 0.0f);
    p.vel = bodies[kTorso].velocity;
    p.onGround = false;
    p.camera.pos = p.ragdolled ? p.ragdollEye : p.eyePos();
}

// holdGetUpKey adds time without a cap, so the result is held at 1 here.
float PlayerRagdoll::getUpProgress() const
{
    if (getUpHold <= 0.0f)
        return 0.0f;
    if (getUpHold >= kGetUpSeconds)
        return 1.0f;
    return getUpHold / kGetUpSeconds;
}

bool PlayerRagdoll::linked(int a, int b) const
{
    for (const Link& l : links)
        if ((l.parent == a && l.child == b) || (l.parent == b && l.child == a))
            return true;
    return false;
}

// Joined parts touch by design and are skipped, which leaves 10 of the 15 pairs. The result is 0
// when none of them overlap.
float PlayerRagdoll::maximumSelfPenetration() const
{
    float worst = 0.0f;
    for (int i = 0; i < kRagdollParts; ++i) {
        for (int j = i + 1; j < kRagdollParts; ++j) {
            if (linked(i, j))
                continue;
            float depth = 0.0f;
            if (Physics::orientedBoxesIntersect(boxOf(bodies[static_cast<size_t>(i)]),
                                                boxOf(bodies[static_cast<size_t>(j)]), nullptr, &depth))
                worst = std::max(worst, depth);
        }
    }
    return worst;
}

float PlayerRagdoll::maximumJointError() const
{
    if (isSoftbody)
        return maximumAttachmentError();
    float worst = 0.0f;
    for (const Link& l : links) {
        const Body& child = bodies[static_cast<size_t>(l.child)];
        // Checks only the distance, which should be half the child's height, 0.225 for the head at
        // scale 1. A wrongly turned child goes unnoticed here but shows up in
        // maximumAttachmentError.
        worst = std::max(worst, std::fabs(glm::length(jointAnchor(l) - child.center) - child.size.y * 0.5f));
    }
    return worst;
}

// Finds each joint twice, once from the parent and once from the child, and returns the widest gap
// between the two points.
float PlayerRagdoll::maximumAttachmentError() const
{
    float worst = 0.0f;
    for (const Link& l : links) {
        const Body& parent = bodies[static_cast<size_t>(l.parent)];
        const Body& child = bodies[static_cast<size_t>(l.child)];
        float err = 0.0f;
        if (isSoftbody) {
            // Both anchors become lattice fractions. For the head joint, 0.3375 / 0.675 = 0.5 is
            // the torso's top face, and -1 * 0.5 = -0.5 is the head's bottom face.
            const glm::vec3 a = lattices[static_cast<size_t>(l.parent)].deformPoint(l.parentAnchor / parent.restSize);
            const glm::vec3 b = lattices[static_cast<size_t>(l.child)].deformPoint(l.childAnchor * 0.5f);
            err = glm::length(a - b);
        } else {
            // Scaling by size.y alone is enough because every child anchor lies on the y axis.
            err = glm::length(jointAnchor(l) - (child.center + child.rotation * (l.childAnchor * child.size.y * 0.5f)));
        }
        worst = std::max(worst, err);
    }
    return worst;
}

// Compares sizes only. It is zero straight after refreshPose and grows if a body's size changes
// without a new pose.
float PlayerRagdoll::maximumPoseColliderMismatch() const
{
    float worst = 0.0f;
    for (int i = 0; i < kRagdollParts; ++i)
        worst = std::max(worst, glm::length(poseState.body[static_cast<size_t>(i)].size -
                                            bodies[static_cast<size_t>(i)].size));
    return worst;
}

} // namespace tevak2
