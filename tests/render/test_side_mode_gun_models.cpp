// The side modes' gun models: the Ultra arsenal's boxes, the dislocator with
// its vial and first-person view, and the Revav Ari's parts that react to the
// clock and the firing pulse.

#include "support/ModelDrawRecorder.h"
#include "support/RecordingDevice.h"

#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "entity/Dislocator.h"
#include "player/UltraArsenal.h"
#include "player/ViewBob.h"
#include "render/GunModels.h"
#include "render/GunPainter.h"
#include "render/MobRenderer.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace tevak2 {
namespace {

// A painter wired to a recording encoder, so a gun can be drawn without a renderer. The painter
// keeps pointers to this object's own members, so a copied or moved scene would still draw into
// the original; the tests build each scene in place. Translucent parts wait in painter.glass and
// are not among encoder.draws, so a full part count needs both lists.
struct SideGunScene {
    rendertest::ModelDrawRecorder encoder;
    std::array<rhi::BufferHandle, 8> buffers{};
    std::array<uint32_t, 8> counts{};
    GunPainter painter;
    SideGunScene()
    {
        painter.encoder = &encoder;
        painter.buffers = &buffers;
        painter.counts = &counts;
    }
    // Column 3 of a model matrix is its translation, which is where the part's local origin lands.
    glm::vec3 at(size_t i) const { return glm::vec3(encoder.draws[i].model[3]); }
    // The length of an axis column is the scale along that axis, whatever the part's rotation.
    float width(size_t i, int axis) const { return glm::length(glm::vec3(encoder.draws[i].model[axis])); }
    // The first draw centred at p, or -1.
    int find(const glm::vec3& p) const
    {
        // Parts sharing a centre resolve to the one drawn earliest, so draw order decides which
        // part a test sees.
        for (size_t i = 0; i < encoder.draws.size(); ++i)
            if (glm::length(at(i) - p) < 1e-4f)
                return static_cast<int>(i);
        return -1;
    }
};

// A real MobRenderer on a recording device. Members are destroyed in reverse order, so the device
// outlives both the renderer and the atlas made on it.
struct SideGunRig {
    rendertest::RecordingDevice device;
    MobRenderer renderer;
    // 979 * 16 * 16 * 4 = 1,002,496 bytes, all 255, so every texel is opaque white.
    std::vector<uint8_t> pixels = std::vector<uint8_t>(979 * 16 * 16 * 4, 255);
    Texture atlas;
    SideGunRig()
    {
        BlockRegistry::init();
        ItemRegistry::init();
        EXPECT_TRUE(renderer.init(device));
        atlas.create2D(device, 16, 16, nullptr, true);
        renderer.setItemAtlas(&atlas, &pixels, 16);
        // Drops whatever set-up recorded, so the first test counts its own draws alone.
        device.encoder.clear();
    }
};

TEST(UltraWeaponModel, PartsFollowSlotVariantAndForm)
{
    struct Case {
        int slot, variant, form;
        size_t parts;
    };
    const Case cases[] = {
        {0, 0, 0, 4}, {0, 1, 0, 5}, {0, 1, 1, 5}, // the bead in either form
        {1, 0, 0, 5}, {1, 2, 0, 6}, {1, 2, 1, 7}, // side barrel only unaltered; drum and bit instead
        {1, 3, 0, 5},                             // variant 3 colours like 2 without its extra
        {2, 0, 1, 7}, {3, 2, 1, 5},  {4, 1, 1, 5}, // the rail rifle and launcher ignore the form
        {5, 0, 0, 0},
    };
    SideGunRig rig;
    for (const Case& c : cases) {
        // A fresh arsenal per row keeps one row's variant and form from leaking into the next.
        UltraArsenal a;
        a.slot = static_cast<UltraWeaponSlot>(c.slot);
        // Keeps a slot number at or past the limit from indexing variants and forms. The slot 5
        // row sets no variant or form and expects no draws at all.
        if (c.slot < kUltraWeaponSlots) {
            a.variants[c.slot] = static_cast<uint8_t>(c.variant);
            a.forms[c.slot] = static_cast<uint8_t>(c.form);
        }
        rig.device.encoder.clear();
        rig.renderer.renderUltraWeapon(1.5f, a, HandPose{});
        EXPECT_EQ(rig.device.encoder.draws.size(), c.parts) << c.slot << " " << c.variant << " " << c.form;
        if (c.slot == 1 && c.variant == 3) {
            EXPECT_EQ(rig.device.encoder.vec4s["uColor"], glm::vec4(0.055f, 0.06f, 0.075f, 1.0f));
        }
    }
    // The last part of the launcher is its grip at (0, -0.34, 0): the frame at rest and kicked.
    for (float kick : {0.0f, 1.0f}) {
        UltraArsenal a;
        a.slot = UltraWeaponSlot::RocketLauncher;
        a.recoil = kick;
        rig.device.encoder.clear();
        rig.renderer.renderUltraWeapon(1.5f, a, HandPose{});
        // Recoil slides the gun back and tips it further: at kick 0 z is -0.82 and the pitch -7
        // degrees, at kick 1 they are -0.66 and -16 degrees.
        glm::mat4 w = glm::translate(handPoseMatrix(HandPose{}), glm::vec3(0.28f, -0.18f, 0.16f * kick - 0.82f));
        w = glm::rotate(w, glm::radians(-9.0f * kick - 7.0f), glm::vec3(1, 0, 0));
        // glm::rotate multiplies on the right, so this yaw acts on the grip before the pitch does.
        // The grip lies on the yaw axis and stays put under it; its expected place comes from the
        // pitch and the translation. With the two rotations swapped, it would shift sideways.
        w = glm::rotate(w, glm::radians(-4.0f), glm::vec3(0, 1, 0));
        const glm::vec3 grip(w * glm::vec4(0.0f, -0.34f, 0.0f, 1.0f));
        EXPECT_LT(glm::length(glm::vec3(rig.device.encoder.mat4s["uModel"][3]) - grip), 1e-5f) << kick;
    }
}

TEST(DislocatorModel, RestVialPumpEyesAndBlast)
{
    SideGunScene rest;
    DislocatorLook look;
    drawDislocator(rest.painter, 0.0f, look);
    // 66 solid draws and one glass. The detached scene below has 64 and no glass, so at the
    // default level the vial adds two solid parts and its glass; a level of 0.1 adds the blood as
    // a third.
    EXPECT_EQ(rest.encoder.draws.size() + rest.painter.glass.size(), 67u);
    ASSERT_EQ(rest.painter.glass.size(), 1u) << "the vial glass";
    EXPECT_EQ(rest.painter.emissive, glm::vec4(0.0f));
    // Draws 19, 20, 24, 50 and 52 are picked by their place in the draw order, so a part inserted
    // ahead of them shifts these indices.
    const auto bodyAxis = [](const SideGunScene& sc) { return glm::normalize(glm::vec3(sc.encoder.draws[24].model[2])); };
    EXPECT_NEAR(rest.width(24, 2), 0.64f, 1e-5f);
    EXPECT_LT(glm::length(bodyAxis(rest) - glm::vec3(0, 0, 1)), 1e-5f) << "no squirm, no turn";
    SideGunScene squirming;
    DislocatorLook wriggle;
    wriggle.squirm = 1.0f;
    drawDislocator(squirming.painter, 0.1f, wriggle);
    // A turn by a about Y takes the Z axis to (sin a, 0, cos a), so the arcsine of x gives the
    // angle back. The tolerance of 0.002 radians is about 0.11 degrees.
    EXPECT_NEAR(std::asin(bodyAxis(squirming).x), glm::radians(2.92f), 2e-3f) << "Y 3 s turns the long axis";
    EXPECT_LT(glm::length(squirming.at(24) - glm::vec3(0, 0.20f, -0.47f)), 1e-5f) << "about its own centre";

    SideGunScene off;
    look.vialAttached = false;
    drawDislocator(off.painter, 0.0f, look);
    EXPECT_EQ(off.encoder.draws.size(), 64u);
    EXPECT_TRUE(off.painter.glass.empty());

    SideGunScene moved;
    // The previous scene left the vial detached; starting over attaches it again, which the blood
    // and the draw count below depend on.
    look = DislocatorLook{};
    look.pump = 1.0f;
    look.blink = 1.0f;
    look.nose = 1.0f;
    look.flash = 1.0f;
    look.drip = 0.021f;
    look.vialLevel = 0.1f;
    drawDislocator(moved.painter, 0.0f, look);
    EXPECT_NEAR(moved.at(19).z, -0.34f, 1e-5f) << "the fore-end racks back";
    EXPECT_NEAR(moved.at(20).z, -0.425f, 1e-5f);
    EXPECT_NEAR(moved.width(50, 1), 0.0032f, 1e-6f) << "shut eyes";
    EXPECT_NEAR(moved.width(52, 0), 0.032f, 1e-6f) << "a twitching nose";
    // At level 0.1 the empty share is 0.9, so the column's centre sits 0.0198 below the vial's, at
    // y = 0.1302.
    const int blood = moved.find({-0.115f, 0.15f - 0.9f * 0.022f, -0.22f});
    // Stops the test here when nothing was found, since -1 cast to size_t would index far outside
    // the draws.
    ASSERT_GE(blood, 0);
    EXPECT_NEAR(moved.width(static_cast<size_t>(blood), 2), 0.0069f, 1e-6f) << "a low level's thin column";
    const int burst = moved.find({0.0f, 0.15f, -1.23f});
    ASSERT_GE(burst, 0);
    EXPECT_NEAR(moved.width(static_cast<size_t>(burst), 0), 0.2f, 1e-5f);
    EXPECT_NEAR(moved.encoder.draws[static_cast<size_t>(burst)].emissive.w, 2.2f, 1e-5f);
    EXPECT_EQ(moved.encoder.draws.size(), 64u + 3u + 3u + 7u) << "caps and blood, drips, blast";
}

TEST(DislocatorViewModel, DrawsTheLookItIsGivenAndRestoresTheRenderers)
{
    SideGunRig rig;
    const DislocatorLook before = rig.renderer.dislocatorLook;
    DislocatorState reloading;
    reloading.phase = DislocatorPhase::Reload;
    // 40 percent into the reload the vial is off the gun. That makes the pose differ from the
    // renderer's own look, without which the restore checks below would prove nothing.
    reloading.phaseTime = 0.4f * kDislocatorReloadTime;
    const DislocatorPose out = dislocatorPose(reloading, 0.0f);
    ASSERT_FALSE(out.look.vialAttached);
    rig.renderer.renderDislocatorViewmodel(1.5f, out, rig.atlas);
    const size_t detached = rig.device.encoder.draws.size();
    EXPECT_EQ(rig.renderer.dislocatorLook.vialAttached, before.vialAttached);
    EXPECT_EQ(rig.renderer.dislocatorLook.vialLevel, before.vialLevel);
    EXPECT_EQ(rig.device.encoder.ints["uMaterial"], 0);
    rig.device.encoder.clear();
    // A default state has the vial on the gun, the opposite of the reload pose, yet must give the
    // same number of draws.
    rig.renderer.renderDislocatorViewmodel(1.5f, dislocatorPose(DislocatorState{}, 0.0f), rig.atlas);
    EXPECT_EQ(rig.device.encoder.draws.size(), detached) << "the same parts, the vial in the hand instead";
    EXPECT_GT(detached, 60u);
}

TEST(RevavAriModel, PulseClockAndLamps)
{
    SideGunScene rest;
    drawRevavAri(rest.painter, 0.0f, 0.0f);
    ASSERT_EQ(rest.painter.glass.size(), 1u) << "only the canister sleeve is translucent at rest";
    const size_t parts = rest.encoder.draws.size();
    EXPECT_GT(parts, 250u);
    // Straight up on a circle of radius 0.088 around the barrel line at y = 0.26: 0.26 + 0.088 =
    // 0.348.
    const int ringA = rest.find({0.0f, 0.348f, -0.74f});
    ASSERT_GE(ringA, 0);
    EXPECT_NEAR(rest.encoder.draws[static_cast<size_t>(ringA)].emissive.w, 1.8f, 1e-5f);
    // The same radius turned by 30 degrees: x = -0.088 * 0.5 = -0.044 and y = 0.26 + 0.0762 =
    // 0.3362.
    EXPECT_GE(rest.find({-0.044f, 0.26f + 0.088f * std::cos(glm::radians(30.0f)), -0.83f}), 0);
    const int disc = rest.find({0.0f, 0.26f, -1.005f});
    ASSERT_GE(disc, 0);
    EXPECT_NEAR(rest.encoder.draws[static_cast<size_t>(disc)].emissive.w, 1.5f, 1e-5f);
    const int tip = rest.find({0.15f, 0.625f, 0.13f});
    ASSERT_GE(tip, 0);
    EXPECT_FLOAT_EQ(rest.encoder.draws[static_cast<size_t>(tip)].emissive.w, 3.0f) << "lit at t = 0";

    SideGunScene later;
    drawRevavAri(later.painter, 0.5f, 0.01f);
    EXPECT_EQ(later.encoder.draws.size(), parts) << "a pulse of 0.01 draws no flash";
    EXPECT_EQ(later.painter.glass.size(), 1u);
    // The index comes from the rest scene. It names the same part here because the clock and the
    // pulse change neither the number of solid draws nor their order; the disc below relies on
    // this too.
    EXPECT_LT(later.encoder.draws[static_cast<size_t>(tip)].emissive.w, 0.1f) << "dark in the rest of the second";

    SideGunScene fired;
    drawRevavAri(fired.painter, 0.0f, 1.0f);
    EXPECT_EQ(fired.encoder.draws.size(), parts);
    // Must be an assertion, as the next check reads the second glass entry.
    ASSERT_EQ(fired.painter.glass.size(), 2u);
    EXPECT_NEAR(fired.painter.glass[1].color.a, 0.6f, 1e-6f) << "the flash queues after the sleeve";
    EXPECT_NEAR(fired.encoder.draws[static_cast<size_t>(disc)].emissive.w, 3.5f, 1e-5f);
}


// The blood in the vial glows steadily: the look's throb moves its level,
// not its glow.
TEST(DislocatorModel, VialBloodGlowsSteadilyWhateverThePulse)
{
    // One centre serves all three pulses, so with vialLevel fixed the column may not move with the
    // pulse either.
    const glm::vec3 blood{-0.115f, 0.15f - 0.9f * 0.022f, -0.22f};
    for (const float pulse : {0.0f, 0.5f, 1.0f}) {
        SideGunScene scene;
        DislocatorLook look;
        look.vialLevel = 0.1f;
        look.pulse = pulse;
        drawDislocator(scene.painter, 0.0f, look);
        const int i = scene.find(blood);
        ASSERT_GE(i, 0) << pulse;
        const auto& draw = scene.encoder.draws[static_cast<size_t>(i)];
        EXPECT_NEAR(draw.emissive.w, 0.25f, 1e-6f) << "pulse " << pulse;
        EXPECT_NEAR(draw.emissive.x, 0.45f, 1e-6f) << "pulse " << pulse;
    }
}

} // namespace
} // namespace tevak2
