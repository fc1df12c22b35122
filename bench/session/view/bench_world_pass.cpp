// The world render pass: CPU time of one pass on the recording device at render
// distance 8 and 16 (with draws and triangles per frame), the mean build of one
// far-terrain tile, and frame times of the whole pass on the real OpenGL device
// (Mesa's llvmpipe under Xvfb; skipped without a display).

#include "block/BlockRegistry.h"
#include "server/Args.h"
#include "session/view/ChunkUniforms.h"
#include "session/view/PortalViews.h"
#include "session/view/WorldPass.h"
#include "entity/Player.h"
#include "player/PlayerController.h"
#include "render/AtlasBuilder.h"
#include "render/BlobShadowRenderer.h"
#include "render/FarTerrain.h"
#include "render/ParticleSystem.h"
#include "render/RainRenderer.h"
#include "render/Texture.h"
#include "render/rhi/ArenaTestDevice.h"
#include "inventory/Inventory.h"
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

#include <benchmark/benchmark.h>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/geometric.hpp>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <chrono>
#include <memory>
#include <thread>

using namespace tevak2;

namespace {

constexpr int kEyeChunkX = -59;
constexpr int kEyeChunkZ = -104;
constexpr int kMeshed = 8; // real meshes around the eye; farther columns reuse them

// Meshes of the overworld around the scene's eye, generated once.
const std::vector<std::pair<ChunkPos, MeshData>>& sceneMeshes(Dimension& dim)
{
    static std::vector<std::pair<ChunkPos, MeshData>> meshes;
    if (!meshes.empty())
        return meshes;
    BlockRegistry::init();
    World& world = dim.world;
    std::vector<ChunkPos> positions;
    for (int cz = kEyeChunkZ - kMeshed; cz <= kEyeChunkZ + kMeshed; ++cz)
        for (int cx = kEyeChunkX - kMeshed; cx <= kEyeChunkX + kMeshed; ++cx) {
            auto chunk = std::make_shared<Chunk>(ChunkPos{cx, cz});
            dim.generator().generateChunk(*chunk);
            Lighting::computeChunk(*chunk);
            world.insertChunk(chunk);
            positions.push_back({cx, cz});
        }
    for (const ChunkPos& p : positions)
        Lighting::stitchBorders(world, p, 1);
    for (const ChunkPos& p : positions)
        meshes.push_back({p, ChunkMesher::mesh(*makeSnapshot(world, p))});
    return meshes;
}

// Every column within rd of the eye, each with the mesh of a real column.
void fillRenders(ChunkArena& arena, Dimension& dim, ChunkRenderMap& renders, int rd)
{
    const auto& meshes = sceneMeshes(dim);
    const int side = 2 * kMeshed + 1;
    for (int dz = -rd; dz <= rd; ++dz)
        for (int dx = -rd; dx <= rd; ++dx) {
            const int sx = ((dx % side) + side) % side;
            const int sz = ((dz % side) + side) % side;
            const MeshData& md = meshes[static_cast<size_t>(sz * side + sx)].second;
            applyMeshResult(arena, dim.generator(), renders, ChunkPos{kEyeChunkX + dx, kEyeChunkZ + dz}, md);
        }
}

struct Rig {
    Dimension dim{DimId::Overworld, 1337, "", false, GenMode::Overworld, SuperflatConfig{}};
    Player player;
    PlayerController controller{player};
    Inventory inventory;
    Settings settings;
    Args args;
    Frustum frustum;
    VisibilityGraph graph;
    ChunkRenderMap renders;
    PortalViewOverride override;
    WorldPassContext ctx;

    void bind(rhi::Device& device, int rd)
    {
        player.pos = glm::vec3(-935.5f, 80.0f, -1655.5f);
        player.camera.yaw = 0.0f;
        player.camera.pitch = -14.0f;
        args.rd = rd;
        ctx.override = &override;
        ctx.currentDimension = [this] { return &dim; };
        ctx.device = &device;
        ctx.player = &player;
        ctx.controller = &controller;
        ctx.inventory = &inventory;
        ctx.settings = &settings;
        ctx.args = &args;
        ctx.frustum = &frustum;
        ctx.visibility = &graph;
        ctx.renderMapOf = [this](const Dimension&) { return &renders; };
        ctx.camera.inGame = true;
    }
};

// The blob shadows, rain and a particle burst of the recorded scene.
struct SceneEffects {
    BlobShadowRenderer shadows;
    RainRenderer rain;
    ParticleSystem particles;

    void bind(rhi::Device& device, Rig& rig)
    {
        shadows.init(device);
        rain.init(device);
        particles.init(device);
        particles.spawnBurst(rig.player.eyePos() + glm::vec3(12, 0, 0), glm::vec3(1, 0, 0), 60, 3.0f);
        rig.ctx.blobShadows = &shadows;
        rig.ctx.rain = &rain;
        rig.ctx.particles = &particles;
    }
};

void BM_WorldPassRecording(benchmark::State& state)
{
    const int rd = static_cast<int>(state.range(0));
    rhi::ArenaTestDevice device;
    ChunkArena arena(&device);
    Rig rig;
    rig.bind(device, rd);
    fillRenders(arena, rig.dim, rig.renders, rd);
    rig.ctx.arena = &arena;
    SceneEffects effects;
    effects.bind(device, rig);
    WorldPass pass(rig.ctx);
    SkyParams sky;
    sky.rain = 0.6f;
    for (auto _ : state) {
        pass(sky, {});
        ++device.frame;
        device.completedFrame = device.frame;
    }
    state.counters["draws"] = pass.stats.chunkDraws;
    state.counters["triangles"] = static_cast<double>(pass.stats.triangles);
    state.counters["columns"] = static_cast<double>(rig.renders.size());
}
BENCHMARK(BM_WorldPassRecording)->Arg(8)->Arg(16)->Unit(benchmark::kMicrosecond);

// One frame as the portal gun shows it: the main pass and two views through
// linked openings, each a second recording of the world from a camera behind
// the partner. The extra time per view is (this - BM_WorldPassRecording) / 2.
void BM_WorldPassTwoPortalViews(benchmark::State& state)
{
    const int rd = static_cast<int>(state.range(0));
    rhi::ArenaTestDevice device;
    ChunkArena arena(&device);
    Rig rig;
    rig.bind(device, rd);
    fillRenders(arena, rig.dim, rig.renders, rd);
    rig.ctx.arena = &arena;
    // The same scene as BM_WorldPassRecording, so the difference is the views alone.
    SceneEffects effects;
    effects.bind(device, rig);
    WorldPass pass(rig.ctx);
    SkyParams sky;
    sky.rain = 0.6f;
    const glm::vec3 eye = rig.player.eyePos();
    const auto opening = [](const glm::vec3& centre, const glm::vec3& normal) {
        PortalOpening o;
        o.open = 1;
        o.center = centre;
        o.normal = normal;
        o.up = glm::vec3(0.0f, 1.0f, 0.0f);
        o.right = glm::cross(o.up, normal);
        o.openT = 1.0f;
        return o;
    };
    // Both entries on screen, facing the eye, as the game draws only those; the
    // views out of the exits then look over the terrain.
    const glm::vec3 ahead = glm::normalize(glm::vec3(rig.player.camera.front().x, 0.0f, rig.player.camera.front().z));
    const glm::vec3 side = glm::cross(ahead, glm::vec3(0.0f, 1.0f, 0.0f));
    const PortalOpening entries[2] = {opening(eye + 5.0f * ahead - 1.5f * side, -ahead),
                                      opening(eye + 5.0f * ahead + 1.5f * side, -ahead)};
    const PortalOpening exits[2] = {opening(eye + glm::vec3(-30, 2, 40), {0, 0, 1}),
                                    opening(eye + glm::vec3(25, 1, -35), {1, 0, 0})};
    const glm::mat4 view = rig.player.camera.viewFrom(eye);
    const glm::mat4 proj = glm::perspective(1.2217305f, 16.0f / 9.0f, 0.05f, 1200.0f);
    int64_t viewDraws = 0;
    for (auto _ : state) {
        rig.override.active = false;
        pass(sky, {});
        for (int v = 0; v < 2; ++v) {
            rig.override = viewThrough(entries[v], exits[v], view, proj, eye);
            rig.override.portalIndex = v;
            rig.override.screenRect = openingScreenRect(entries[v], proj * view);
            pass(sky, {});
            viewDraws += pass.stats.chunkDraws;
        }
        ++device.frame;
        device.completedFrame = device.frame;
    }
    rig.override.active = false;
    // Chunk draws of one view, so a view that culls everything cannot pass for a cheap one.
    state.counters["viewDraws"] =
        state.iterations() > 0 ? static_cast<double>(viewDraws) / (2.0 * static_cast<double>(state.iterations())) : 0.0;
}
BENCHMARK(BM_WorldPassTwoPortalViews)->Arg(8)->Unit(benchmark::kMicrosecond);

void BM_FarTerrainTileBuild(benchmark::State& state)
{
    BlockRegistry::init();
    WorldGen gen(1337);
    int i = 0;
    for (auto _ : state) {
        // A new tile every time: the generator's column caches never help.
        const FarTerrainMesh mesh = buildFarTerrain(gen, ChunkPos{10 + i % 16, -4 + i / 16}, nullptr, nullptr);
        benchmark::DoNotOptimize(mesh.vertices.data());
        ++i;
    }
}
BENCHMARK(BM_FarTerrainTileBuild)->Unit(benchmark::kMillisecond)->Iterations(64);

// Whole frames on the real device: the pass plus a read-back that waits for the GPU.
void BM_WorldPassLlvmpipe(benchmark::State& state)
{
    if (!glfwInit()) {
        state.SkipWithError("no display");
        return;
    }
    glfwTerminate();
    const int rd = static_cast<int>(state.range(0));
    Window window(640, 360, "bench", false, true, false);
    rhi::SurfaceInfo surface{window.handle, window.fbWidth, window.fbHeight};
    std::unique_ptr<rhi::Device> device = rhi::createDevice(rhi::Backend::gl, surface);
    {
        ChunkArena arena(device.get());
        Rig rig;
        rig.bind(*device, rd);
        Settings::setLowMemoryActive(true);
        fillRenders(arena, rig.dim, rig.renders, std::min(rd, 8));
        Texture atlas = AtlasBuilder::build(*device);
        SkyRenderer sky;
        sky.init(*device);
        FarTerrain far;
        far.init(*device);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        do {
            far.update(rig.dim.generator(), rig.player.eyePos(), rd);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        } while (far.loading() && std::chrono::steady_clock::now() < until);
        rig.ctx.arena = &arena;
        rig.ctx.blockAtlas = &atlas;
        rig.ctx.sky = &sky;
        rig.ctx.farTerrain = &far;
        rig.ctx.window = &window;
        rig.ctx.chunkOpaque = device->createPipeline(chunkPipelineDesc(false));
        rig.ctx.chunkTranslucent = device->createPipeline(chunkPipelineDesc(true));
        WorldPass pass(rig.ctx);
        std::vector<uint8_t> px(static_cast<size_t>(window.fbWidth) * window.fbHeight * 3);
        SkyParams skyParams;
        const auto frame = [&] {
            device->beginFrame(window.fbWidth, window.fbHeight);
            pass(skyParams, {});
            rhi::CommandEncoder& enc = device->beginPass({}, false, false, glm::vec4(0.0f));
            device->readbackBackbuffer(window.fbWidth, window.fbHeight, px.data());
            device->endPass(enc);
            device->endFrame();
        };
        // Untimed: the driver compiles each shader at its first draw and the
        // first frames upload the meshes, which are set-up, not a frame's work.
        for (int i = 0; i < 3; ++i)
            frame();
        for (auto _ : state)
            frame();
        state.counters["draws"] = pass.stats.chunkDraws;
        state.counters["triangles"] = static_cast<double>(pass.stats.triangles);
        Settings::setLowMemoryActive(false);
    }
    device.reset();
}
BENCHMARK(BM_WorldPassLlvmpipe)->Arg(8)->Arg(16)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
