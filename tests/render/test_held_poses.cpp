// Whole motions and lights: every item held through a whole swing in either hand and facing every way, the
// bare arm of both body models in every pose, decals on every kind of face, every mob kind under every light
// and standing or grazing over time, and plain funnels. Each scene is one row with a hash of every uniform
// and draw it issued, so a moved box, tone or angle shows as the rows of the things that moved.

#include "block/BlockRegistry.h"
#include "block/ItemIds.h"
#include "block/ItemRegistry.h"
#include "entity/Entity.h"
#include "entity/EntityKinds.h"
#include "entity/MobData.h"
#include "player/ViewBob.h"
#include "render/DecalRenderer.h"
#include "render/DynamicLights.h"
#include "render/MobRenderer.h"
#include "render/ParticleSystem.h"
#include "render/PlayerSkinRenderer.h"
#include "render/Texture.h"
#include "support/RecordedText.h"
#include "world/World.h"

#include <glm/gtc/matrix_transform.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace tevak2 {
namespace {

using testsupport::recordHash;

// Folds every uniform value and draw into one running hash; values are rounded so that the
// record holds across compilers.
class HashingEncoder final : public rhi::CommandEncoder {
public:
    void bindPipeline(rhi::PipelineHandle p) override { word("pipe", static_cast<int64_t>(p.id)); }
    void bindVertexBuffer(rhi::BufferHandle b) override { word("vbuf", static_cast<int64_t>(b.id)); }
    void bindIndexBuffer(rhi::BufferHandle b, rhi::IndexType) override { word("ibuf", static_cast<int64_t>(b.id)); }
    void bindTexture(uint32_t slot, rhi::TextureHandle t, rhi::SamplerHandle) override
    {
        word("tex", static_cast<int64_t>(slot * 1000 + t.id));
    }
    void setUniformInt(const char* n, int32_t v) override { word(n, v); }
    void setUniformFloat(const char* n, float v) override
    {
        if (std::strcmp(n, "uLight") == 0)
            lights.push_back(v);
        values(n, &v, 1);
    }
    void setUniformVec2(const char* n, const glm::vec2& v) override { values(n, &v.x, 2); }
    void setUniformVec3(const char* n, const glm::vec3& v) override { values(n, &v.x, 3); }
    void setUniformVec4(const char* n, const glm::vec4& v) override { values(n, &v.x, 4); }
    void setUniformMat4(const char* n, const glm::mat4& v) override { values(n, &v[0][0], 16); }
    void draw(uint32_t count, uint32_t first) override
    {
        ++draws;
        word("draw", static_cast<int64_t>(count) * 100000 + first);
    }
    void drawIndexed(uint32_t count, uint32_t first) override
    {
        ++draws;
        word("drawi", static_cast<int64_t>(count) * 100000 + first);
    }
    void drawIndexedBaseVertex(uint32_t count, uint32_t first, int32_t base) override
    {
        ++draws;
        word("drawb", static_cast<int64_t>(count) * 100000 + first + base * 7);
    }

    // Only what is drawn and how often: for models that move with the process clock.
    bool coarse = false;
    std::vector<float> lights; // every "uLight" set, in order
    uint64_t hash = testsupport::kRecordHashStart;
    int draws = 0;

    std::string take()
    {
        char buf[48];
        std::snprintf(buf, sizeof buf, "%d %016llx", draws, static_cast<unsigned long long>(hash));
        hash = testsupport::kRecordHashStart;
        draws = 0;
        return buf;
    }

private:
    void word(const char* n, int64_t v)
    {
        if (coarse && std::strncmp(n, "draw", 4) != 0 && std::strcmp(n, "pipe") != 0)
            return;
        hash = recordHash(n, std::strlen(n), hash);
        hash = testsupport::recordHashValue(hash, static_cast<uint64_t>(v));
    }
    void values(const char* n, const float* v, int count)
    {
        if (coarse)
            return;
        hash = recordHash(n, std::strlen(n), hash);
        for (int i = 0; i < count; ++i) {
            const double r = std::isfinite(v[i]) ? std::round(static_cast<double>(v[i]) * 1000.0) : 1e12;
            hash = testsupport::recordHashValue(hash, static_cast<uint64_t>(static_cast<int64_t>(r)));
        }
    }
};

class HashingDevice final : public rhi::Device {
public:
    rhi::BufferHandle createBuffer(rhi::BufferKind, rhi::BufferUsage, size_t, const void*) override { return {++ids}; }
    void updateBuffer(rhi::BufferHandle, const void*, size_t) override {}
    void updateBufferRange(rhi::BufferHandle, const void*, size_t, size_t) override {}
    void destroyBuffer(rhi::BufferHandle) override {}
    rhi::TextureHandle createTexture(const rhi::TextureDesc&) override { return {++ids}; }
    void updateTexture(rhi::TextureHandle, const void*, int32_t, int32_t, int32_t, int32_t, int32_t) override {}
    void destroyTexture(rhi::TextureHandle) override {}
    rhi::SamplerHandle createSampler(rhi::Filter, rhi::Wrap, bool) override { return {++ids}; }
    rhi::PipelineHandle createPipeline(const rhi::PipelineDesc&) override { return {++ids}; }
    void destroyPipeline(rhi::PipelineHandle) override {}
    rhi::RenderTargetHandle createRenderTarget(const rhi::RenderTargetDesc&) override { return {++ids}; }
    void resizeRenderTarget(rhi::RenderTargetHandle, int32_t, int32_t) override {}
    rhi::TextureHandle renderTargetColor(rhi::RenderTargetHandle) override { return {}; }
    bool beginFrame(int32_t, int32_t) override { return true; }
    rhi::CommandEncoder& beginPass(rhi::RenderTargetHandle, bool, bool, const glm::vec4&) override { return enc; }
    void endPass(rhi::CommandEncoder&) override {}
    rhi::CommandEncoder& currentEncoder() override { return enc; }
    void endFrame() override {}
    uint64_t frameIndex() const override { return 0; }
    uint64_t completedFrameIndex() const override { return 0; }
    void readbackBackbuffer(int32_t, int32_t, uint8_t*) override {}
    const char* backendName() const override { return "hashing"; }

    HashingEncoder enc;
    uint32_t ids = 0;
};

// A synthetic item atlas with holes, so that sprite items extrude.
std::vector<uint8_t> holedAtlas()
{
    std::vector<uint8_t> px(static_cast<size_t>(items::Count) * 16 * 16 * 4);
    for (int item = 0; item < items::Count; ++item)
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                uint8_t* p = &px[((static_cast<size_t>(item) * 16 + y) * 16 + x) * 4];
                p[0] = static_cast<uint8_t>(x * 16 + item);
                p[1] = static_cast<uint8_t>(y * 16);
                p[2] = static_cast<uint8_t>(item * 7);
                p[3] = x >= 2 + item % 3 && x <= 13 && y >= 1 && (x + y + item) % 5 != 0 ? 255 : 0;
            }
    return px;
}

HandPose poseAt(float swing, bool left, int direction)
{
    HandPose p;
    p.swing = swing;
    p.mirrored = left;
    p.heldDirection = direction;
    p.pitchDeg = left ? -9.0f : 14.0f;
    p.yawDeg = left ? 6.0f : -11.0f;
    p.rollDeg = 3.0f;
    p.offset = glm::vec3(0.03f, -0.02f, left ? 0.05f : -0.04f);
    p.weaponPulse = swing;
    p.orange = left;
    return p;
}

// A change detector: the sweep as it drew before, not checked against a rule.
TEST(HeldPoses, EveryItemThroughAWholeSwingInEitherHandFacingEveryWayRecord)
{
    BlockRegistry::init();
    ItemRegistry::init();
    HashingDevice device;
    MobRenderer renderer;
    ASSERT_TRUE(renderer.init(device));
    Texture blocks;
    blocks.create2D(device, 16, 16, nullptr, true);
    Texture itemTex;
    itemTex.create2D(device, 16, 16, nullptr, true);
    std::vector<uint8_t> pixels = holedAtlas();
    std::string text;
    const float swings[] = {-0.5f, 0.0f, 0.15f, 0.5f, 0.85f, 1.0f, 1.5f};
    for (int pass = 0; pass < 2; ++pass) {
        // Without the atlas every sprite and chair is drawn from its icon instead.
        renderer.setItemAtlas(pass == 0 ? &itemTex : nullptr, pass == 0 ? &pixels : nullptr, 16);
        std::vector<int> list;
        for (int item = 0; item <= items::Count; ++item)
            list.push_back(item);
        list.push_back(0xFFFF);
        for (const int item : list) {
            const bool model = item < items::Count &&
                               MobRenderer::itemGeometry(static_cast<uint16_t>(item)) == MobRenderer::ItemGeometry::Model;
            device.enc.coarse = model;
            device.enc.take();
            std::string row = (pass == 0 ? "atlas " : "icons ") + std::to_string(item) + ":";
            for (const bool left : {false, true}) {
                for (const float s : swings)
                    renderer.renderHeld(1.6f, static_cast<uint16_t>(item), poseAt(s, left, -1), blocks);
                row += " " + device.enc.take();
            }
            for (int direction = -1; direction <= 7; ++direction)
                renderer.renderHeld(1.6f, static_cast<uint16_t>(item), poseAt(0.4f, false, direction), blocks);
            row += " facing " + device.enc.take();
            text += row + "\n";
        }
    }
    device.enc.coarse = false;
    testsupport::expectMatchesRecord("held_poses_items", text);
}

// A change detector: the sweep as it drew before, not checked against a rule.
TEST(HeldPoses, TheBareArmOfBothModelsInEveryPoseAndHandRecord)
{
    HashingDevice device;
    PlayerSkinRenderer r;
    ASSERT_TRUE(r.init(device));
    std::string text;
    for (const PlayerSkin::Model model : {PlayerSkin::Model::Classic, PlayerSkin::Model::Slim}) {
        PlayerSkin skin = PlayerSkin::makeDefault();
        skin.model = model;
        r.setActiveSkin(skin);
        device.enc.take();
        for (const bool left : {false, true}) {
            for (const float s : {0.0f, 0.25f, 0.5f, 1.0f}) {
                const HandPose pose = poseAt(s, left, -1);
                r.renderFirstPersonArm(1.5f, pose);
                const std::string arm = device.enc.take();
                r.renderFirstPersonArmAt(1.25f, glm::mat4(1.0f), left);
                const std::string atRest = device.enc.take();
                glm::mat4 frame = handPoseMatrix(pose);
                frame[3][0] += 0.1f;
                r.renderFirstPersonArmAt(1.25f, frame, left);
                text += std::string(model == PlayerSkin::Model::Slim ? "slim" : "classic") +
                        (left ? " left " : " right ") + std::to_string(s) + ": arm " + arm + " at " + atRest +
                        " framed " + device.enc.take() + "\n";
            }
        }
    }
    r.renderFirstPersonArm(1.5f, HandPose{});
    text += "zero pose " + device.enc.take() + "\n";
    testsupport::expectMatchesRecord("held_poses_arms", text);
}

// A mark is one quad of six vertices at centre + s1 * t + s2 * b, corners (-1,-1), (+1,-1), (+1,+1), (-1,-1),
// (+1,+1), (-1,+1), strength twice the alpha; t = normalise(n x ref) * size with ref = +y unless |n.y| >= 0.9,
// then +x; b = normalise(n x t) * size. Marks of size <= 0.0001 or alpha <= 0.01 are dropped; a normal of
// length <= 0.0001 reads as +y. The axes below are worked by hand from those rules.
TEST(HeldPoses, DecalsOnEveryFaceAndAtTheirThresholds)
{
    struct Mark {
        const char* name;
        glm::vec3 normal;
        float size, alpha;
        bool drawn;
        glm::vec3 t, b;
    } const marks[] = {
        {"floor", {0, 1, 0}, 0.5f, 0.8f, true, {0, 0, -0.5f}, {-0.5f, 0, 0}},
        {"ceiling", {0, -1, 0}, 0.5f, 0.8f, true, {0, 0, 0.5f}, {-0.5f, 0, 0}},
        {"east wall", {1, 0, 0}, 0.3f, 0.5f, true, {0, 0, 0.3f}, {0, -0.3f, 0}},
        {"west wall", {-1, 0, 0}, 0.3f, 0.5f, true, {0, 0, -0.3f}, {0, -0.3f, 0}},
        {"south wall", {0, 0, 1}, 0.25f, 1.0f, true, {-0.25f, 0, 0}, {0, -0.25f, 0}},
        {"north wall", {0, 0, -1}, 0.25f, 1.0f, true, {0.25f, 0, 0}, {0, -0.25f, 0}},
        {"a long normal is normalised", {0, 4, 0}, 0.4f, 0.3f, true, {0, 0, -0.4f}, {-0.4f, 0, 0}},
        {"a 45 degree slope keeps +y as reference", {1, 1, 0}, 0.4f, 0.6f, true, {0, 0, 0.4f},
         {0.28284f, -0.28284f, 0}},
        // n.y = 0.95 / |(0.3, 0.95)| = 0.9536: past 0.9, so +x.
        {"a steep normal takes +x as reference", {0.3f, 0.95f, 0}, 0.4f, 0.6f, true, {0, 0, -0.4f},
         {-0.38143f, 0.12045f, 0}},
        {"no normal lies flat", {0, 0, 0}, 0.4f, 0.6f, true, {0, 0, -0.4f}, {-0.4f, 0, 0}},
        {"a normal of length 0.00005 lies flat", {0.00005f, 0, 0}, 0.4f, 0.6f, true, {0, 0, -0.4f}, {-0.4f, 0, 0}},
        {"a normal of length 0.0001 lies flat", {0.0001f, 0, 0}, 0.4f, 0.6f, true, {0, 0, -0.4f}, {-0.4f, 0, 0}},
        // A unit normal with n.y = 0.9 exactly: no longer below 0.9.
        {"n.y of 0.9 takes +x as reference", {0.43588999f, 0.9f, 0}, 0.4f, 0.6f, true, {0, 0, -0.4f},
         {-0.36f, 0.17436f, 0}},
        {"a normal of length 0.0002 is kept", {0.0002f, 0, 0}, 0.4f, 0.6f, true, {0, 0, 0.4f}, {0, -0.4f, 0}},
        {"the least size is dropped", {0, 1, 0}, 0.0001f, 0.6f, false, {}, {}},
        {"just above the least size", {0, 1, 0}, 0.00011f, 0.6f, true, {0, 0, -0.00011f}, {-0.00011f, 0, 0}},
        {"a negative size is dropped", {0, 1, 0}, -0.4f, 0.6f, false, {}, {}},
        {"the least alpha is dropped", {0, 1, 0}, 0.4f, 0.01f, false, {}, {}},
        {"just above the least alpha", {0, 1, 0}, 0.4f, 0.0101f, true, {0, 0, -0.4f}, {-0.4f, 0, 0}},
        {"a size not a number is dropped", {0, 1, 0}, std::nanf(""), 0.6f, false, {}, {}},
        {"an alpha not a number is dropped", {0, 1, 0}, 0.4f, std::nanf(""), false, {}, {}},
    };
    const glm::vec3 centre(2.0f, 65.0f, -3.0f);
    const float corners[6][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
    DecalRenderer decals;
    for (const Mark& m : marks) {
        SCOPED_TRACE(m.name);
        decals.begin();
        decals.add(centre, m.normal, m.size, m.alpha);
        const std::vector<float>& v = decals.batch.vertices;
        ASSERT_EQ(v.size(), m.drawn ? 36u : 0u);
        for (size_t i = 0; i < v.size() / 6; ++i) {
            const float* p = &v[i * 6];
            const glm::vec3 want = centre + corners[i][0] * m.t + corners[i][1] * m.b;
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(p[k], want[k], 1e-4f) << "vertex " << i << " axis " << k;
            EXPECT_EQ(p[3], corners[i][0]) << "vertex " << i;
            EXPECT_EQ(p[4], corners[i][1]) << "vertex " << i;
            EXPECT_FLOAT_EQ(p[5], 2.0f * m.alpha) << "vertex " << i;
        }
    }
    // Marks of one frame gather in one list until the next begin.
    decals.begin();
    decals.add(centre, {0, 1, 0}, 0.4f, 0.6f);
    decals.add(centre, {1, 0, 0}, 0.4f, 0.6f);
    EXPECT_EQ(decals.batch.vertices.size(), 72u);
    decals.begin();
    EXPECT_TRUE(decals.batch.vertices.empty());
}

Entity mobOf(EntityType type, glm::vec3 pos, uint32_t netId)
{
    Entity e;
    e.type = type;
    e.netId = netId;
    e.size = mobDef(type).size;
    e.yaw = 40.0f;
    e.pos = pos;
    e.health = 5.0f;
    return e;
}

// A change detector: the sweep as it drew before, not checked against a rule.
TEST(HeldPoses, EveryKindUnderEveryLightAndAtTheEdgeOfSightRecord)
{
    BlockRegistry::init();
    ItemRegistry::init();
    HashingDevice device;
    MobRenderer renderer;
    ASSERT_TRUE(renderer.init(device));
    Texture blocks;
    blocks.create2D(device, 16, 16, nullptr, true);
    World world;
    for (int x = -2; x <= 14; ++x)
        world.setBlock(x, 60, 0, BlockId::Stone);
    const glm::vec3 eye(0.5f, 66.0f, -6.0f);
    const glm::mat4 vp = glm::perspective(glm::radians(60.0f), 1.5f, 0.05f, 300.0f) *
                         glm::lookAt(eye, glm::vec3(0.5f, 64.0f, 0.5f), glm::vec3(0, 1, 0));
    DynamicLightSet lights;
    lights.begin(eye);
    struct Light {
        int sky, block;
        float daylight;
        bool fullbright;
    } const shades[] = {
        {15, 0, 1.0f, false}, {15, 0, 0.3f, false}, {0, 0, 1.0f, false}, {0, 15, 0.2f, false},
        {7, 9, 0.5f, false},  {12, 3, 0.1f, false}, {0, 0, 0.0f, true},
    };
    std::string text;
    for (int t = 0; t < static_cast<int>(EntityType::COUNT); ++t) {
        text += std::to_string(t) + ":";
        for (const Light& l : shades) {
            world.setSky(0, 64, 0, static_cast<uint8_t>(l.sky));
            world.setBlockLight(0, 64, 0, static_cast<uint8_t>(l.block));
            std::vector<Entity> list{mobOf(static_cast<EntityType>(t), {0.5f, 63.6f, 0.5f}, 11)};
            renderer.render(list, vp, world, l.daylight, 2.0, blocks, lights, l.fullbright, eye, 0, nullptr);
            text += " " + device.enc.take();
        }
        text += "\n";
    }
    // A mob exactly at the draw distance is drawn; a step past it, or dead, is not.
    for (const float reach : {9.5f, 10.0f, 10.5f}) {
        std::vector<Entity> list{mobOf(EntityType::Zombie, eye + glm::vec3(0.0f, 0.0f, reach), 12)};
        renderer.render(list, vp, world, 1.0f, 2.0, blocks, lights, false, eye, 10, nullptr);
        text += "zombie at " + std::to_string(reach) + " of 10: " + device.enc.take() + "\n";
        renderer.render(list, vp, world, 1.0f, 2.0, blocks, lights, false, eye, 0, nullptr);
        text += "  without a limit: " + device.enc.take() + "\n";
        list[0].alive = false;
        renderer.render(list, vp, world, 1.0f, 2.0, blocks, lights, false, eye, 0, nullptr);
        text += "  dead: " + device.enc.take() + "\n";
    }
    std::vector<MobRenderer::GlowBox> glows(2);
    glows[0].color = {1.0f, 0.5f, 0.2f, 0.8f};
    glows[1].model = glm::translate(glm::mat4(1.0f), glm::vec3(1, 64, 2));
    glows[1].color = {0.2f, 0.9f, 1.0f, 0.4f};
    const std::vector<MobRenderer::GlowBox> none;
    const std::vector<MobRenderer::GlowBox>* const sets[] = {&none, &glows};
    for (const std::vector<MobRenderer::GlowBox>* g : sets) {
        renderer.render({}, vp, world, 1.0f, 2.0, blocks, lights, false, eye, 0, g);
        text += "glow boxes " + std::to_string(g->size()) + ": " + device.enc.take() + "\n";
    }
    // The see-through kinds pulse with the clock.
    for (int t = 0; t < static_cast<int>(EntityType::COUNT); ++t) {
        if ((mobDef(static_cast<EntityType>(t)).drawing.flags & MobLookFlag::Prop) == 0)
            continue;
        text += "prop " + std::to_string(t) + ":";
        for (const double clock : {0.0, 0.4, 1.3, 2.9}) {
            std::vector<Entity> list{mobOf(static_cast<EntityType>(t), {0.5f, 63.6f, 0.5f}, 13 + t)};
            renderer.render(list, vp, world, 1.0f, clock, blocks, lights, false, eye, 0, nullptr);
            text += " " + device.enc.take();
        }
        text += "\n";
    }
    testsupport::expectMatchesRecord("held_poses_mob_light", text);
}


// The plain funnel a caller asks for by place, strength and category is an active cone of that category.
// A mob is lit by its cell: L = 1 when full bright, else 0.2 + 0.8 * max(sky * daylight, block) / 15, never
// below its kind's floor; it is drawn while alive and within the draw distance (0 draws at any distance).
TEST(HeldPoses, AMobIsLitByItsCellAndDrawnUpToTheDrawDistance)
{
    BlockRegistry::init();
    ItemRegistry::init();
    HashingDevice device;
    MobRenderer renderer;
    ASSERT_TRUE(renderer.init(device));
    Texture blocks;
    blocks.create2D(device, 16, 16, nullptr, true);
    World world;
    world.setBlock(0, 60, 0, BlockId::Stone); // loads the chunk the light is set in
    const glm::vec3 eye(0.5f, 66.0f, -6.0f);
    const glm::mat4 vp = glm::perspective(glm::radians(60.0f), 1.5f, 0.05f, 300.0f) *
                         glm::lookAt(eye, glm::vec3(0.5f, 64.0f, 0.5f), glm::vec3(0, 1, 0));
    DynamicLightSet lights;
    lights.begin(eye);
    struct Shade {
        const char* name;
        EntityType type;
        int sky, block;
        float daylight;
        bool fullbright;
        float light; // worked by hand
    } const shades[] = {
        {"full sky at noon", EntityType::Zombie, 15, 0, 1.0f, false, 1.0f},
        {"full sky at dusk: 15 * 0.3 = 4.5", EntityType::Zombie, 15, 0, 0.3f, false, 0.44f},
        {"dark", EntityType::Zombie, 0, 0, 1.0f, false, 0.2f},
        {"a torch at night", EntityType::Zombie, 0, 15, 0.2f, false, 1.0f},
        {"block light above the dimmed sky", EntityType::Zombie, 7, 9, 0.5f, false, 0.68f},
        {"block light 3 above sky 1.2", EntityType::Zombie, 12, 3, 0.1f, false, 0.36f},
        {"full bright in the dark", EntityType::Zombie, 0, 0, 0.0f, true, 1.0f},
        {"an ember moth never below 0.88", EntityType::EmberMoth, 0, 0, 1.0f, false, 0.88f},
        {"a feep never below 0.58", EntityType::Feep, 0, 0, 1.0f, false, 0.58f},
        {"a feep in full sky", EntityType::Feep, 15, 0, 1.0f, false, 1.0f},
    };
    for (const Shade& l : shades) {
        SCOPED_TRACE(l.name);
        // The cell of (0.5, 63.6 + 0.5, 0.5).
        world.setSky(0, 64, 0, static_cast<uint8_t>(l.sky));
        world.setBlockLight(0, 64, 0, static_cast<uint8_t>(l.block));
        device.enc.lights.clear();
        std::vector<Entity> list{mobOf(l.type, {0.5f, 63.6f, 0.5f}, 11)};
        renderer.render(list, vp, world, l.daylight, 2.0, blocks, lights, l.fullbright, eye, 0, nullptr);
        ASSERT_FALSE(device.enc.lights.empty());
        EXPECT_NEAR(device.enc.lights[0], l.light, 1e-5f);
    }
    struct Sight {
        const char* name;
        float reach;
        int limit;
        bool alive, drawn;
    } const sights[] = {
        {"inside the draw distance", 9.5f, 10, true, true},
        {"exactly at the draw distance", 10.0f, 10, true, true},
        {"past the draw distance", 10.5f, 10, true, false},
        {"no limit", 10.5f, 0, true, true},
        {"dead inside the draw distance", 9.5f, 10, false, false},
        {"dead with no limit", 9.5f, 0, false, false},
    };
    for (const Sight& c : sights) {
        SCOPED_TRACE(c.name);
        std::vector<Entity> list{mobOf(EntityType::Zombie, eye + glm::vec3(0.0f, 0.0f, c.reach), 12)};
        list[0].alive = c.alive;
        device.enc.take();
        renderer.render(list, vp, world, 1.0f, 2.0, blocks, lights, false, eye, c.limit, nullptr);
        EXPECT_EQ(device.enc.draws > 0, c.drawn);
    }
}

// A change detector: the sweep as it drew before, not checked against a rule.
TEST(HeldPoses, PlainFunnelsOfEveryCategoryAndStrengthRecord)
{
    std::string text;
    for (int category = 0; category <= 7; ++category) {
        for (const float intensity : {0.005f, 0.01f, 0.02f, 0.7f}) {
            ParticleSystem ps;
            ps.spawnTornadoFunnel(glm::vec3(3.0f, 64.0f, -2.0f), 1.5, intensity, static_cast<uint8_t>(category));
            char buf[64];
            std::snprintf(buf, sizeof buf, "cat %d strength %.3f:", category, static_cast<double>(intensity));
            text += buf;
            for (const ParticleSystem::FunnelVisual& v : ps.funnels) {
                char row[320];
                std::snprintf(row, sizeof row,
                              " phase %d cat %d kind %d stage %d seed %u rot %.3f pos %.3f,%.3f,%.3f r %.3f/%.3f h %.3f"
                              " i %.3f t %.3f hold %.3f",
                              v.phase, v.category, v.kind, v.stage, v.visualSeed, static_cast<double>(v.rotation),
                              static_cast<double>(v.pos.x), static_cast<double>(v.pos.y), static_cast<double>(v.pos.z),
                              static_cast<double>(v.radius), static_cast<double>(v.targetRadius),
                              static_cast<double>(v.height), static_cast<double>(v.intensity), v.lastTime,
                              static_cast<double>(v.holdTime));
                text += row;
            }
            text += "\n";
        }
    }
    testsupport::expectMatchesRecord("held_poses_plain_funnels", text);
}

// Every kind standing still, grazing and not, over four seconds: its pose frame by frame, for two ids.
// A change detector: the sweep as it drew before, not checked against a rule.
TEST(HeldPoses, EveryKindStandingAndGrazingOverTimeRecord)
{
    std::string text;
    for (int t = 0; t < static_cast<int>(EntityType::COUNT); ++t) {
        for (const uint8_t graze : {uint8_t{0}, uint8_t{1}}) {
            for (const uint32_t id : {7u, 1500u}) {
                Entity e = mobOf(static_cast<EntityType>(t), {0.5f, 64.0f, 0.5f}, id);
                e.grazePose = graze;
                MobRenderer::MobAnim state;
                uint64_t h = testsupport::kRecordHashStart;
                for (int frame = 0; frame <= 80; ++frame) {
                    const MobRenderer::MobPose p = MobRenderer::animateMob(state, e, 10.0 + 0.05 * frame, 0.4f, false);
                    for (const float f : {p.yaw, p.swing, p.bob, p.hop, p.sway, p.headYaw, p.headPitch})
                        h = testsupport::recordHashValue(
                            h, static_cast<uint64_t>(static_cast<int64_t>(std::round(static_cast<double>(f) * 1e4))));
                }
                char buf[48];
                std::snprintf(buf, sizeof buf, " %016llx", static_cast<unsigned long long>(h));
                if (graze == 0 && id == 7u)
                    text += std::to_string(t) + ":";
                text += buf;
            }
        }
        text += "\n";
    }
    testsupport::expectMatchesRecord("held_poses_still_mobs", text);
}


// With every mob skin loaded, each textured part binds the skin its own texture number names (or its kind's),
// and an old mob is drawn untextured.
// A change detector: the sweep as it drew before, not checked against a rule.
TEST(HeldPoses, EveryKindWithEverySkinLoadedRecord)
{
    BlockRegistry::init();
    ItemRegistry::init();
    HashingDevice device;
    MobRenderer renderer;
    ASSERT_TRUE(renderer.init(device));
    const uint8_t px[16] = {};
    for (size_t i = 0; i < renderer.mobTextures.size(); ++i) {
        renderer.mobTextures[i].create2D(device, 2, 2, px, true);
        renderer.mobTextureLoaded[i] = true;
    }
    Texture blocks;
    blocks.create2D(device, 16, 16, nullptr, true);
    World world;
    const glm::vec3 eye(0.5f, 66.0f, -6.0f);
    const glm::mat4 vp = glm::perspective(glm::radians(60.0f), 1.5f, 0.05f, 300.0f) *
                         glm::lookAt(eye, glm::vec3(0.5f, 64.0f, 0.5f), glm::vec3(0, 1, 0));
    DynamicLightSet lights;
    lights.begin(eye);
    std::string text;
    for (int t = 0; t < static_cast<int>(EntityType::COUNT); ++t) {
        text += std::to_string(t) + ":";
        for (const bool old : {false, true}) {
            std::vector<Entity> list{mobOf(static_cast<EntityType>(t), {0.5f, 64.0f, 0.5f}, 21)};
            list[0].grandparent = old;
            renderer.render(list, vp, world, 1.0f, 2.0, blocks, lights, true, eye, 0, nullptr);
            text += " " + device.enc.take();
        }
        text += "\n";
    }
    for (size_t i = 0; i < renderer.mobTextures.size(); ++i)
        renderer.mobTextureLoaded[i] = false;
    testsupport::expectMatchesRecord("held_poses_skinned_mobs", text);
}


// One animation state carried across a change of kind, teleports, long, repeated and backward steps: a
// reset starts the walk cycle afresh at (netId mod 628) * 0.01 with the entity's own yaw and velocity;
// otherwise the speed eases toward the distance walked over the time since, at 1 - e^(-14 dt).
TEST(HeldPoses, AnimationStateAcrossKindChangesTeleportsAndGaps)
{
    struct Step {
        const char* name;
        EntityType type;
        float x, y;
        double now;
        bool resets;
        float speed; // worked by hand from the easing above
    } const steps[] = {
        {"a fresh state starts", EntityType::Zombie, 0.5f, 64.0f, 10.0, true, 0.0f},
        // 0.2 blocks in 0.05 s: 0 + 4 * (1 - e^-0.7).
        {"a walk carries on", EntityType::Zombie, 0.7f, 64.0f, 10.05, false, 2.0138f},
        {"a change of kind", EntityType::Pig, 0.9f, 64.0f, 10.1, true, 0.0f},
        {"pig walks", EntityType::Pig, 1.1f, 64.0f, 10.15, false, 2.0138f},
        {"the same moment again", EntityType::Pig, 1.1f, 64.0f, 10.15, false, 2.0138f},
        // Exactly 4 blocks is still a step: 2.0138 + (80 - 2.0138) * (1 - e^-0.7).
        {"a jump of 4 blocks", EntityType::Pig, 5.1f, 64.0f, 10.2, false, 41.2733f},
        {"a jump of 4.01 blocks", EntityType::Pig, 9.11f, 64.0f, 10.25, true, 0.0f},
        // Height does not count: no horizontal movement, 0.05 s.
        {"a lift of 9 blocks", EntityType::Pig, 9.11f, 73.0f, 10.3, false, 0.0f},
        // 0.3 s is the longest step kept: 0.3 blocks, 1 * (1 - e^-4.2).
        {"a gap of 0.3 s", EntityType::Pig, 9.41f, 73.0f, 10.6, false, 0.9850f},
        {"a gap of 0.31 s", EntityType::Pig, 9.61f, 73.0f, 10.91, true, 0.0f},
        {"a step back in time", EntityType::Pig, 9.81f, 73.0f, 10.9, true, 0.0f},
        {"the retired cube kind", EntityType::LegacyOhioMob, 9.81f, 73.0f, 11.0, true, 0.0f},
        // 25 reads as the cube it was folded into: no change of kind.
        {"the cube it reads as", EntityType::ToskoCube, 9.81f, 73.0f, 11.05, false, 0.0f},
    };
    MobRenderer::MobAnim state;
    MobRenderer::MobPose last{};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        Entity e = mobOf(s.type, {s.x, s.y, 0.5f}, 33);
        e.yaw = 40.0f + 10.0f * s.x;
        const MobRenderer::MobAnim before = state;
        const MobRenderer::MobPose p = MobRenderer::animateMob(state, e, s.now, 0.4f, false);
        EXPECT_TRUE(state.valid);
        EXPECT_EQ(state.type, static_cast<uint8_t>(canonicalEntityType(s.type)));
        EXPECT_NEAR(state.speed, s.speed, 2e-3f);
        EXPECT_EQ(state.lastTime, s.now);
        EXPECT_EQ(state.lastPos, e.pos);
        if (s.resets) {
            EXPECT_FLOAT_EQ(state.phase, 0.33f);
            EXPECT_EQ(state.yaw, e.yaw);
            EXPECT_EQ(state.gait, 0.0f);
            EXPECT_EQ(state.stillTime, 0.0f);
        } else if (s.now == before.lastTime) {
            EXPECT_EQ(state.phase, before.phase);
            EXPECT_EQ(state.yaw, before.yaw);
            EXPECT_EQ(state.speed, before.speed);
            EXPECT_EQ(p.swing, last.swing);
            EXPECT_EQ(p.bob, last.bob);
            EXPECT_EQ(p.headYaw, last.headYaw);
        } else {
            EXPECT_EQ(state.stillTime, state.speed < 0.45f ? before.stillTime + static_cast<float>(s.now - before.lastTime)
                                                           : 0.0f);
        }
        EXPECT_EQ(p.yaw, state.yaw);
        last = p;
    }
}

} // namespace
} // namespace tevak2
