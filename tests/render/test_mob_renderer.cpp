// The mob renderer on a recording device: the resources init makes, the item
// mesh cache and its deferred release, and what the held-item and entity paths
// ask of the device for the cases that matter.

#include "block/BlockRegistry.h"
#include "block/ItemIds.h"
#include "block/ItemRegistry.h"
#include "entity/Entity.h"
#include "render/DynamicLights.h"
#include "render/GunPainter.h"
#include "render/MobRenderer.h"
#include "support/RecordingDevice.h"
#include "world/World.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace tevak2 {
namespace {

struct MobRendererRig {
    rendertest::RecordingDevice device;
    MobRenderer renderer;
    std::vector<uint8_t> pixels = std::vector<uint8_t>(979 * 16 * 16 * 4, 255);
    Texture atlas;
    MobRendererRig()
    {
        BlockRegistry::init();
        ItemRegistry::init();
        EXPECT_TRUE(renderer.init(device));
        atlas.create2D(device, 16, 16, nullptr, true);
        renderer.setItemAtlas(&atlas, &pixels, 16);
        device.encoder.clear();
    }
};

TEST(MobRendererInit, UnitMeshesGunKitAndPipelines)
{
    MobRendererRig rig;
    const std::vector<size_t>& sizes = rig.device.bufferSizes;
    ASSERT_GE(sizes.size(), 12u);
    EXPECT_EQ(sizes[0], 36u * 24u);
    EXPECT_EQ(sizes[1], 2304u * 24u);
    EXPECT_EQ(sizes[2], 2304u * 24u);
    EXPECT_EQ(rig.device.bufferUsages[2], rhi::BufferUsage::Dynamic);
    EXPECT_EQ(sizes[3], 12u * 24u);
    const uint32_t kit[8] = {36, 2916, 6084, 960, 960, 480, 3360, 8928};
    for (size_t i = 0; i < 8; ++i)
        EXPECT_EQ(rig.renderer.gunVertexCounts[i], kit[i]) << i;
    ASSERT_EQ(rig.device.pipelines.size(), 8u);
    EXPECT_EQ(rig.device.pipelines[1].cull, rhi::CullMode::None);
    EXPECT_TRUE(rig.device.pipelines[4].depthBias);
    EXPECT_EQ(rig.device.pipelines[5].depth, rhi::DepthMode::TestNoWrite);
    for (const rhi::PipelineDesc& d : rig.device.pipelines)
        EXPECT_EQ(d.name, "entity");
    // The held item's plain pipelines are the one- and two-sided ones with the define.
    for (int i = 0; i < 2; ++i) {
        const rhi::PipelineDesc& plain = rig.device.pipelines[6 + i];
        EXPECT_EQ(plain.defines, std::vector<std::string>{"PLAIN"}) << i;
        EXPECT_EQ(plain.cull, rig.device.pipelines[i].cull) << i;
        EXPECT_EQ(plain.blend, rig.device.pipelines[i].blend) << i;
        EXPECT_EQ(plain.depth, rig.device.pipelines[i].depth) << i;
    }

    rendertest::RecordingDevice failing;
    failing.failing.insert("entity");
    MobRenderer broken;
    EXPECT_FALSE(broken.init(failing));
}

// The start-up line names every mob texture that is not there, and only those.
TEST(MobRendererInit, MissingTexturesAreNamed)
{
    MobRendererRig rig;
    rig.renderer.mobTextureLoaded.fill(true);
    EXPECT_EQ(rig.renderer.missingTextureNames(), "");
    rig.renderer.mobTextureLoaded[6] = false;
    EXPECT_EQ(rig.renderer.missingTextureNames(), "img/mobs/zuvovoz.png");
    rig.renderer.mobTextureLoaded[0] = false;
    EXPECT_EQ(rig.renderer.missingTextureNames(), "img/mobs/tosko_pet.png, img/mobs/zuvovoz.png");
}

TEST(MobRendererInit, GunTriangleWindingAndRods)
{
    std::vector<GunVertex> out;
    gunTri(out, {0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0});
    EXPECT_TRUE(out.empty());
    gunTri(out, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1});
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[1].py, 1.0f); // b and c exchanged
    EXPECT_TRUE(buildLathe({{0.5f, 0, 1, 0}}, 8).empty());
    for (const GunVertex& v : buildRoundBox(0.16f, 4)) {
        EXPECT_LE(std::max({std::fabs(v.px), std::fabs(v.py), std::fabs(v.pz)}), 0.5f + 1e-5f);
        EXPECT_NEAR(glm::length(glm::vec3(v.nx, v.ny, v.nz)), 1.0f, 1e-4f);
    }
}

TEST(MobRendererItems, ExtrudedCacheAndDeferredRelease)
{
    MobRendererRig rig;
    const MobRenderer::ExtrudedItem* a = rig.renderer.extrudedItem(items::Stick);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->vertexCount, 36u); // a fully opaque sprite: six quads
    const size_t buffers = rig.device.bufferSizes.size();
    EXPECT_EQ(rig.renderer.extrudedItem(items::Stick), a);
    EXPECT_EQ(rig.device.bufferSizes.size(), buffers);
    EXPECT_EQ(rig.renderer.extrudedItem(979), nullptr);
    const uint32_t old = a->buffer.id;
    rig.device.frame = 5;
    rig.renderer.setItemAtlas(&rig.atlas, &rig.pixels, 16);
    rig.device.completed = 5;
    rig.renderer.releaseRetiredBuffers();
    EXPECT_EQ(rig.device.destroyed.count(old), 0u);
    rig.device.completed = 6;
    rig.renderer.releaseRetiredBuffers();
    EXPECT_EQ(rig.device.destroyed.count(old), 1u);
    std::vector<uint8_t> shortPixels(16 * 16 * 4 * 10, 255);
    rig.renderer.setItemAtlas(&rig.atlas, &shortPixels, 16);
    EXPECT_EQ(rig.renderer.extrudedItem(items::Stick), nullptr);
}

TEST(MobRendererItems, HeldItemPaths)
{
    MobRendererRig rig;
    rendertest::RecordingEncoder& enc = rig.device.encoder;
    HandPose pose;
    rig.renderer.renderHeld(1.5f, 0xFFFF, pose, rig.atlas);
    EXPECT_TRUE(enc.draws.empty());
    rig.renderer.renderHeld(1.5f, items::IronPickaxe, pose, rig.atlas);
    EXPECT_EQ(enc.draws.size(), 16u);
    EXPECT_EQ(enc.pipeline, rig.renderer.heldPipelines[0].id);
    enc.clear();
    pose.mirrored = true;
    rig.renderer.renderHeld(1.5f, static_cast<uint16_t>(BlockId::Dirt), pose, rig.atlas);
    EXPECT_EQ(enc.pipeline, rig.renderer.heldPipelines[1].id);
    EXPECT_EQ(enc.draws.size(), 1u); // dirt is one face run
    enc.clear();
    pose.mirrored = false;
    rig.renderer.renderHeld(1.5f, 943, pose, rig.atlas); // softbody_i
    EXPECT_EQ(enc.draws.size(), 4u);
    enc.clear();
    rig.renderer.renderItemAt(glm::mat4(1.0f), glm::mat4(1.0f), 0xFFFF, rig.atlas, 1.0f, DynamicLightSet{});
    EXPECT_TRUE(enc.draws.empty());
    EXPECT_TRUE(enc.vertexBinds.empty());
}

// Items that use neither the lit material nor a pattern draw every piece
// through the plain pipeline of their hand; guns and soft-body shapes never
// touch it, and without plain pipelines the full ones draw everything.
TEST(MobRendererItems, HeldItemsTakeThePlainPipelineOnlyWhenTheyCan)
{
    MobRendererRig rig;
    rendertest::RecordingEncoder& enc = rig.device.encoder;
    struct Case {
        const char* what;
        uint16_t item;
        bool plain;
    };
    const Case cases[] = {
        {"dirt", static_cast<uint16_t>(BlockId::Dirt), true},
        {"torch", static_cast<uint16_t>(BlockId::Torch), true},
        {"stick", items::Stick, true},
        {"pickaxe", items::IronPickaxe, true},
        {"dimensional gun", items::HappyBobDimensionalGun, false},
        {"portal gun", items::PortalGun, false},
        {"first soft-body shape", items::SoftbodyTetrominoFirst, false},
        {"last soft-body shape", static_cast<uint16_t>(items::SoftbodyTetrominoFirst + 6), false},
    };
    for (const Case& c : cases)
        for (const bool left : {false, true}) {
            HandPose pose;
            pose.mirrored = left;
            enc.clear();
            rig.renderer.renderHeld(1.5f, c.item, pose, rig.atlas);
            ASSERT_FALSE(enc.draws.empty()) << c.what;
            const uint32_t plain = rig.renderer.heldPipelines[left ? 1 : 0].id;
            for (const rendertest::RecordedDraw& d : enc.draws) {
                if (c.plain)
                    EXPECT_EQ(d.pipeline, plain) << c.what << (left ? " left" : " right");
                else
                    EXPECT_TRUE(d.pipeline != rig.renderer.heldPipelines[0].id &&
                                d.pipeline != rig.renderer.heldPipelines[1].id)
                        << c.what << (left ? " left" : " right");
            }
        }
    rig.renderer.heldPipelines[0] = {};
    enc.clear();
    rig.renderer.renderHeld(1.5f, static_cast<uint16_t>(BlockId::Dirt), HandPose{}, rig.atlas);
    EXPECT_EQ(enc.pipeline, rig.renderer.opaquePipeline.id);
}

TEST(MobRendererPass, CullingLightAndShells)
{
    MobRendererRig rig;
    rendertest::RecordingEncoder& enc = rig.device.encoder;
    World world;
    Entity cow;
    cow.type = EntityType::Cow;
    cow.netId = 3;
    cow.pos = {1000.5f, 64.0f, 0.5f};
    std::vector<Entity> list{cow};
    rig.renderer.render(list, glm::mat4(1.0f), world, 1.0f, 1.0, rig.atlas, DynamicLightSet{}, false, {0, 64, 0}, 0,
                        nullptr);
    // No distance limit draws the cow a thousand blocks away, without its seven detail parts.
    EXPECT_EQ(enc.draws.size(), 24u - 7u);
    enc.clear();
    list[0].pos = {64.1f, 64.0f, 0.0f};
    rig.renderer.render(list, glm::mat4(1.0f), world, 1.0f, 1.0, rig.atlas, DynamicLightSet{}, false, {0, 64, 0}, 64,
                        nullptr);
    EXPECT_TRUE(enc.draws.empty());
    // The limit is in blocks, fractions included.
    list[0].pos = {64.3f, 64.0f, 0.0f};
    rig.renderer.render(list, glm::mat4(1.0f), world, 1.0f, 1.0, rig.atlas, DynamicLightSet{}, false, {0, 64, 0}, 64.5f,
                        nullptr);
    EXPECT_FALSE(enc.draws.empty()) << "64.3 blocks away within a limit of 64.5";
    enc.clear();
    list[0].pos = {2.0f, 64.0f, 0.0f};
    list[0].effectTint = 0xFF0000FFu;
    rig.renderer.render(list, glm::mat4(1.0f), world, 1.0f, 1.0, rig.atlas, DynamicLightSet{}, false, {0, 64, 0}, 0,
                        nullptr);
    EXPECT_EQ(enc.draws.size(), 48u) << "a shell per part, then the part";
    EXPECT_EQ(enc.draws.front().pipeline, rig.renderer.shellPipeline.id);
    EXPECT_EQ(enc.draws.back().pipeline, rig.renderer.opaquePipeline.id);
    EXPECT_FLOAT_EQ(enc.floats["uLight"], 1.0f) << "open sky in daylight";
}

// A buffalo under an effect: its shell follows every part but leaves out the
// head tilt, so in a state that tilts the head only the head parts' shells sit
// apart from their parts, and in a state without tilt none does.
TEST(MobRendererPass, TheShellLeavesOutTheBuffaloHeadTilt)
{
    const struct {
        uint8_t state;
        bool headApart;
    } cases[] = {{0, false}, {1, true}, {3, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        MobRendererRig rig;
        rendertest::RecordingEncoder& enc = rig.device.encoder;
        World world;
        Entity buffalo;
        buffalo.type = EntityType::Buffalo;
        buffalo.netId = 5;
        buffalo.variant = c.state;
        buffalo.pos = {0.5f, 64.0f, 0.5f};
        buffalo.effectTint = 0xFF0000FFu;
        std::vector<Entity> list{buffalo};
        rig.renderer.render(list, glm::mat4(1.0f), world, 1.0f, 1.0, rig.atlas, DynamicLightSet{}, false,
                            {0, 64, 0}, 0, nullptr);
        size_t shells = 0;
        while (shells < enc.draws.size() && enc.draws[shells].pipeline == rig.renderer.shellPipeline.id)
            ++shells;
        ASSERT_GT(shells, 0u);
        ASSERT_GE(enc.draws.size(), 2 * shells);
        ASSERT_EQ(enc.drawModels.size(), enc.draws.size());
        // Near the camera and without mob pictures every part is drawn.
        std::vector<const Part*> drawn;
        for (const Part& p : partsFor(EntityType::Buffalo, c.state))
            drawn.push_back(&p);
        ASSERT_EQ(drawn.size(), shells);
        int apart = 0;
        for (size_t i = 0; i < shells; ++i) {
            const glm::vec3 shellAt(enc.drawModels[i][3]);
            const glm::vec3 partAt(enc.drawModels[shells + i][3]);
            const bool head = drawn[i]->center.z > 1.25f && drawn[i]->center.y > 1.1f;
            if (head && c.headApart) {
                EXPECT_GT(glm::length(shellAt - partAt), 1e-3f) << "head part " << i;
                ++apart;
            } else {
                EXPECT_LT(glm::length(shellAt - partAt), 1e-4f) << "part " << i;
            }
        }
        if (c.headApart) {
            EXPECT_GT(apart, 0);
        }
    }
}

} // namespace
} // namespace tevak2

namespace tevak2 {
namespace {

// A mob picture that cannot be read says so on the error stream, one line
// with its full path, whether the file is missing or broken, and the texture
// keeps what it held.
TEST(MobRendererInit, AnUnreadableMobPictureIsOneWarningLine)
{
    rendertest::RecordingDevice device;
    const std::string folder = testing::TempDir();
    const std::string broken = folder + "/tevak2-broken-mob.png";
    if (std::FILE* f = std::fopen(broken.c_str(), "wb")) {
        std::fputs("not a picture", f);
        std::fclose(f);
    }
    for (const std::string& path : {folder + "/tevak2-no-such-mob.png", broken}) {
        Texture texture;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(MobRenderer::loadMobTextureFile(device, texture, path, true)) << path;
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(err, "[warn]  failed to load mob texture " + path + "\n");
        EXPECT_EQ(texture.handle.id, 0u) << path;
    }
    std::remove(broken.c_str());
}

} // namespace
} // namespace tevak2
