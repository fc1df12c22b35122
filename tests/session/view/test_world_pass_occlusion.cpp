// Culling by the last frame's terrain depth, through the real world pass and
// OpenGL device: a stone wall in front of the eye hides the land behind it.
// The frame drawn with the culling equals the one drawn without; the culling
// applies only to the eye, the meshes and the view the depth was taken of.

#include "support/GlTestSupport.h"
#include "support/LitChunks.h"
#include "block/BlockRegistry.h"
#include "dimension/Dimension.h"
#include "entity/EntityManager.h"
#include "entity/Player.h"
#include "inventory/Inventory.h"
#include "player/PlayerController.h"
#include "render/AtlasBuilder.h"
#include "render/OcclusionDepth.h"
#include "render/Texture.h"
#include "server/Args.h"
#include "session/view/ChunkUniforms.h"
#include "session/view/WorldPass.h"
#include "settings/Settings.h"
#include "world/ChunkMesher.h"
#include "world/ChunkSnapshot.h"
#include "world/World.h"
#include "world/gen/WorldGen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace tevak2;

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;
constexpr int kEyeChunkX = -59;
constexpr int kEyeChunkZ = -104;
constexpr int kStreamed = 6;

class WorldPassOcclusion : public test::GlSuite<kWidth, kHeight> {};

} // namespace

TEST_F(WorldPassOcclusion, AWallHidesTheLandBehindItWithTheSamePicture)
{
    BlockRegistry::init();
    Settings::setLowMemoryActive(true);
    Dimension dim(DimId::Overworld, 1337, "", false, GenMode::Overworld, SuperflatConfig{});
    WorldGen& gen = dim.generator();
    World& world = dim.world;
    const std::vector<ChunkPos> positions = testsupport::buildLitChunks(
        world, gen, {kEyeChunkX - kStreamed, kEyeChunkZ - kStreamed}, {kEyeChunkX + kStreamed, kEyeChunkZ + kStreamed});

    // The eye looks along +x; a wall 8 blocks ahead rises 3 blocks over eye height.
    const int ex = kEyeChunkX * 16 + 8;
    const int ez = kEyeChunkZ * 16 + 8;
    const int ground = gen.surfaceHeight(ex, ez) + 1;
    Player player;
    player.pos = glm::vec3(static_cast<float>(ex) + 0.5f, static_cast<float>(ground) + 3.0f, static_cast<float>(ez) + 0.5f);
    player.camera.yaw = 0.0f;
    player.camera.pitch = 0.0f;
    player.camera.fovDeg = 70.0f;
    player.camera.pos = player.eyePos();
    const int wallTop = static_cast<int>(std::floor(player.eyePos().y)) + 3;
    for (int z = ez - 40; z <= ez + 40; ++z)
        for (int y = ground - 12; y <= wallTop; ++y)
            world.setBlock(ex + 8, y, z, BlockId::Stone);

    ChunkArena arena(device);
    ChunkRenderMap renders;
    for (const ChunkPos& p : positions)
        applyMeshResult(arena, gen, renders, p, ChunkMesher::mesh(*makeSnapshot(world, p)));

    Texture atlas = AtlasBuilder::build(*device);
    const rhi::PipelineHandle opaque = device->createPipeline(chunkPipelineDesc(false));
    const rhi::PipelineHandle translucent = device->createPipeline(chunkPipelineDesc(true));
    OcclusionCapture capture;
    ASSERT_TRUE(capture.init(*device));
    const rhi::RenderTargetHandle target = device->createRenderTarget({kWidth, kHeight, rhi::TextureFormat::RGB8, true});

    Args args;
    args.rd = kStreamed;
    Settings settings;
    settings.occlusionCulling = true;
    PlayerController controller(player);
    Inventory inventory;
    PortalViewOverride override;
    WorldPassContext ctx;
    ctx.override = &override;
    ctx.currentDimension = [&dim] { return &dim; };
    ctx.device = device;
    ctx.window = window;
    ctx.player = &player;
    ctx.controller = &controller;
    ctx.inventory = &inventory;
    ctx.settings = &settings;
    ctx.args = &args;
    ctx.gameClock = 12.0;
    ctx.frameDt = 1.0f / 60.0f;
    ctx.arena = &arena;
    ctx.chunkOpaque = opaque;
    ctx.chunkTranslucent = translucent;
    ctx.blockAtlas = &atlas;
    Frustum frustum;
    VisibilityGraph graph;
    ctx.frustum = &frustum;
    ctx.visibility = &graph;
    ctx.renderMapOf = [&renders](const Dimension&) { return &renders; };
    ctx.entitiesOf = [](const Dimension& d) { return d.entities.get(); };
    ctx.occlusionDepth = &capture;
    ctx.camera.inGame = true;
    WorldPass pass(ctx);

    SkyParams sky;
    sky.time = 0.4f;
    struct Frame {
        std::vector<float> px = std::vector<float>(static_cast<size_t>(kWidth) * kHeight * 4);
        uint64_t triangles = 0;
        uint64_t hidden = 0;
        bool culledByDepth = false;
    };
    auto draw = [&]() {
        Frame out;
        device->beginFrame(kWidth, kHeight);
        pass(sky, target);
        out.triangles = pass.stats.triangles;
        out.hidden = pass.stats.occlusionCulled;
        out.culledByDepth = pass.useDepthGrid;
        device->endFrame();
        EXPECT_TRUE(device->readbackTarget(target, kWidth, kHeight, out.px.data()));
        return out;
    };
    auto maxDifference = [](const Frame& a, const Frame& b) {
        float most = 0.0f;
        for (size_t i = 0; i < a.px.size(); ++i)
            most = std::max(most, std::abs(a.px[i] - b.px[i]));
        return most * 255.0f;
    };

    const Frame first = draw();
    EXPECT_FALSE(first.culledByDepth) << "nothing taken yet";
    const Frame culled = draw();
    ASSERT_TRUE(culled.culledByDepth);
    EXPECT_GT(culled.hidden, first.hidden);
    EXPECT_LT(culled.triangles * 10, first.triangles * 7) << "the wall hides most of the land";
    EXPECT_LE(maxDifference(first, culled), 1.0f);

    // Turning keeps what hides what; the frame still matches an unculled one.
    player.camera.yaw = 12.0f;
    const Frame turned = draw();
    EXPECT_TRUE(turned.culledByDepth);
    settings.occlusionCulling = false;
    const Frame plainTurned = draw();
    EXPECT_FALSE(plainTurned.culledByDepth);
    EXPECT_LT(turned.triangles, plainTurned.triangles);
    EXPECT_LE(maxDifference(turned, plainTurned), 1.0f);
    settings.occlusionCulling = true;
    EXPECT_TRUE(draw().culledByDepth) << "the depth taken before still holds for this eye";

    // Between fresh shots the last one serves: turning on for several frames
    // keeps culling, and the picture stays that of an unculled frame.
    Frame later;
    for (int i = 0; i < 4; ++i) {
        player.camera.yaw += 1.0f;
        later = draw();
        EXPECT_TRUE(later.culledByDepth) << i;
    }
    settings.occlusionCulling = false;
    EXPECT_LE(maxDifference(later, draw()), 1.0f);
    settings.occlusionCulling = true;
    EXPECT_TRUE(draw().culledByDepth);

    // A step of the eye, or any mesh change, starts over.
    player.pos.z += 1.0f;
    player.camera.pos = player.eyePos();
    EXPECT_FALSE(draw().culledByDepth) << "the eye moved";
    EXPECT_TRUE(draw().culledByDepth);
    ++arena.meshRevision;
    EXPECT_FALSE(draw().culledByDepth) << "a mesh changed";
    EXPECT_TRUE(draw().culledByDepth);

    // A portal view neither uses nor takes the main view's depth.
    override.active = true;
    override.eye = player.eyePos();
    override.view = player.camera.view();
    override.proj = player.camera.proj(static_cast<float>(kWidth) / kHeight, 0.05f, 1200.0f);
    EXPECT_FALSE(draw().culledByDepth);
    override = PortalViewOverride{};
    EXPECT_TRUE(draw().culledByDepth) << "the main view's depth is still the one taken last";
    capture.shutdown(*device);
}
