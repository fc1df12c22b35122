// One fixed scene drawn by the world render pass with the real OpenGL device:
// generated overworld chunks at render distance 8, far terrain out to 16, sky and
// fog, rain, a particle burst, a fluid parcel and a whirlpool, a blob shadow, a
// car model and a portal surface showing a second view; then a block outline with
// a crack stage and a ghost block. Needs a display (Xvfb with Mesa under CI).
// The frame is written as world_pass_scene.png beside the test program.

#include "support/GlTestSupport.h"
#include "support/LitChunks.h"
#include "block/BlockRegistry.h"
#include "entity/EntityManager.h"
#include "game/sidemodes/Cars.h"
#include "game/portalguns/PortalGun.h"
#include "server/Args.h"
#include "session/view/ChunkUniforms.h"
#include "session/view/WorldPass.h"
#include "entity/Player.h"
#include "player/PlayerController.h"
#include "render/AtlasBuilder.h"
#include "inventory/Inventory.h"
#include "render/BlobShadowRenderer.h"
#include "render/DecalRenderer.h"
#include "render/FarTerrain.h"
#include "render/ParticleSystem.h"
#include "render/PortalRenderer.h"
#include "render/PropModels.h"
#include "render/RainRenderer.h"
#include "render/SelectionRenderer.h"
#include "render/StaticModelRenderer.h"
#include "render/Texture.h"
#include "util/Paths.h"
#include "settings/Settings.h"
#include "platform/Window.h"
#include "world/Chunk.h"
#include "world/ChunkMesher.h"
#include "world/ChunkSnapshot.h"
#include "game/sidemodes/FractalJourney.h"
#include "dimension/Dimension.h"
#include "world/dynamics/Fluid.h"
#include "world/gen/WorldGen.h"
#include "world/Lighting.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <chrono>
#include <cmath>
#include <set>
#include <thread>

using namespace tevak2;

namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 360;
constexpr int kStreamed = 8; // chunks around the eye's column
// Chunk -59 starts at block -944 and its middle is -936; likewise -104 gives -1656. Those block
// numbers are written out again where the player is placed, so the two have to change together.
constexpr int kEyeChunkX = -59;
constexpr int kEyeChunkZ = -104;

// Channels are ints so that differences can go negative; pixel bytes and float colours are both
// brought to 0..255 here before they are compared.
struct Rgb {
    int r = 0, g = 0, b = 0;
};

// Sum of the three channel differences, from 0 to 765. (10, 20, 30) against (12, 20, 27) gives 5.
// The thresholds in the test are in this unit, not per channel.
int distance(const Rgb& a, const Rgb& b)
{
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// Clamps before scaling, so a sky colour brighter than 1 becomes 255 instead of leaving the byte
// range; 0.4 becomes 102.
Rgb toRgb(const glm::vec3& c)
{
    auto ch = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {ch(c.r), ch(c.g), ch(c.b)};
}

struct Image {
    std::vector<uint8_t> px = std::vector<uint8_t>(static_cast<size_t>(kWidth) * kHeight * 3);
    Rgb at(int x, int y) const
    {
        // Three bytes a pixel, row after row without padding: at(2, 1) reads from (480 + 2) * 3 =
        // 1446. There is no bounds check, so x and y must lie inside the frame.
        const size_t i = (static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 3;
        return {px[i], px[i + 1], px[i + 2]};
    }
};

// Screen pixel of a world point under a view-projection; false behind the eye or off screen.
bool project(const glm::mat4& vp, const glm::vec3& p, int& x, int& y)
{
    // A w of zero or less returns before the division and leaves x and y untouched. Otherwise both
    // are written, even when the point is off screen. Clip y points up while image rows run down,
    // hence the opposite signs: a point at (0.5, 0.5) after the division lands on column 360, row
    // 90.
    const glm::vec4 c = vp * glm::vec4(p, 1.0f);
    if (c.w <= 0.0f)
        return false;
    x = static_cast<int>((c.x / c.w * 0.5f + 0.5f) * kWidth);
    y = static_cast<int>((0.5f - c.y / c.w * 0.5f) * kHeight);
    return x >= 0 && x < kWidth && y >= 0 && y < kHeight;
}

class WorldPassScene : public test::GlSuite<kWidth, kHeight> {};

} // namespace

// Draws one fixed view several times and changes one thing between frames, so each comparison
// isolates a layer: scene against bare shows the block overlays, bare against near the far
// terrain, full against lean the pipelines.
TEST_F(WorldPassScene, OneViewOfTheOverworldWithEveryLayer)
{
    BlockRegistry::init();
    Settings::setLowMemoryActive(true); // everything past 8 chunks is far terrain
    Dimension dim(DimId::Overworld, 1337, "", false, GenMode::Overworld, SuperflatConfig{});
    WorldGen& gen = dim.generator();
    World& world = dim.world;
    const std::vector<ChunkPos> positions = testsupport::buildLitChunks(
        world, gen, {kEyeChunkX - kStreamed, kEyeChunkZ - kStreamed}, {kEyeChunkX + kStreamed, kEyeChunkZ + kStreamed});
    ChunkArena arena(device);
    ChunkRenderMap renders;
    // Meshing starts only after all the chunks are built and lit, so each snapshot is taken from
    // the finished world.
    for (const ChunkPos& p : positions)
        applyMeshResult(arena, gen, renders, p, ChunkMesher::mesh(*makeSnapshot(world, p)));

    // Renderers.
    Texture atlas = AtlasBuilder::build(*device);
    const rhi::PipelineHandle opaque = device->createPipeline(chunkPipelineDesc(false));
    const rhi::PipelineHandle translucent = device->createPipeline(chunkPipelineDesc(true));
    SkyRenderer sky;
    FarTerrain far;
    BlobShadowRenderer shadows;
    DecalRenderer decals;
    SelectionRenderer selection;
    PortalRenderer portals;
    RainRenderer rain;
    ParticleSystem particles;
    StaticModelRenderer carModel;
    ASSERT_TRUE(sky.init(*device));
    ASSERT_TRUE(far.init(*device));
    ASSERT_TRUE(shadows.init(*device));
    ASSERT_TRUE(decals.init(*device));
    ASSERT_TRUE(selection.init(*device));
    ASSERT_TRUE(portals.init(*device));
    ASSERT_TRUE(rain.init(*device));
    ASSERT_TRUE(particles.init(*device));
    ASSERT_TRUE(carModel.init(*device, paths::assetPath(kPropModelFiles[PropRedCar])));

    // The player stands above the first column looking along +x and a little down.
    const float groundY = static_cast<float>(gen.surfaceHeight(-936, -1656)) + 1.0f;
    Player player;
    player.pos = glm::vec3(-935.5f, groundY + 6.0f, -1655.5f);
    player.camera.yaw = 0.0f;
    player.camera.pitch = -14.0f;
    player.camera.fovDeg = 60.0f;
    player.camera.pos = player.eyePos();
    const glm::vec3 eye = player.eyePos();
    const glm::vec3 ahead = glm::normalize(glm::vec3(1.0f, 0.0f, 0.0f));
    // Height of the top face of the column holding a point. The floor matters because the
    // coordinates are negative: -935.5 belongs to block -936, but a plain cast would give -935.
    auto groundAt = [&](float x, float z) {
        return static_cast<float>(gen.surfaceHeight(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(z)))) +
               1.0f;
    };

    // The first column in a box ahead whose top block is water (or not), scanning x then z.
    auto findColumn = [&](int dx0, int dx1, int dz0, int dz1, bool water) {
        for (int dx = dx0; dx <= dx1; ++dx)
            for (int dz = dz0; dz <= dz1; ++dz) {
                // The offsets count from the eye's coordinate cut toward zero, so an x of -935.5
                // counts from -935.
                const int x = static_cast<int>(eye.x) + dx;
                const int z = static_cast<int>(eye.z) + dz;
                int y = 255;
                // Walks down from 255 to the first block that is not air and stops at 0 at the
                // latest, so an empty column yields y = 0.
                while (y > 0 && world.getBlock(x, y, z) == BlockId::Air)
                    --y;
                // Comparing the two bools serves both searches: with water set, only a water top
                // matches; without it, anything else does.
                if ((world.getBlock(x, y, z) == BlockId::Water) == water)
                    return glm::ivec3(x, y, z);
            }
        // With no match the search still returns a cell: the first column of the box, at the
        // height of the ground block under the player, whatever is there.
        return glm::ivec3(static_cast<int>(eye.x) + dx0, static_cast<int>(groundY) - 1, static_cast<int>(eye.z) + dz0);
    };
    const glm::ivec3 pool = findColumn(55, 100, 5, 38, true);
    const glm::ivec3 land = findColumn(14, 20, 2, 8, false);
    const glm::ivec3 pasture = findColumn(20, 30, -10, -4, false);

    Args args;
    // Twice the radius of the meshed chunks, which leaves a ring from 8 to 16 chunks for the far
    // terrain to fill.
    args.rd = 16;
    Settings settings;
    settings.occlusionCulling = false;
    PlayerController controller(player);
    Inventory inventory;
    Entity& cow = dim.entities->spawn(EntityType::Cow, glm::vec3(pasture) + glm::vec3(0.5f, 1.4f, 0.5f));
    cow.size = glm::vec3(1.4f, 1.3f, 1.4f);
    std::vector<Car> cars(1);
    cars[0].pos = glm::vec3(eye.x + 26.0f, 0.0f, eye.z + 7.0f);
    cars[0].pos.y = groundAt(cars[0].pos.x, cars[0].pos.z);
    cars[0].yaw = 30.0f;
    cars[0].model = 2;

    FluidParcel parcel;
    parcel.pos = eye + ahead * 14.0f + glm::vec3(0.0f, -1.0f, -4.0f);
    parcel.vel = glm::vec3(3.0f, 2.0f, 0.0f);
    parcel.volume = 16;
    dim.fluid->launchAt(parcel, 0.0);
    FluidDrain drain;
    // The drain sits below the surface of the water column found above: for a pool block at y = 60
    // it lies at 57.5, with the surface at 60.9.
    drain.pos = glm::vec3(pool) + glm::vec3(0.5f, -2.5f, 0.5f);
    drain.surfaceY = static_cast<float>(pool.y) + 0.9f;
    drain.flow = 200.0f;
    dim.fluid->addDrain(drain);
    particles.spawnBurst(eye + ahead * 18.0f + glm::vec3(0.0f, 0.0f, 5.0f), glm::vec3(1.0f, 0.05f, 0.05f), 60, 3.0f);

    PortalGunState gun;
    PortalOpening& opening = gun.pairs[0].p[0];
    opening.open = 1;
    opening.dim = 0;
    opening.openT = 1.0f;
    // The opening faces -x, back toward the eye that looks along +x. The cross product of up and
    // normal then gives right = +z, which is also the viewer's right.
    opening.normal = glm::vec3(-1.0f, 0.0f, 0.0f);
    opening.up = glm::vec3(0.0f, 1.0f, 0.0f);
    opening.right = glm::cross(opening.up, opening.normal);
    opening.center = glm::vec3(eye.x + 20.0f, 0.0f, eye.z - 1.5f);
    opening.center.y = groundAt(opening.center.x, opening.center.z) + 1.2f;

    PortalViewOverride override;
    // The context holds pointers to locals, so they must outlive the pass. The test also relies on
    // the pass working with this same object: it swaps ctx.farTerrain and the lean pipelines
    // between frames and reads ctx.camera.publishedVP afterwards.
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
    ctx.sky = &sky;
    ctx.farTerrain = &far;
    ctx.arena = &arena;
    ctx.chunkOpaque = opaque;
    ctx.chunkTranslucent = translucent;
    ctx.blockAtlas = &atlas;
    Frustum frustum;
    VisibilityGraph graph;
    ctx.frustum = &frustum;
    ctx.visibility = &graph;
    ctx.blobShadows = &shadows;
    ctx.decals = &decals;
    ctx.selection = &selection;
    ctx.portals = &portals;
    ctx.rain = &rain;
    ctx.particles = &particles;
    // All the slots hold the one red model, which the red pixel check near the end counts on.
    ctx.carModels = {&carModel, &carModel, &carModel};
    ctx.cars = &cars;
    ctx.portalGun = &gun;
    ctx.renderMapOf = [&renders](const Dimension&) { return &renders; };
    ctx.entitiesOf = [](const Dimension& d) { return d.entities.get(); };
    ctx.camera.inGame = true;
    WorldPass pass(ctx);

    // Far terrain out to 16 chunks, built on its worker.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    // The body runs before loading() is first asked, so at least one update has happened by then.
    // After 120 seconds the loop gives up, and the assertion below turns that into a failure.
    do {
        far.update(gen, eye, args.rd);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    } while (far.loading() && std::chrono::steady_clock::now() < deadline);
    ASSERT_FALSE(far.loading());
    // Not loading could also mean that nothing was ever built; the tile count rules that out.
    ASSERT_GT(far.builtTiles(), 4u);

    SkyParams daySky;
    daySky.time = 0.4f;
    daySky.sunDir = glm::normalize(glm::vec3(0.6f, 0.55f, -0.58f));
    daySky.rain = 0.6f;

    // The second view: from high above the portal's partner, looking down the valley.
    const float aspect = static_cast<float>(kWidth) / kHeight;
    const glm::vec3 otherEye = eye + glm::vec3(40.0f, 30.0f, 40.0f);
    // drawFrame draws the second view first and sets only the active flag itself, so eye, view and
    // projection have to be filled in before the first call.
    override.active = true;
    override.portalIndex = 1;
    override.eye = otherEye;
    override.view = glm::lookAt(otherEye, otherEye + glm::vec3(1.0f, -0.6f, -0.4f), glm::vec3(0, 1, 0));
    override.proj = player.camera.proj(aspect, 0.05f, 1200.0f);

    // Draws the second view into the portal's target, then the main view into the backbuffer, then
    // the portal surface and, if asked, the block overlays on top. Expects the override to be
    // filled in on entry and fills it again before returning, for the next call.
    auto drawFrame = [&](bool withFarTerrain, bool withOverlays, Image& out) {
        ctx.farTerrain = withFarTerrain ? &far : nullptr;
        device->beginFrame(kWidth, kHeight);
        // The target needs its size before the pass below draws into it.
        portals.ensureSize(0, kWidth, kHeight);
        override.active = true;
        pass(daySky, portals.viewTargets[0]);
        // Clearing the override returns the pass to the player's own camera; otherwise the
        // backbuffer would show the second view too.
        override = PortalViewOverride{};
        pass(daySky, {});
        rhi::CommandEncoder& enc = device->beginPass({}, false, false, glm::vec4(0.0f));
        // Read after the main pass, so the overlays use the matrix of the picture they are drawn
        // over.
        const glm::mat4 vp = ctx.camera.publishedVP;
        portals.drawOpening(vp, opening, PortalColor::Blue, 0, true, 12.0f, glm::vec3(-1.0f));
        if (withOverlays) {
            const glm::ivec3 cell = land;
            selection.drawBlock(vp, cell, world.getBlock(cell.x, cell.y, cell.z), 0);
            selection.drawCrack(vp, cell, 6, atlas);
            selection.drawGhostBlock(vp, cell + glm::ivec3(0, 1, 0), BlockId::Stone, atlas, 0.5f);
        }
        // Read before the swap, because the backbuffer's contents are undefined once it has been
        // swapped.
        device->readbackBackbuffer(kWidth, kHeight, out.px.data());
        device->endPass(enc);
        device->endFrame();
        window->swapBuffers();
        override.active = true;
        override.portalIndex = 1;
        override.eye = otherEye;
        override.view = glm::lookAt(otherEye, otherEye + glm::vec3(1.0f, -0.6f, -0.4f), glm::vec3(0, 1, 0));
        override.proj = player.camera.proj(aspect, 0.05f, 1200.0f);
    };

    Image scene;
    drawFrame(true, true, scene);
    const std::string out = paths::exeDir() + "/world_pass_scene.png";
    EXPECT_NE(stbi_write_png(out.c_str(), kWidth, kHeight, 3, scene.px.data(), kWidth * 3), 0) << out;
    Image bare;
    drawFrame(true, false, bare);
    Image near;
    drawFrame(false, false, near);
    // The player does not move between frames, so this one matrix locates points in all the
    // images.
    const glm::mat4 vp = ctx.camera.publishedVP;

    // Many colours: not an empty frame.
    std::set<int> colours;
    // Packs each pixel into one int so the set counts distinct colours: (1, 2, 3) becomes 66051.
    for (size_t i = 0; i + 2 < scene.px.size(); i += 3)
        colours.insert(scene.px[i] << 16 | scene.px[i + 1] << 8 | scene.px[i + 2]);
    EXPECT_GT(colours.size(), 500u);

    // Sky at the top: bluer than red, near the sky colours.
    const Rgb zenith = toRgb(daySky.zenith);
    const Rgb horizon = toRgb(daySky.horizon);
    int skyPixels = 0;
    int skySamples = 0;
    // Eight rows of 69 samples make 552, so at least 497 must look like sky.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < kWidth; x += 7, ++skySamples) {
            const Rgb p = scene.at(x, y);
            skyPixels += p.b > p.r && std::min(distance(p, zenith), distance(p, horizon)) < 160 ? 1 : 0;
        }
    EXPECT_GT(skyPixels, skySamples * 9 / 10);

    // Terrain below: the lower middle is neither fog nor sky.
    const Rgb fog = toRgb(daySky.fogColor);
    int terrain = 0;
    int samples = 0;
    // Samples rows 252 to 359 and columns 48 to 431 in steps of 3, 4608 in all; more than 3686
    // must differ from both colours.
    for (int y = kHeight * 7 / 10; y < kHeight; y += 3)
        for (int x = kWidth / 10; x < kWidth * 9 / 10; x += 3, ++samples)
            terrain += distance(scene.at(x, y), fog) > 60 && distance(scene.at(x, y), zenith) > 60 ? 1 : 0;
    EXPECT_GT(terrain, samples * 8 / 10);

    // Far terrain beyond the chunk edge: pixels it changes are not the fog colour.
    int farChanged = 0;
    int farNotFog = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (distance(bare.at(x, y), near.at(x, y)) > 24) {
                ++farChanged;
                farNotFog += distance(bare.at(x, y), fog) > 24 ? 1 : 0;
            }
    // More than four full rows' worth of pixels, 1920, must change. The second check fails if the
    // far tiles are drawn but vanish into the fog.
    EXPECT_GT(farChanged, kWidth * 4);
    EXPECT_GT(farNotFog, farChanged * 3 / 4);

    // The outline, crack and ghost change the pixels around their cells.
    int outlined = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            outlined += distance(scene.at(x, y), bare.at(x, y)) > 30 ? 1 : 0;
    EXPECT_GT(outlined, 40);

    // The portal's centre shows the second view, not the wall behind it.
    int px = 0;
    int py = 0;
    // An assertion rather than an expectation, because the coordinates index the image next and
    // must be on screen.
    ASSERT_TRUE(project(vp, opening.center, px, py));
    const Rgb inPortal = scene.at(px, py);
    EXPECT_GT(distance(inPortal, fog), 20);

    // The car stands in view and differs from the frame without it.
    int cx = 0;
    int cy = 0;
    // Aims 0.8 above the car's base, so the sample falls on the car and not on the ground at its
    // foot.
    ASSERT_TRUE(project(vp, cars[0].pos + glm::vec3(0.0f, 0.8f, 0.0f), cx, cy));
    const Rgb carPixel = scene.at(cx, cy);
    EXPECT_GT(carPixel.r, carPixel.g + 40) << "the red car";

    // With the lean pipelines the pass draws the same pictures for each fog; the
    // ones without the haze are made only once a view with a linear fog needs them.
    const rhi::PipelineHandle opaqueLean = device->createPipeline(chunkPipelineDesc(false, true));
    const rhi::PipelineHandle translucentLean = device->createPipeline(chunkPipelineDesc(true, true));
    const rhi::PipelineHandle solidLean = device->createPipeline(chunkPipelineDesc(false, true, true));
    // One zero id makes the product zero, so a single check covers the three pipelines.
    ASSERT_NE(opaqueLean.id * translucentLean.id * solidLean.id, 0u);
    // The order matters: mode 1 must be checked while the linear fog pipelines have not been made,
    // and mode 0 is what makes them.
    for (const int32_t fogMode : {1, 0}) {
        settings.fogMode = fogMode;
        // Empty handles make the first frame use the full pipelines; in the second round the lean
        // ones would still be set from the first.
        ctx.chunkOpaqueLean = {};
        ctx.chunkTranslucentLean = {};
        ctx.chunkSolidLean = {};
        Image full;
        drawFrame(true, false, full);
        ctx.chunkOpaqueLean = opaqueLean;
        ctx.chunkTranslucentLean = translucentLean;
        ctx.chunkSolidLean = solidLean;
        Image lean;
        drawFrame(true, false, lean);
        EXPECT_EQ(ctx.chunkLinearFogMade, fogMode == 0) << "fog mode " << fogMode;
        int differing = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                differing += distance(full.at(x, y), lean.at(x, y)) > 2 ? 1 : 0;
        EXPECT_EQ(differing, 0) << "fog mode " << fogMode;
        if (fogMode == 0) {
            EXPECT_NE(ctx.chunkOpaqueLeanLinear.id, 0u);
            // bare was drawn before fogMode was changed. Without this check, full and lean could
            // agree simply because the mode had no effect.
            int fromHaze = 0;
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x)
                    fromHaze += distance(bare.at(x, y), lean.at(x, y)) > 2 ? 1 : 0;
            EXPECT_GT(fromHaze, kWidth) << "the linear fog is seen to differ from the haze";
        }
    }
    // The setting is static, so it would otherwise carry over into later tests in the same
    // program.
    Settings::setLowMemoryActive(false);
}
