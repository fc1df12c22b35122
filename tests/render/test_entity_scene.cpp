// A fixed scene through the real OpenGL device: one of each built mob kind in
// a row in daylight, a player with a skin mid-walk, dropped items, an arrow in
// flight and the first-person arm holding a pickaxe. Each is found drawn in its
// region of the picture, which is kept as entity_scene.png beside the tests.

#include "support/GlTestSupport.h"
#include "block/BlockRegistry.h"
#include "block/ItemIds.h"
#include "block/ItemRegistry.h"
#include "entity/Entity.h"
#include "entity/MobData.h"
#include "render/AtlasBuilder.h"
#include "render/DynamicLights.h"
#include "render/MobRenderer.h"
#include "render/PlayerSkinRenderer.h"
#include "util/Paths.h"
#include "world/World.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <cstdlib>
#include <cmath>
#include <string>
#include <vector>

namespace tevak2 {
namespace {

constexpr int kSceneW = 960;
constexpr int kSceneH = 540;
const glm::vec4 kSceneSky{0.55f, 0.75f, 0.95f, 1.0f};

using EntitySceneSuite = test::GlSuite<kSceneW, kSceneH>;

const EntityType kSceneMobs[] = {
    EntityType::Cow,       EntityType::Pig,      EntityType::Sheep,     EntityType::VoidCow,  EntityType::Chicken,
    EntityType::Villager,  EntityType::Kith09,   EntityType::TallAlien, EntityType::Secondman, EntityType::Fenwick,
    EntityType::Tevak,     EntityType::VESPIR,   EntityType::Zombie,    EntityType::IceZombie, EntityType::Skeleton,
    EntityType::Blastling, EntityType::Spider,   EntityType::Slime,     EntityType::Wailer,   EntityType::Emberkin,
    EntityType::Kith42,
};

struct SceneProbe {
    const char* what;
    glm::vec3 point;
};

// Pixels of a square of the picture that differ from the clear colour.
int drawnPixelsAround(const std::vector<uint8_t>& rgb, int cx, int cy, int half)
{
    int n = 0;
    for (int y = cy - half; y <= cy + half; ++y)
        for (int x = cx - half; x <= cx + half; ++x) {
            if (x < 0 || y < 0 || x >= kSceneW || y >= kSceneH)
                continue;
            const uint8_t* px = &rgb[(static_cast<size_t>(y) * kSceneW + x) * 3];
            const int d = std::abs(px[0] - 140) + std::abs(px[1] - 191) + std::abs(px[2] - 242);
            n += d > 30 ? 1 : 0;
        }
    return n;
}

// The same around the picture point of a world point.
int drawnPixels(const std::vector<uint8_t>& rgb, const glm::mat4& vp, const glm::vec3& p, int half)
{
    const glm::vec4 c = vp * glm::vec4(p, 1.0f);
    return drawnPixelsAround(rgb, static_cast<int>((c.x / c.w * 0.5f + 0.5f) * kSceneW),
                             static_cast<int>((0.5f - c.y / c.w * 0.5f) * kSceneH), half);
}

TEST_F(EntitySceneSuite, EveryKindIsDrawnInItsPlace)
{
    BlockRegistry::init();
    ItemRegistry::init();
    MobRenderer mobs;
    PlayerSkinRenderer skins;
    ASSERT_TRUE(mobs.init(*device));
    ASSERT_TRUE(skins.init(*device));
    Texture blocks = AtlasBuilder::build(*device);
    std::vector<uint8_t> itemPixels;
    int tileSize = 16;
    Texture items = AtlasBuilder::buildItems(*device, &itemPixels, &tileSize);
    mobs.setItemAtlas(&items, &itemPixels, tileSize);
    World world;
    DynamicLightSet lights;

    std::vector<Entity> entities;
    std::vector<SceneProbe> probes;
    const int count = static_cast<int>(std::size(kSceneMobs));
    for (int i = 0; i < count; ++i) {
        Entity e;
        e.type = kSceneMobs[i];
        e.netId = static_cast<uint32_t>(100 + i);
        e.size = mobDef(e.type).size;
        e.pos = {(static_cast<float>(i) - (count - 1) / 2.0f) * 1.7f, 64.0f, 4.0f};
        e.yaw = -90.0f; // facing the camera
        entities.push_back(e);
        probes.push_back({"mob", e.pos + glm::vec3(0, 0.6f, 0)});
    }
    const uint16_t drops[3] = {items::Stick, static_cast<uint16_t>(BlockId::Dirt), items::IronPickaxe};
    for (int i = 0; i < 3; ++i) {
        Entity d;
        d.type = EntityType::DroppedItem;
        d.netId = static_cast<uint32_t>(300 + i);
        d.itemId = drops[i];
        d.size = glm::vec3(0.25f);
        d.pos = {-6.0f + 1.2f * static_cast<float>(i), 64.0f, -2.0f};
        entities.push_back(d);
        probes.push_back({"dropped item", d.pos + glm::vec3(0, 0.3f, 0)});
    }
    Entity arrow;
    arrow.type = EntityType::Arrow;
    arrow.netId = 400;
    arrow.pos = {5.0f, 66.5f, -2.0f};
    arrow.yaw = 20.0f;
    entities.push_back(arrow);
    probes.push_back({"arrow", arrow.pos});

    const glm::vec3 eye(0.0f, 66.2f, -14.0f);
    const float aspect = static_cast<float>(kSceneW) / kSceneH;
    const glm::mat4 vp = glm::perspective(glm::radians(70.0f), aspect, 0.05f, 200.0f) *
                         glm::lookAt(eye, glm::vec3(0.0f, 65.0f, 0.0f), glm::vec3(0, 1, 0));
    const glm::vec3 walker(2.0f, 64.0f, -3.0f);
    probes.push_back({"player", walker + glm::vec3(0, 1.1f, 0)});

    std::vector<uint8_t> rgb(static_cast<size_t>(kSceneW) * kSceneH * 3);
    device->beginFrame(kSceneW, kSceneH);
    rhi::CommandEncoder& pass = device->beginPass({}, true, true, kSceneSky);
    mobs.render(entities, vp, world, 1.0f, 12.0, blocks, lights, false, eye, 0, nullptr);
    PlayerSkinGait gait;
    gait.speed = 4.5f;
    float phase = 1.2f;
    skins.renderWorld(walker, -90.0f, gait, phase, 0.0f, vp, 1.0f, lights, nullptr, PlayerSkin::Model::Classic,
                      glm::vec3(1.0f), nullptr, false);
    device->endPass(pass);
    rhi::CommandEncoder& view = device->beginPass({}, false, true, kSceneSky);
    HandPose hand;
    skins.renderFirstPersonArm(aspect, hand);
    mobs.renderHeld(aspect, items::IronPickaxe, hand, blocks);
    device->readbackBackbuffer(kSceneW, kSceneH, rgb.data());
    device->endPass(view);
    device->endFrame();

    const std::string png = paths::exeDir() + "/entity_scene.png";
    stbi_write_png(png.c_str(), kSceneW, kSceneH, 3, rgb.data(), kSceneW * 3);
    for (size_t i = 0; i < probes.size(); ++i)
        EXPECT_GT(drawnPixels(rgb, vp, probes[i].point, 3), 8)
            << probes[i].what << " " << i << " is missing from " << png;
    // The arm comes in from the lower right corner; the pickaxe's handle and head stand above the hand.
    EXPECT_GT(drawnPixelsAround(rgb, 800, 510, 12), 500) << "the first-person arm";
    EXPECT_GT(drawnPixelsAround(rgb, 760, 400, 6), 100) << "the pickaxe's handle";
    EXPECT_GT(drawnPixelsAround(rgb, 780, 330, 6), 100) << "the pickaxe's head";
    EXPECT_LT(drawnPixelsAround(rgb, 100, 450, 40), 10) << "the sky stays clear where nothing stands";
}

// The arm and the held item draw through pipelines without the material,
// patterns and lights they do not use; each picture must be the one the full
// pipelines draw, in either hand. (The guns keep the full pipeline and move
// with the wall clock, so two of their pictures never match.)
TEST_F(EntitySceneSuite, FirstPersonViewMatchesTheFullPipelines)
{
    BlockRegistry::init();
    ItemRegistry::init();
    MobRenderer mobs;
    PlayerSkinRenderer skins;
    ASSERT_TRUE(mobs.init(*device));
    ASSERT_TRUE(skins.init(*device));
    for (const rhi::PipelineHandle& p : mobs.heldPipelines)
        ASSERT_NE(p.id, 0u);
    for (const rhi::PipelineHandle& p : skins.armPipelines)
        ASSERT_NE(p.id, 0u);
    Texture blocks = AtlasBuilder::build(*device);
    std::vector<uint8_t> itemPixels;
    int tileSize = 16;
    Texture items = AtlasBuilder::buildItems(*device, &itemPixels, &tileSize);
    mobs.setItemAtlas(&items, &itemPixels, tileSize);
    const float aspect = static_cast<float>(kSceneW) / kSceneH;

    auto draw = [&](uint16_t item, bool left, float swing) {
        std::vector<uint8_t> rgb(static_cast<size_t>(kSceneW) * kSceneH * 3);
        device->beginFrame(kSceneW, kSceneH);
        rhi::CommandEncoder& pass = device->beginPass({}, true, true, kSceneSky);
        HandPose hand;
        hand.mirrored = left;
        hand.swing = swing;
        skins.renderFirstPersonArm(aspect, hand);
        mobs.renderHeld(aspect, item, hand, blocks);
        device->readbackBackbuffer(kSceneW, kSceneH, rgb.data());
        device->endPass(pass);
        device->endFrame();
        return rgb;
    };
    auto drawFull = [&](uint16_t item, bool left, float swing) {
        // Without the lean handles both renderers fall back to their full pipelines.
        const rhi::PipelineHandle held[2] = {mobs.heldPipelines[0], mobs.heldPipelines[1]};
        const rhi::PipelineHandle arm[2] = {skins.armPipelines[0], skins.armPipelines[1]};
        for (int i = 0; i < 2; ++i)
            mobs.heldPipelines[i] = skins.armPipelines[i] = {};
        std::vector<uint8_t> rgb = draw(item, left, swing);
        for (int i = 0; i < 2; ++i) {
            mobs.heldPipelines[i] = held[i];
            skins.armPipelines[i] = arm[i];
        }
        return rgb;
    };
    auto differing = [](const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
        int n = 0;
        for (size_t i = 0; i < a.size(); ++i)
            n += a[i] != b[i] ? 1 : 0;
        return n;
    };
    auto drawn = [](const std::vector<uint8_t>& rgb) {
        int n = 0;
        for (size_t i = 0; i + 2 < rgb.size(); i += 3)
            n += std::abs(rgb[i] - 140) + std::abs(rgb[i + 1] - 191) + std::abs(rgb[i + 2] - 242) > 30 ? 1 : 0;
        return n;
    };
    struct Case {
        const char* what;
        uint16_t item;
    };
    const Case cases[] = {
        {"empty hand", 0xFFFF},
        {"grass block", static_cast<uint16_t>(BlockId::Grass)},
        {"torch", static_cast<uint16_t>(BlockId::Torch)},
        {"stick", items::Stick},
        {"pickaxe", items::IronPickaxe},
        {"soft-body shape", items::SoftbodyTetrominoFirst},
    };
    for (const Case& c : cases)
        for (const bool left : {false, true}) {
            const std::vector<uint8_t> got = draw(c.item, left, 0.3f);
            EXPECT_GT(drawn(got), 2000) << c.what << (left ? " left" : " right") << " draws the arm at least";
            EXPECT_EQ(differing(got, drawFull(c.item, left, 0.3f)), 0) << c.what << (left ? " left" : " right");
        }
    // The lean pipeline does leave the pattern out: the soft-body shape drawn
    // through it would not be the full picture.
    const std::vector<uint8_t> full = draw(items::SoftbodyTetrominoFirst, false, 0.3f);
    const rhi::PipelineHandle opaque = mobs.opaquePipeline;
    mobs.opaquePipeline = mobs.heldPipelines[0];
    EXPECT_GT(differing(draw(items::SoftbodyTetrominoFirst, false, 0.3f), full), 100);
    mobs.opaquePipeline = opaque;
}

} // namespace
} // namespace tevak2
