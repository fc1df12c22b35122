/*
 * Turns a player's motion into joint angles and those angles into matrices for the body parts, the
 * held item and a carried block. PlayerAnim::pose picks one stance and fills a SolPose in degrees;
 * poseRootMatrix places the whole figure, and partMatrix and worldHandMatrix hang the parts and
 * the hand on that root. Nothing is stored between calls, so the same inputs give the same pose,
 * and the pose used for the root should also be used for its parts.
 */
#include "render/PlayerSkinRenderer.h"

#include "block/ItemRegistry.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace tevak2 {

namespace {

const glm::vec3 kAnimX{1, 0, 0}, kAnimY{0, 1, 0}, kAnimZ{0, 0, 1};

// The slim arm is narrower; the shoulder pivots below are derived from this width so that either
// arm touches the body.
float armWidth(PlayerSkin::Model model)
{
    return model == PlayerSkin::Model::Slim ? 0.16875f : 0.225f;
}

glm::mat4 rot(const glm::mat4& m, float deg, const glm::vec3& axis)
{
    return glm::rotate(m, glm::radians(deg), axis);
}

} // namespace

// The first matching stance wins: sliding, crawling, on the ground, rising, falling. phase drives
// the strides and time the sway that goes on without walking. Fields a branch does not set keep
// their SolPose defaults.
SolPose PlayerAnim::pose(const Motion& m, float phase, float time)
{
    SolPose p;
    if (m.sliding) {
        p.bodyPitchDeg = 1.2f * std::sin(31.0f * time) - 42.0f;
        p.bodyLiftY = -0.5f;
        p.headPitchDeg = 30.0f;
        p.armRPitchDeg = -58.0f, p.armLPitchDeg = 24.0f;
        p.armRSplayDeg = 18.0f, p.armLSplayDeg = 26.0f;
        p.legRPitchDeg = 78.0f, p.legLPitchDeg = 52.0f;
        p.legRSplayDeg = 0.0f, p.legLSplayDeg = 10.0f;
        return p;
    }
    if (m.crawling) {
        // The swing fades in with speed and reaches its full 26 degrees at 1.2, so a resting
        // crawler holds still.
        const float s = std::sin(phase) * std::clamp(m.speed / 1.2f, 0.0f, 1.0f) * 26.0f;
        p.bodyPitchDeg = 80.0f;
        p.bodyLiftY = -0.62f;
        p.headPitchDeg = -68.0f;
        p.armRPitchDeg = 96.0f + s, p.armLPitchDeg = 96.0f - s;
        p.armRSplayDeg = p.armLSplayDeg = 14.0f;
        p.legRPitchDeg = -0.6f * s, p.legLPitchDeg = 0.6f * s;
        p.legRSplayDeg = p.legLSplayDeg = 8.0f;
        return p;
    }
    if (m.onGround) {
        const float k = std::clamp(m.speed / 4.5f, 0.0f, 1.0f);
        // Sprinting adds to the walk between speeds 4.5 and 6.
        const float e = m.sprinting ? std::clamp((m.speed - 4.5f) / 1.5f, 0.0f, 1.0f) : 0.0f;
        // The amplitude is in radians and the last factor converts it to degrees: about 45 at a
        // full walk and 62 at a full sprint.
        const float h = std::sin(phase) * k * (0.78f + 0.3f * e) * 57.29578f;
        p.armRPitchDeg = h, p.armLPitchDeg = -h;
        p.legRPitchDeg = -h, p.legLPitchDeg = h;
        p.bodyPitchDeg = 2.0f * k + 11.0f * e;
        // The absolute cosine lifts the body twice per cycle, highest when the limbs pass each
        // other.
        p.bodyLiftY = std::fabs(std::cos(phase)) * 0.035f * k;
        if (e > 0.0f) {
            p.armRSplayDeg = p.armLSplayDeg = 6.0f * e;
            p.headPitchDeg = -8.0f * e;
        }
        // Runs after the sprint values: the lean and height are adjusted, while the limb pitches
        // are replaced by a smaller swing around a fixed offset.
        if (m.sneaking) {
            p.bodyPitchDeg += 20.0f;
            p.bodyLiftY -= 0.13f;
            p.headPitchDeg = -16.0f - 8.0f * e;
            p.armRPitchDeg = 0.5f * h - 14.0f, p.armLPitchDeg = -0.5f * h - 14.0f;
            p.legRPitchDeg = -0.6f * h - 18.0f, p.legLPitchDeg = 0.6f * h - 18.0f;
        } else if (k < 0.05f) {
            const float u = std::sin(1.7f * time);
            p.armRSplayDeg = p.armLSplayDeg = 1.5f * u + 2.0f;
            p.bodyLiftY = 0.008f * u;
            p.headYawDeg = 5.0f * std::sin(0.43f * time);
            p.headPitchDeg = 2.0f * std::sin(0.31f * time + 1.0f);
        }
        return p;
    }
    if (m.verticalSpeed > 0.5f) {
        p.bodyPitchDeg = 6.0f;
        p.armRPitchDeg = -36.0f, p.armLPitchDeg = 44.0f;
        p.armRSplayDeg = p.armLSplayDeg = 8.0f;
        p.legRPitchDeg = 34.0f, p.legLPitchDeg = -18.0f;
        return p;
    }
    // Also covers the top of a jump, where the vertical speed is 0.5 or less.
    const float c = 6.0f * std::sin(9.0f * time);
    p.bodyPitchDeg = -4.0f;
    p.armRPitchDeg = p.armLPitchDeg = 12.0f;
    p.armRSplayDeg = 62.0f + c, p.armLSplayDeg = 62.0f - c;
    p.legRPitchDeg = -12.0f + c, p.legLPitchDeg = 10.0f - c;
    p.legRSplayDeg = p.legLSplayDeg = 6.0f;
    return p;
}

// A vertex meets these steps from last to first: tilt around the body pivot, scale, turn, then
// move to the feet. The lift is therefore in world units and not scaled, whereas the pivot is in
// model units.
glm::mat4 PlayerSkinRenderer::poseRootMatrix(const glm::vec3& feet, float yaw, const glm::vec3& scale,
                                             const SolPose& pose)
{
    glm::mat4 m = glm::translate(glm::mat4(1.0f), feet + glm::vec3(0, pose.bodyLiftY, 0));
    // At yaw 0 this turns the model's +Z onto world +X; in general +Z ends up along (cos yaw, sin
    // yaw) in x and z.
    m = rot(m, 90.0f - (pose.bodyYawDeg + yaw), kAnimY);
    m = glm::scale(m, scale);
    m = glm::translate(m, glm::vec3(0, kSolBodyPivotY, 0));
    m = rot(rot(m, pose.bodyPitchDeg, kAnimX), -pose.bodyRollDeg, kAnimZ);
    return glm::translate(m, glm::vec3(0, -kSolBodyPivotY, 0));
}

glm::mat4 PlayerSkinRenderer::partMatrix(const glm::mat4& root, int part, bool overlay, PlayerSkin::Model model,
                                         const SolPose& pose) const
{
    const float w = armWidth(model);
    // Added to the full size, so each overlay face stands out by half of it and does not coincide
    // with the skin below.
    const float grow = overlay ? 0.0309375f : 0.0f;
    glm::vec3 size, pivot;
    float centreY = 0.0f;
    float pitch = 0.0f, splay = 0.0f;
    switch (part) {
    case 0:
        size = glm::vec3(0.45f), pivot = {0, 1.35f, 0}, centreY = 1.575f;
        break;
    case 1:
        // The torso has no joint of its own and moves with the root alone.
        return glm::scale(glm::translate(root, glm::vec3(0, 1.0125f, 0)), glm::vec3(0.45f, 0.675f, 0.225f) + grow);
    case 2:
        // The shoulder lies half an arm beyond the torso's half width of 0.225. The splay sign is
        // opposite on the left, so positive values spread both arms outwards.
        size = {w, 0.675f, 0.225f}, pivot = {-(w / 2.0f + 0.225f), 1.35f, 0}, centreY = 1.0125f;
        pitch = -pose.armRPitchDeg, splay = -pose.armRSplayDeg;
        break;
    case 3:
        size = {w, 0.675f, 0.225f}, pivot = {w / 2.0f + 0.225f, 1.35f, 0}, centreY = 1.0125f;
        pitch = -pose.armLPitchDeg, splay = pose.armLSplayDeg;
        break;
    case 4:
        size = glm::vec3(0.225f, 0.675f, 0.225f), pivot = {-0.1125f, 0.675f, 0}, centreY = 0.3375f;
        pitch = -pose.legRPitchDeg, splay = -pose.legRSplayDeg;
        break;
    default:
        size = glm::vec3(0.225f, 0.675f, 0.225f), pivot = {0.1125f, 0.675f, 0}, centreY = 0.3375f;
        pitch = -pose.legLPitchDeg, splay = pose.legLSplayDeg;
        break;
    }
    glm::mat4 m = glm::translate(root, pivot);
    if (part == 0)
        m = rot(rot(m, -pose.headYawDeg, kAnimY), -pose.headPitchDeg, kAnimX);
    else
        m = rot(rot(m, pitch, kAnimX), splay, kAnimZ);
    // Shifts the box from its joint to its centre before scaling. For an arm that is 1.0125 - 1.35
    // = -0.3375, half its length, so it swings from the shoulder and not around its middle.
    return glm::scale(glm::translate(m, glm::vec3(0, centreY - pivot.y, 0)), size + grow);
}

// Repeats the pivot and rotations of part 2 and must change together with them, or the item leaves
// the hand. It ends 0.675 below the shoulder and omits the arm's box size, which would distort the
// item.
glm::mat4 PlayerSkinRenderer::worldHandMatrix(const glm::vec3& feet, float yaw, const glm::vec3& scale,
                                              const SolPose& pose, PlayerSkin::Model model)
{
    const float w = armWidth(model);
    glm::mat4 m = glm::translate(poseRootMatrix(feet, yaw, scale, pose), glm::vec3(-(w / 2.0f + 0.225f), 1.35f, 0));
    m = rot(rot(m, -pose.armRPitchDeg, kAnimX), -pose.armRSplayDeg, kAnimZ);
    return glm::translate(m, glm::vec3(0, -0.675f, 0));
}

float PlayerSkinRenderer::handItemSize(uint16_t item)
{
    const ItemDef& def = ItemRegistry::get(item);
    // Tested first, so a block keeps the block size even if it also has a tool type.
    if (def.isBlock)
        return kHandBlockSize;
    if (def.tool != ToolType::None || def.shield || item == 926 || item == 935 || item == 953 || item == 539)
        return kHandToolSize;
    return 0.52f;
}

// Stacks the head height, a gap of 0.1 and half a block: at scale 1 the centre is 2.4 above the
// feet. Only the player's height scales, not the gap or the block.
glm::vec3 PlayerSkinRenderer::carriedBlockCenter(const glm::vec3& feet, float scale)
{
    return {feet.x, feet.y + 1.8f * scale + 0.1f + 0.5f, feet.z};
}

} // namespace tevak2
