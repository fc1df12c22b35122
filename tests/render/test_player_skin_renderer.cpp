// The player skin renderer: its meshes, the skin cache, the procedural poses,
// the body-part matrices and the first-person arm, on a recording device.

#include "render/PlayerSkinMesh.h"
#include "render/PlayerSkinRenderer.h"
#include "support/RecordingDevice.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <cmath>

namespace tevak2 {
namespace {

using PSR = PlayerSkinRenderer;

// Transforms a point: w = 1 lets the translation act. The result's w is dropped without a divide,
// so this suits affine matrices, not projections.
glm::vec3 apply(const glm::mat4& m, glm::vec3 p)
{
    return glm::vec3(m * glm::vec4(p, 1.0f));
}

// Compares component by component; the default tolerance leaves room for expected values written
// with few decimals.
void nearVec(const glm::vec3& a, const glm::vec3& b, float tol = 2e-3f)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// Changes one byte of the default skin, so different k give different contents. The cache test
// depends on their hashes differing too.
PlayerSkin tintedSkin(uint8_t k)
{
    PlayerSkin s = PlayerSkin::makeDefault();
    s.pixels[0] = k;
    return s;
}

TEST(PlayerSkinMesh, LayoutOfTheCuboids)
{
    const std::vector<SkinVertex> classic = buildSkinMesh(false);
    const std::vector<SkinVertex> slim = buildSkinMesh(true);
    // Twelve cuboids of 36 vertices: six body parts, each with a base and an overlay.
    ASSERT_EQ(classic.size(), 432u);
    // Measures one face, the six vertices from first on, and scales u from 0..1 to pixels of a 64
    // pixel wide skin.
    auto uRange = [](const std::vector<SkinVertex>& m, size_t first) {
        float lo = 1e9f, hi = -1e9f;
        for (size_t i = first; i < first + 6; ++i)
            lo = std::min(lo, m[i].u * 64.0f), hi = std::max(hi, m[i].u * 64.0f);
        return std::pair(lo, hi);
    };
    // Vertex 72 is 2 * 36, the start of the third cuboid. A slim arm is 3 pixels wide instead of
    // 4, so its front ends at 47.
    EXPECT_EQ(uRange(classic, 72), std::pair(44.0f, 48.0f)); // right arm front
    EXPECT_EQ(uRange(slim, 72), std::pair(44.0f, 47.0f));
    // Faces take six vertices each, so 24 and 30 start the fifth and sixth face of the first
    // cuboid.
    EXPECT_EQ(uRange(classic, 24), std::pair(8.0f, 16.0f));  // head top
    EXPECT_EQ(uRange(classic, 30), std::pair(16.0f, 24.0f)); // head bottom
}

TEST(PlayerSkinRenderer, ConstructionIsInertAndTheCacheIsBounded)
{
    {
        PSR unused;
        EXPECT_EQ(unused.remoteSkinCount(), 0u);
        EXPECT_FALSE(unused.alternateSkinLoaded());
        EXPECT_EQ(unused.activeSkin().model, PlayerSkin::Model::Classic);
        for (uint8_t b : unused.activeSkin().pixels)
            ASSERT_EQ(b, 0);
    }
    rendertest::RecordingDevice device;
    PSR r;
    ASSERT_TRUE(r.init(device));
    EXPECT_EQ(r.resolve(nullptr, PlayerSkin::Model::Slim).texture, r.resolve(nullptr, PlayerSkin::Model::Classic).texture);
    const SkinHash zero{};
    const PSR::ResolvedSkin fallback = r.resolve(&zero, PlayerSkin::Model::Slim);
    EXPECT_EQ(fallback.model, PlayerSkin::Model::Classic);
    const SkinHash activeHash = r.activeSkin().hash();
    // The hash of the active skin keeps the model that was asked for, although the active skin
    // itself is Classic.
    EXPECT_EQ(r.resolve(&activeHash, PlayerSkin::Model::Slim).model, PlayerSkin::Model::Slim);
    // A skin sent under the active skin's own hash takes no cache entry, so the count stays at 0.
    r.setRemoteSkin(activeHash, r.activeSkin());
    EXPECT_EQ(r.remoteSkinCount(), 0u);

    std::vector<SkinHash> hashes;
    // Fills the cache with 96 different skins, which is exactly its limit.
    for (int i = 1; i <= 96; ++i) {
        const PlayerSkin s = tintedSkin(static_cast<uint8_t>(i));
        hashes.push_back(s.hash());
        r.setRemoteSkin(hashes.back(), s);
    }
    // Sending the first skin again must not make it the newest. It stays the oldest, so the 97th
    // skin pushes out hashes[0] and spares hashes[1]; with a refreshed place it would be the other
    // way round.
    r.setRemoteSkin(hashes[0], tintedSkin(1)); // re-sent: keeps its place
    const PlayerSkin last = tintedSkin(97);
    r.setRemoteSkin(last.hash(), last);
    EXPECT_EQ(r.remoteSkinCount(), 96u);
    // An evicted hash resolves to the fallback texture again.
    EXPECT_EQ(r.resolve(&hashes[0], PlayerSkin::Model::Classic).texture, fallback.texture);
    EXPECT_NE(r.resolve(&hashes[1], PlayerSkin::Model::Classic).texture, fallback.texture);
    r.clearRemoteSkins();
    EXPECT_EQ(r.remoteSkinCount(), 0u);
}

TEST(PlayerAnimPose, ProceduralCases)
{
    PlayerAnim::Motion still;
    SolPose p = PlayerAnim::pose(still, 0.0f, 0.0f);
    // Even a motionless player sways: at time 0 the head pitch is already 2 * sin(1), about 1.68
    // degrees.
    EXPECT_NEAR(p.headPitchDeg, 2.0f * std::sin(1.0f), 1e-4f);
    EXPECT_FLOAT_EQ(p.armRSplayDeg, 2.0f);
    p = PlayerAnim::pose(still, 0.0f, 1.0f);
    EXPECT_NEAR(p.headYawDeg, 2.08f, 0.01f);
    EXPECT_NEAR(p.bodyLiftY, 0.0079f, 1e-4f);
    PlayerAnim::Motion walk;
    walk.speed = 4.5f;
    // A quarter turn into the cycle the stride is at full swing, with arm and leg equal and
    // opposite.
    p = PlayerAnim::pose(walk, 1.5707964f, 0.0f);
    EXPECT_NEAR(p.armRPitchDeg, 44.69f, 0.01f);
    EXPECT_NEAR(p.legRPitchDeg, -44.69f, 0.01f);
    EXPECT_FLOAT_EQ(p.bodyPitchDeg, 2.0f);
    PlayerAnim::Motion sprint = walk;
    sprint.speed = 6.0f;
    sprint.sprinting = true;
    p = PlayerAnim::pose(sprint, 1.5707964f, 0.0f);
    EXPECT_NEAR(p.armRPitchDeg, 61.88f, 0.01f);
    EXPECT_FLOAT_EQ(p.bodyPitchDeg, 13.0f);
    EXPECT_FLOAT_EQ(p.armRSplayDeg, 6.0f);
    PlayerAnim::Motion sneak;
    sneak.sneaking = true;
    p = PlayerAnim::pose(sneak, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(p.bodyPitchDeg, 20.0f);
    EXPECT_FLOAT_EQ(p.legRPitchDeg, -18.0f);
    PlayerAnim::Motion both;
    // Both flags at once must still give one definite pose, lowered by half a block.
    both.sliding = both.crawling = true;
    EXPECT_FLOAT_EQ(PlayerAnim::pose(both, 0.0f, 0.0f).bodyLiftY, -0.5f);
    PlayerAnim::Motion air;
    air.onGround = false;
    // Rising through the air tilts the body backwards, with the sign opposite to the walking and
    // sprinting lean.
    air.verticalSpeed = 0.5f;
    EXPECT_FLOAT_EQ(PlayerAnim::pose(air, 0.0f, 0.0f).bodyPitchDeg, -4.0f);
}

TEST(PlayerAnimPose, BodyPartMatrices)
{
    rendertest::RecordingDevice device;
    PSR r;
    ASSERT_TRUE(r.init(device));
    const SolPose rest;
    // The expected numbers follow from a 32 pixel figure 1.8 high, 0.05625 per pixel. The head's 8
    // pixels span 1.35 to 1.8, and the classic arm's centre is 6 pixels from the middle, 0.3375. A
    // slim arm is one pixel narrower, so its centre is at 5.5 pixels, 0.309375.
    const glm::mat4 root = PSR::poseRootMatrix({0, 0, 0}, 90.0f, glm::vec3(1.0f), rest);
    const glm::mat4 head = r.partMatrix(root, 0, false, PlayerSkin::Model::Classic, rest);
    EXPECT_NEAR(apply(head, {0, -0.5f, 0}).y, 1.35f, 1e-5f);
    EXPECT_NEAR(apply(head, {0, 0.5f, 0}).y, 1.8f, 1e-5f);
    nearVec(apply(r.partMatrix(root, 2, false, PlayerSkin::Model::Classic, rest), {0, 0, 0}), {-0.3375f, 1.0125f, 0});
    nearVec(apply(r.partMatrix(root, 2, false, PlayerSkin::Model::Slim, rest), {0, 0, 0}), {-0.309375f, 1.0125f, 0});
    nearVec(apply(PSR::worldHandMatrix({0, 0, 0}, 90.0f, glm::vec3(1.0f), rest, PlayerSkin::Model::Classic), {0, 0, 0}),
            {-0.3375f, 0.675f, 0});
    SolPose raised;
    // Raising the arm by 90 degrees turns it about its top at 1.35, so the hand ends one arm
    // length, 0.675, in front at shoulder height.
    raised.armRPitchDeg = 90.0f;
    nearVec(
        apply(PSR::worldHandMatrix({0, 0, 0}, 90.0f, glm::vec3(1.0f), raised, PlayerSkin::Model::Classic), {0, 0, 0}),
        {-0.3375f, 1.35f, 0.675f});
    SolPose lifted;
    lifted.bodyLiftY = 0.5f;
    // The lift is added after scaling: the feet stand at 2 + 0.5 and the top at 2.5 + 2 * 1.8 =
    // 6.1. A scaled lift would put the feet at 3.
    const glm::mat4 big = PSR::poseRootMatrix({1, 2, 3}, 90.0f, glm::vec3(2.0f), lifted);
    nearVec(apply(big, {0, 0, 0}), {1, 2.5f, 3});
    nearVec(apply(big, {0, 1.8f, 0}), {1, 6.1f, 3});
    SolPose leaning;
    // The body leans about a point 0.85 above the feet, not about the feet. The remaining 0.95
    // gives 0.95 * sin 30 = 0.475 forwards and 0.85 + 0.95 * cos 30 = 1.6727 in height.
    leaning.bodyPitchDeg = 30.0f;
    nearVec(apply(PSR::poseRootMatrix({0, 0, 0}, 90.0f, glm::vec3(1.0f), leaning), {0, 1.8f, 0}),
            {0, 1.6727f, 0.475f});
    const glm::mat4 overlay = r.partMatrix(root, 1, true, PlayerSkin::Model::Classic, rest);
    const glm::mat4 base = r.partMatrix(root, 1, false, PlayerSkin::Model::Classic, rest);
    // The second column's length is the height the unit cuboid is stretched to, so this measures
    // how far the overlay stands out from the base. Without that gap the two surfaces would
    // coincide.
    EXPECT_NEAR(glm::length(glm::vec3(overlay[1])) - glm::length(glm::vec3(base[1])), 0.0309375f, 1e-5f);
    // Both values fit 1.8 * scale + 0.6: the height of the player scales, the gap above the head
    // does not.
    nearVec(PSR::carriedBlockCenter({0, 0, 0}, 1.0f), {0, 2.4f, 0});
    nearVec(PSR::carriedBlockCenter({0, 0, 0}, 0.5f), {0, 1.5f, 0});
}

TEST(FirstPersonArm, HandEndSitsOnTheAnchor)
{
    HandPose neutral;
    const glm::mat4 m = PSR::firstPersonArmMatrix(PlayerSkin::Model::Classic, neutral);
    const glm::vec3 hand = apply(m, {0, -0.5f, 0});
    const glm::vec3 shoulder = apply(m, {0, 0.5f, 0});
    nearVec(hand, {0.6f, -0.46f, -0.88f}, 0.02f);
    nearVec(shoulder, {0.7324f, -0.9912f, -0.5889f}, 0.01f);
    // The arm must reach upwards into view, from a shoulder below the hand.
    EXPECT_GT(glm::normalize(hand - shoulder).y, 0.6f);
    HandPose moved;
    // The offset moves the hand along the view axes unrotated: 0.6 + 0.1, -0.46 + 0.2 and -0.88 +
    // 0.3.
    moved.offset = {0.1f, 0.2f, 0.3f};
    nearVec(apply(PSR::firstPersonArmMatrix(PlayerSkin::Model::Classic, moved), {0, -0.5f, 0}), {0.7f, -0.26f, -0.58f},
            0.02f);
    HandPose left;
    left.mirrored = true;
    nearVec(apply(PSR::firstPersonArmMatrix(PlayerSkin::Model::Classic, left), {0, -0.5f, 0}), {-0.6f, -0.46f, -0.88f},
            0.02f);
    // With an identity anchor the hand end sits at the origin and the arm extends 0.8 along +y.
    const glm::mat4 at = PSR::firstPersonArmAtMatrix(PlayerSkin::Model::Classic, glm::mat4(1.0f));
    nearVec(apply(at, {0, -0.5f, 0}), {0, 0, 0});
    nearVec(apply(at, {0, 0.5f, 0}), {0, 0.8f, 0});
    EXPECT_NEAR(glm::length(glm::vec3(at[0])), 0.1728f, 1e-6f);
}

} // namespace
} // namespace tevak2
