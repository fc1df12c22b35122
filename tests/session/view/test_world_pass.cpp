// The world pass on a recording device, the fog table, the static model loader on
// small files made here, far-terrain upkeep and the texture export folders.

#include "support/RecordingDevice.h"
#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "server/Args.h"
#include "server/MobReplication.h"
#include "session/view/WorldPass.h"
#include "net/SessionRecords.h"
#include "session/view/ChunkUniforms.h"
#include "session/view/ClipPlanes.h"
#include "session/view/Sky.h"
#include "entity/Player.h"
#include "player/PlayerController.h"
#include "render/AtlasBuilder.h"
#include "render/PlayerSkinRenderer.h"
#include "render/RainRenderer.h"
#include "render/SelectionRenderer.h"
#include "entity/EntityManager.h"
#include "block/EntityType.h"
#include "render/FarTerrain.h"
#include "render/FractalRenderer.h"
#include "render/StaticModelRenderer.h"
#include "inventory/Inventory.h"
#include "settings/Settings.h"
#include "game/sidemodes/FractalJourney.h"
#include "dimension/Dimension.h"
#include "world/dynamics/Fluid.h"
#include "world/gen/JorvGenome.h"
#include "world/gen/WorldGen.h"
#include "world/structures/Structures.h"
#include "game/sidemodes/Cars.h"
#include "game/portalguns/GelBlobs.h"
#include "game/portalguns/PortalGun.h"
#include "game/sidemodes/MushroomTrip.h"
#include "level/LevelData.h"
#include "render/MobRenderer.h"
#include "render/Texture.h"
#include "world/Chunk.h"
#include "world/Lighting.h"
#include "world/ChunkSnapshot.h"
#include "world/ChunkMesher.h"
#include "render/ChunkArena.h"
#include "world/machines/JadeMachines.h"

#include "support/SaveFaults.h"
#include "support/TempDir.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>
#include <tiny_gltf.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>
#include <vector>

using namespace tevak2;
using rendertest::RecordingDevice;
namespace fs = std::filesystem;

namespace {

// The name becomes part of the folder's name, so tests that write files each pass a different one.
fs::path scratch(const std::string& name)
{
    return testsupport::freshTempDir(("tevak2_world_pass_" + name).c_str());
}

// A pass over an empty overworld on the recording device.
struct PassRig {
    // Members are destroyed in reverse order, so the device outlives the dimensions, the render
    // map and the pass declared after it.
    RecordingDevice device;
    Dimension dim{DimId::Overworld, 7, "", false, GenMode::Overworld, SuperflatConfig{}};
    // A second dimension for tests that leave the first. It has the Inferno's id but overworld
    // generation, and renderMapOf gives it no meshes.
    Dimension other{DimId::Inferno, 7, "", false, GenMode::Overworld, SuperflatConfig{}};
    Player player;
    PlayerController controller{player};
    Inventory inventory;
    Settings settings;
    Args args;
    Frustum frustum;
    // An entry stands for a column that has a mesh. Several tests add an empty one with
    // renders[pos], which is enough to count as drawn ground without building geometry.
    ChunkRenderMap renders;
    PortalViewOverride override;
    // The pass works from this very object: tests change its fields after the pass is built and
    // expect the next call to follow. The rig must therefore stay where it is, since the lambdas
    // below hold its address too.
    WorldPassContext ctx;
    std::unique_ptr<WorldPass> pass;

    // Only what every pass needs is filled in here. Sky, rain, arena, mobs, skins and models keep
    // their defaults, and a test sets those it wants to see drawn, which keeps the recorded draws
    // few and easy to attribute.
    PassRig()
    {
        BlockRegistry::init();
        ctx.override = &override;
        ctx.currentDimension = [this] { return &dim; };
        ctx.device = &device;
        ctx.player = &player;
        ctx.controller = &controller;
        ctx.inventory = &inventory;
        ctx.settings = &settings;
        ctx.args = &args;
        ctx.frustum = &frustum;
        // Compares addresses, not ids, so a test's own Dimension gets no render map even when it
        // shares dim's id.
        ctx.renderMapOf = [this](const Dimension& d) { return &d == &dim ? &renders : nullptr; };
        pass = std::make_unique<WorldPass>(ctx);
    }
};

// Writes a binary glTF holding one triangle used by two primitives, under a node raised 10 blocks.
// The flags leave out or spoil one feature each. It returns void because ASSERT_TRUE needs that; a
// failed write ends only this function, and the caller goes on.
void writeGltf(const fs::path& path, bool material, float alpha, bool indices, bool normals, bool skin,
               bool badIndex = false)
{
    tinygltf::Model doc;
    doc.asset.version = "2.0";
    doc.buffers.resize(1);
    // Appends the bytes to the single buffer, describes them with a view and an accessor of their
    // own, and returns the accessor's index, which is what primitives refer to. count is in
    // elements and bytes in total: three positions are 3 and 36.
    auto add = [&](const void* data, size_t bytes, int comp, int type, size_t count) {
        auto& b = doc.buffers[0].data;
        // The offset is the size before growing. No padding is added, which works because each
        // block passed in is a multiple of four bytes long (36, 36, 12, 12 and 48), so every start
        // stays aligned for its component type.
        const size_t off = b.size();
        b.resize(off + bytes);
        std::memcpy(b.data() + off, data, bytes);
        tinygltf::BufferView v;
        v.buffer = 0;
        v.byteOffset = off;
        v.byteLength = bytes;
        doc.bufferViews.push_back(v);
        tinygltf::Accessor a;
        a.bufferView = static_cast<int>(doc.bufferViews.size() - 1);
        a.componentType = comp;
        a.type = type;
        a.count = count;
        doc.accessors.push_back(a);
        return static_cast<int>(doc.accessors.size() - 1);
    };
    // The triangle is 1 wide, 2 high and flat, which is where the expected model size (1, 2, 0)
    // comes from.
    const float pos[9] = {0, 0, 0, 1, 0, 0, 0, 2, 0};
    const float nrm[9] = {0, 0, 1, 0, 0, 1, 0, 0, 1};
    // The spoilt index is 7, beyond this primitive's three vertices and also beyond the six of the
    // whole model.
    const uint32_t idx[3] = {0, 1, badIndex ? 7u : 2u};
    // Every vertex hangs on joint 0 with weight 0.7 and on joint 1 with 0.3; the other two of its
    // four slots weigh nothing. Moving joint 0 by one block must move a vertex by 0.7.
    const uint8_t joints[12] = {0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0};
    const float weights[12] = {0.7f, 0.3f, 0, 0, 0.7f, 0.3f, 0, 0, 0.7f, 0.3f, 0, 0};
    tinygltf::Primitive prim;
    prim.attributes["POSITION"] = add(pos, sizeof pos, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, 3);
    if (normals)
        prim.attributes["NORMAL"] = add(nrm, sizeof nrm, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, 3);
    if (indices)
        prim.indices = add(idx, sizeof idx, TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, TINYGLTF_TYPE_SCALAR, 3);
    if (skin) {
        prim.attributes["JOINTS_0"] = add(joints, sizeof joints, TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, TINYGLTF_TYPE_VEC4, 3);
        prim.attributes["WEIGHTS_0"] = add(weights, sizeof weights, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC4, 3);
    }
    if (material) {
        tinygltf::Material m;
        m.pbrMetallicRoughness.baseColorFactor = {0.2, 0.4, 0.6, alpha};
        doc.materials.push_back(m);
        prim.material = 0;
    }
    tinygltf::Mesh mesh;
    mesh.primitives.push_back(prim);
    // A second, opaque primitive so that translucent ones are seen to sort last.
    tinygltf::Primitive plain = prim;
    // -1 means no material in tinygltf, so this copy gets the loader's default colour while
    // sharing the first one's accessors. It comes second in the file, so a loader that kept file
    // order would leave the translucent triangle in front.
    plain.material = -1;
    mesh.primitives.push_back(plain);
    doc.meshes.push_back(mesh);
    tinygltf::Node node;
    node.mesh = 0;
    node.name = "prop";
    node.translation = {0, 10, 0};
    if (skin) {
        // The joint nodes go in before the mesh node, so that they are nodes 0 and 1, the numbers
        // the skin lists. The mesh node then becomes node 2.
        tinygltf::Node a;
        a.name = "Pump";
        tinygltf::Node b;
        b.name = "Shell";
        doc.nodes.push_back(a);
        doc.nodes.push_back(b);
        tinygltf::Skin s;
        s.joints = {0, 1};
        doc.skins.push_back(s);
        node.skin = 0;
    }
    doc.nodes.push_back(node);
    tinygltf::Scene scene;
    // The scene's only root is the mesh node, the last one added: index 0 without a skin, 2 with
    // one. The joint nodes are reached through the skin alone.
    scene.nodes = {static_cast<int>(doc.nodes.size() - 1)};
    doc.scenes.push_back(scene);
    tinygltf::TinyGLTF writer;
    // The flags are embed images, embed buffers, pretty print and write binary. With the buffer
    // embedded, the .glb stands alone and no .bin file is needed beside it.
    ASSERT_TRUE(writer.WriteGltfSceneToFile(&doc, path.string(), false, true, false, true));
}

} // namespace

TEST(WorldPassFog, DistancesByDimensionAndView)
{
    struct Case {
        int rd0, cap, dim;
        bool otherDim, submerged;
        float start, end;
    };
    // Distances are in chunks of 16 blocks, so the cap of 8 is 128 blocks. At the cap fog starts
    // at 0.8 of that (102.4); in the rows drawn in to 83.2 it starts at 0.65 of it. Only the third
    // row's end passes the cap: 16 * 16 = 256.
    const Case cases[] = {
        {8, 8, 0, false, false, 102.4f, 128.0f},  // at the cap: no far terrain, plain fog
        {12, 8, 10, false, false, 83.2f, 128.0f}, // dungeon: fog from the cap, start pulled in
        {16, 8, 0, false, false, 83.2f, 256.0f},
        {16, 8, 4, false, false, 83.2f, 128.0f},
        {16, 8, 0, true, false, 30.0f, 44.0f}, // another dimension through a portal
        {16, 8, 0, false, true, 2.0f, 26.0f},  // under water
    };
    for (const Case& c : cases) {
        float start = 0.0f;
        float end = 0.0f;
        WorldPass::fogRange(c.rd0, c.cap, static_cast<DimId>(c.dim), nullptr, c.otherDim, c.submerged, start, end);
        EXPECT_NEAR(start, c.start, 1e-3f) << c.rd0 << " " << c.dim;
        EXPECT_NEAR(end, c.end, 1e-3f) << c.rd0 << " " << c.dim;
    }
    // A fog scale of 2 halves the reach: 8 * 16 = 128 blocks become 64, and fog starts at 0.35 of
    // that, 22.4. The render distance of 8 is well under the cap of 28, so the cap plays no part.
    PocketAtmosphere thick;
    thick.fogScale = 2.0f;
    float start = 0.0f;
    float end = 0.0f;
    WorldPass::fogRange(8, 28, static_cast<DimId>(13), &thick, false, false, start, end);
    EXPECT_NEAR(end, 64.0f, 1e-3f);
    EXPECT_NEAR(start, 64.0f * 0.35f, 1e-3f);
}

TEST(WorldPass, FractalDimensionDrawsOnlyTheFractal)
{
    PassRig rig;
    Dimension fractalDim(DimId::Fractal, 7, "", false, GenMode::Overworld, SuperflatConfig{});
    FractalRenderer fractal;
    ASSERT_TRUE(fractal.init(rig.device));
    FractalJourney journey;
    rig.ctx.fractal = &fractal;
    rig.ctx.journey = &journey;
    // Replaced after the pass was built; the pass asks for the current dimension when it is
    // called.
    rig.ctx.currentDimension = [&] { return &fractalDim; };
    (*rig.pass)(SkyParams{}, {});
    // Checked with ASSERT because the next line reads the first draw.
    ASSERT_EQ(rig.device.encoder.draws.size(), 1u);
    EXPECT_EQ(rig.device.encoder.draws[0].pipeline, fractal.pipeline.id);
}

// The sky comes before everything else of the view, rain included, and the
// Inferno has none: the clear colour is its sky.
TEST(WorldPass, TheSkyIsDrawnFirstAndNotInTheInferno)
{
    PassRig rig;
    SkyRenderer sky;
    ASSERT_TRUE(sky.init(rig.device));
    RainRenderer rain;
    ASSERT_TRUE(rain.init(rig.device));
    rig.ctx.sky = &sky;
    rig.ctx.rain = &rain;
    // One column of land under the eye, so terrain is drawn too.
    ChunkArena arena(&rig.device);
    // The order matters: light is computed from the generated blocks, and the snapshot is taken
    // from the world, so the column has to be inserted before it can be meshed.
    auto column = std::make_shared<Chunk>(ChunkPos{0, 0});
    rig.dim.generator().generateChunk(*column);
    Lighting::computeChunk(*column);
    rig.dim.world.insertChunk(column);
    // Puts the finished mesh into the rig's render map, with its geometry in the arena. That ties
    // the map to the arena, which is declared later and so is destroyed first.
    applyMeshResult(arena, rig.dim.generator(), rig.renders, ChunkPos{0, 0},
                    ChunkMesher::mesh(*makeSnapshot(rig.dim.world, ChunkPos{0, 0})));
    rig.ctx.arena = &arena;
    rig.ctx.chunkOpaque = rig.device.createPipeline(chunkPipelineDesc(false));
    rig.ctx.chunkTranslucent = rig.device.createPipeline(chunkPipelineDesc(true));
    // The eye hangs over the middle of column (0, 0), which spans 0 to 16, and looks almost
    // straight down, so the column lies in view.
    rig.player.pos = glm::vec3(8.0f, 120.0f, 8.0f);
    rig.player.camera.pitch = -80.0f;
    SkyParams wet;
    wet.rain = 1.0f;
    // The sky keeps several pipelines and may draw with any of them. Handles of id 0 are skipped,
    // so an unset one cannot match a draw.
    const auto isSky = [&](uint32_t pipeline) {
        return std::any_of(std::begin(sky.lean), std::end(sky.lean),
                           [&](const rhi::PipelineHandle& h) { return h.id != 0 && h.id == pipeline; });
    };
    (*rig.pass)(wet, {});
    // A reference to the encoder's own list, so after the clear below it shows the second pass's
    // draws.
    const auto& draws = rig.device.encoder.draws;
    // Without terrain in the list, the sky coming first would say nothing about its place before
    // the world.
    ASSERT_GE(rig.pass->stats.chunkDraws, 1);
    ASSERT_GE(draws.size(), 2u);
    EXPECT_TRUE(isSky(draws.front().pipeline)) << "the first draw is the sky's";
    EXPECT_EQ(std::count_if(draws.begin(), draws.end(), [&](const auto& d) { return isSky(d.pipeline); }), 1);
    EXPECT_EQ(draws.back().pipeline, rain.pipeline.id) << "the rain falls in front of it";

    rig.device.encoder.draws.clear();
    rig.ctx.currentDimension = [&] { return &rig.other; };
    (*rig.pass)(wet, {});
    EXPECT_TRUE(std::none_of(draws.begin(), draws.end(), [&](const auto& d) { return isSky(d.pipeline); }));
    rig.renders.clear(); // the meshes go back to the arena while it stands
}

// The sky is seen through the camera the world is drawn with: a cutscene's,
// a capture's or a driven car's rig turns it with the view, the player's own
// camera otherwise.
TEST(WorldPass, TheSkyTurnsWithTheCameraInCharge)
{
    PassRig rig;
    SkyRenderer sky;
    ASSERT_TRUE(sky.init(rig.device));
    rig.ctx.sky = &sky;
    rig.player.pos = glm::vec3(8.0f, 120.0f, 8.0f);
    rig.player.camera.yaw = 0.0f;
    rig.player.camera.pitch = -80.0f;
    rig.player.syncCamera();
    // The expected matrix. Cutting the look-at down to its mat3 drops the translation, so the sky
    // turns with the camera but does not shift with it. The aspect of 1 and the near and far
    // planes have to be the pass's own, or no case could match.
    const auto skyRotation = [&](const glm::vec3& eye, const glm::vec3& target) {
        const glm::mat4 proj = rig.player.camera.proj(1.0f, kViewNear, kViewFar);
        return glm::inverse(proj * glm::mat4(glm::mat3(glm::lookAt(eye, target, glm::vec3(0.0f, 1.0f, 0.0f)))));
    };
    // Clearing first makes sure the matrix read back was set by this pass. Reading with at() means
    // a sky that was not drawn cannot pass as a default matrix.
    const auto drawnSky = [&] {
        rig.device.encoder.clear();
        (*rig.pass)(SkyParams{}, {});
        return rig.device.encoder.mat4s.at("uInvVP");
    };
    // The tolerance grows with the entry, because an inverse projection can hold large numbers: an
    // entry of 200 may be off by 0.2, one below 1 by only 0.001.
    const auto same = [](const glm::mat4& a, const glm::mat4& b) {
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r)
                if (std::abs(a[c][r] - b[c][r]) > 1e-3f * std::max(1.0f, std::abs(b[c][r])))
                    return false;
        return true;
    };
    const glm::vec3 eye(30.0f, 90.0f, -4.0f);
    const glm::vec3 target(30.0f, 95.0f, 40.0f); // up and along +z, away from where the player looks
    // Taken while no rig is set, as the view each rig must differ from and the last check must
    // return to.
    const glm::mat4 firstPerson = drawnSky();

    struct Case {
        const char* rig;
        // A plain function pointer, so the lambdas below cannot capture and receive the eye and
        // target as arguments.
        void (*set)(WorldPassCameraState&, const glm::vec3&, const glm::vec3&);
    };
    const Case cases[] = {
        {"cutscene", [](WorldPassCameraState& c, const glm::vec3& e, const glm::vec3& t) {
             // The cutscene camera has no flag of its own here: time left on its timer is what
             // puts it in charge, while the capture camera is switched on by a bool.
             c.cutsceneTimer = 1.0;
             c.cutsceneEye = e;
             c.cutsceneTarget = t;
         }},
        {"capture", [](WorldPassCameraState& c, const glm::vec3& e, const glm::vec3& t) {
             c.captureCamera = true;
             c.captureEye = e;
             c.captureTarget = t;
         }},
    };
    for (const Case& c : cases) {
        WorldPassCameraState plain;
        // Starts every case from a blank state. Otherwise the cutscene's timer would still be set
        // when the capture camera is tried.
        rig.ctx.camera = plain;
        c.set(rig.ctx.camera, eye, target);
        const glm::mat4 drawn = drawnSky();
        EXPECT_TRUE(same(drawn, skyRotation(eye, target))) << c.rig;
        EXPECT_FALSE(same(drawn, firstPerson)) << c.rig;
        // The rig's eye is at y 90 while the player stands at 120, so a height taken from the
        // player would show.
        EXPECT_FLOAT_EQ(rig.device.encoder.floats.at("uCamY"), eye.y) << c.rig;
    }
    rig.ctx.camera = WorldPassCameraState{};
    EXPECT_TRUE(same(drawnSky(), firstPerson)) << "without a rig the player's camera is in charge again";
}

// In third person, and always in the two Sol modes, the sky is seen from the
// chase camera the world is drawn from, not from the player's eye.
TEST(WorldPass, TheSkyIsSeenFromTheChaseCamera)
{
    PassRig rig;
    SkyRenderer sky;
    ASSERT_TRUE(sky.init(rig.device));
    rig.ctx.sky = &sky;
    rig.player.pos = glm::vec3(8.0f, 120.0f, 8.0f);
    rig.player.camera.pitch = -30.0f;
    rig.player.syncCamera();
    struct Case {
        const char* what;
        bool thirdPerson;
        GameMode mode;
    } const cases[] = {
        {"third person", true, GameMode::Survival},
        {"Sol without third person", false, GameMode::Sol},
    };
    for (const Case& c : cases) {
        rig.player.mode = c.mode;
        rig.ctx.camera = WorldPassCameraState{};
        // The chase camera belongs to the world, so the state must say that a game is on; without
        // it the view would stay first person.
        rig.ctx.camera.inGame = true;
        rig.ctx.camera.thirdPerson = c.thirdPerson;
        rig.ctx.camera.orbitInitialised = true;
        // The orbit gets a position of its own, marked as initialised. Its y of 131 is 11 blocks
        // above the player's feet, too far for the player's eye to be taken for it.
        rig.ctx.camera.orbitPos = glm::vec3(8.0f, 131.0f, 12.0f);
        rig.device.encoder.clear();
        (*rig.pass)(SkyParams{}, {});
        ASSERT_TRUE(rig.device.encoder.floats.count("uCamY")) << c.what;
        EXPECT_NEAR(rig.device.encoder.floats.at("uCamY"), rig.ctx.camera.orbitPos.y, 1e-3f) << c.what;
    }
    // The last case left the player in Sol, which forces the chase camera even with third person
    // off, so the mode has to go back before first person can be checked.
    rig.player.mode = GameMode::Survival;
    rig.ctx.camera = WorldPassCameraState{};
    rig.ctx.camera.inGame = true;
    rig.device.encoder.clear();
    (*rig.pass)(SkyParams{}, {});
    EXPECT_NEAR(rig.device.encoder.floats.at("uCamY"), rig.player.camera.pos.y, 1e-3f) << "first person";
}

// While the world is seen from a ragdoll's head, the sky is seen from there
// too; otherwise the sky keeps the player's own camera.
TEST(WorldPass, TheSkyTurnsWithTheRagdollCamera)
{
    PassRig rig;
    rig.ctx.camera.inGame = true;
    // The camera is placed directly, without going through the player's position, because the sky
    // view is asked for on its own and no pass runs.
    rig.player.camera.pos = {3.0f, 71.0f, -2.0f};
    rig.player.camera.yaw = 40.0f;
    rig.player.ragdollEye = {3.2f, 70.4f, -1.7f};
    rig.player.ragdollFront = glm::normalize(glm::vec3(0.3f, -0.8f, 0.5f));
    // A head lying on its side: up points mostly along +x. A view built with the world's up would
    // aim the same way but fail here for lack of roll. lookAt squares the vector against the front
    // itself, so the two need not be perpendicular.
    rig.player.ragdollUp = glm::normalize(glm::vec3(1.0f, 0.2f, 0.0f));
    for (const bool ragdoll : {false, true}) {
        SCOPED_TRACE(ragdoll ? "ragdoll camera" : "first person");
        WorldPassFrame f;
        f.ragdollCamera = ragdoll;
        glm::vec3 eye{0.0f};
        // Gives back the view matrix and writes the eye through its last argument; both have to
        // come from the same camera.
        const glm::mat4 view = worldPassSkyView(rig.ctx, f, eye);
        const Player& p = rig.player;
        const glm::mat4 want = ragdoll ? glm::lookAt(p.ragdollEye, p.ragdollEye + p.ragdollFront, p.ragdollUp)
                                       : p.camera.view();
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r)
                EXPECT_NEAR(view[c][r], want[c][r], 1e-4f) << c << "," << r;
        EXPECT_LT(glm::length(eye - (ragdoll ? p.ragdollEye : p.camera.pos)), 1e-3f);
    }
}

// The multiblock guide clears itself outside Jade, once the player is more than 24
// blocks from its controller, and once the structure stands.
TEST(WorldPass, JadePreviewClearsOutsideJadeFarAwayAndWhenComplete)
{
    struct Case {
        const char* name;
        DimId dim;
        glm::vec3 player;
        bool built;
        bool kept;
    };
    // The distance runs from the middle of the controller's block, (0.5, 70.5, 0.5). A player at x
    // 24.4 is 23.9 away and keeps the guide, one at 24.6 is 24.1 away and loses it. Measured from
    // the block's corner, the first would be lost too.
    const glm::ivec3 anchor(0, 70, 0);
    const Case cases[] = {
        {"near, unfinished", DimId::Jade, {10.5f, 70.0f, 10.5f}, false, true},
        {"just within 24", DimId::Jade, {24.4f, 70.5f, 0.5f}, false, true},
        {"just beyond 24", DimId::Jade, {24.6f, 70.5f, 0.5f}, false, false},
        {"near, complete", DimId::Jade, {2.5f, 70.0f, 2.5f}, true, false},
        {"outside Jade", DimId::Overworld, {0.5f, 70.0f, 0.5f}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PassRig rig;
        Dimension where(c.dim, 7, "", false, GenMode::Overworld, SuperflatConfig{});
        rig.ctx.currentDimension = [&] { return &where; };
        const auto parts = JadeMachines::structurePreview(BlockId::HeartAssemblerController, 0);
        ASSERT_FALSE(parts.empty());
        // Every part that names a block is placed at anchor plus offset. Parts that ask for air
        // are skipped, as nothing has to stand there.
        if (c.built)
            for (const StructurePreviewCell& p : parts)
                if (p.block != BlockId::Air)
                    where.world.setBlock(anchor.x + p.offset.x, anchor.y + p.offset.y, anchor.z + p.offset.z,
                                         p.block);
        JadeStructurePreview preview;
        preview.active = true;
        preview.anchor = anchor;
        preview.block = BlockId::HeartAssemblerController;
        preview.parts = parts;
        // Handed over by pointer because the pass itself clears the guide, which the checks below
        // read back.
        rig.ctx.jadePreview = &preview;
        rig.player.pos = c.player;
        (*rig.pass)(SkyParams{}, {});
        EXPECT_EQ(preview.active, c.kept);
        // Going inactive and dropping the parts belong together: a cleared guide keeps no cells.
        EXPECT_EQ(preview.parts.empty(), !c.kept);
    }
}

// A torch lying on the ground lights the ground around it, in the host's world
// and in a guest's copy of it; other drops, and mobs holding a torch, do not.
// Anything burning glows from a little above its middle, torch or not.
TEST(WorldPass, DroppedTorchesAndBurningThingsGlow)
{
    ItemRegistry::init();
    const glm::vec3 at(3.5f, 64.0f, 2.5f);
    const auto torch = static_cast<uint16_t>(BlockId::Torch);
    const auto litTorch = static_cast<uint16_t>(BlockId::TorchLit);
    const auto stone = static_cast<uint16_t>(BlockId::Stone);
    // The expected light of one source. Torches sit at a fixed height while fire scales with the
    // body, so the height needs its unit beside it.
    struct Glow {
        float height;
        bool bodyHeights; // height in heights of the body, else in blocks
        float radius;
        float intensity;
    };
    const Glow torchGlow{0.25f, false, 8.0f, 0.8f};
    // Fire sits at 0.55 of the body's height: a body 2 blocks tall would glow 1.1 above its feet,
    // just over the middle.
    const Glow fireGlow{0.55f, true, 6.5f, 0.72f};
    struct Case {
        const char* what;
        void (*place)(EntityManager&, const glm::vec3&, uint16_t);
        uint16_t item;
        bool burning;
        std::vector<Glow> glows;
    };
    const auto drop = [](EntityManager& em, const glm::vec3& p, uint16_t item) { em.spawnDrop(p, item, 2); };
    // Turns a drop into its replicated state and back, as a guest receives it, so the glow has to
    // survive with only what that state carries. The id, the count and the stack are set together
    // because an item entity holds the item in both forms.
    const auto guestCopy = [](EntityManager& em, const glm::vec3& p, uint16_t item) {
        Entity host = em.makeMob(EntityType::DroppedItem, p);
        host.itemId = item;
        host.itemCount = 1;
        host.item = ItemStack(item, 1);
        em.queue(entityOfMobState(mobStateOf(host, DimId::Overworld)));
    };
    // Also serves the burning pig, which holds stone so that its hand adds no reason to glow.
    const auto heldByPig = [](EntityManager& em, const glm::vec3& p, uint16_t item) {
        Entity pig = em.makeMob(EntityType::Pig, p);
        pig.equipMain = item;
        em.queue(std::move(pig));
    };
    const Case cases[] = {
        {"a dropped torch", drop, torch, false, {torchGlow}},
        {"a dropped lit torch", drop, litTorch, false, {torchGlow}},
        {"a guest's copy of a dropped lit torch", guestCopy, litTorch, false, {torchGlow}},
        {"a dropped stone", drop, stone, false, {}},
        {"a pig holding a torch", heldByPig, torch, false, {}},
        {"a burning pig", heldByPig, stone, true, {fireGlow}},
        {"a burning dropped torch", drop, torch, true, {torchGlow, fireGlow}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PassRig rig;
        // The limit must be above the two lights a burning torch gives, or a missing light could
        // be the limit's doing.
        rig.settings.maxDynLights = 4;
        EntityManager& em = *rig.dim.entities;
        c.place(em, at, c.item);
        // Queued entities join the list only at the flush; before it the count below would be 0.
        em.flushPending();
        ASSERT_EQ(em.entities().size(), 1u);
        // Fetched again by net id to get an entity that can be changed, since its burn time is set
        // only after it has been placed.
        Entity& e = *em.entityByNetId(em.entities().front().netId);
        e.burnTime = c.burning ? 1.0f : 0.0f;
        WorldPassFrame f;
        f.renderDim = &rig.dim;
        f.playerDim = &rig.dim;
        f.world = &rig.dim.world;
        f.entities = &em;
        f.renderId = DimId::Overworld;
        f.eye = at + glm::vec3(0.0f, 1.6f, -4.0f);
        collectDynamicLights(rig.ctx, f);
        // The exact count comes first, so an extra light fails as surely as a missing one. The
        // loop below then looks for each expected light in any order.
        ASSERT_EQ(f.lights.count(), static_cast<int>(c.glows.size()));
        for (const Glow& g : c.glows) {
            const glm::vec3 where = at + glm::vec3(0.0f, g.bodyHeights ? g.height * e.size.y : g.height, 0.0f);
            bool seen = false;
            for (int k = 0; k < f.lights.count(); ++k) {
                const DynamicLightSet::Light& l = f.lights.light(k);
                seen = seen || (glm::length(l.position - where) < 1e-4f && l.radius == g.radius &&
                                l.intensity == g.intensity);
            }
            EXPECT_TRUE(seen) << "no light of radius " << g.radius << " at height " << where.y;
        }
    }
}

// A held torch lights the world from beside the eye, on the side of the hand
// that holds it; the two-handed dislocator leaves the offhand's torch unlit.
TEST(WorldPass, AHeldTorchLightsFromItsHand)
{
    ItemRegistry::init();
    const auto torch = static_cast<uint16_t>(BlockId::Torch);
    const auto litTorch = static_cast<uint16_t>(BlockId::TorchLit);
    const auto stone = static_cast<uint16_t>(BlockId::Stone);
    struct Case {
        const char* what;
        uint16_t mainHand;
        uint16_t offhand;
        int side; // +1 right of the eye, -1 left, 0 no light
    };
    const Case cases[] = {
        {"a torch in the hand", torch, ITEM_NONE, 1},
        {"a lit torch in the offhand", stone, litTorch, -1},
        {"a torch in the offhand beside the dislocator", items::CervicalDislocator, torch, 0},
        {"no torch", stone, stone, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PassRig rig;
        rig.settings.maxDynLights = 4;
        rig.player.pos = {0.5f, 70.0f, 0.5f};
        // The main hand is whatever lies in the selected hotbar slot, so the item goes there
        // rather than into a fixed slot.
        rig.inventory.slot(rig.inventory.selectedHotbar()) = ItemStack(c.mainHand, 1);
        // An empty offhand is an empty stack, not a stack of one ITEM_NONE.
        rig.inventory.offhand() = c.offhand == ITEM_NONE ? ItemStack{} : ItemStack(c.offhand, 1);
        WorldPassFrame f;
        f.renderDim = &rig.dim;
        f.playerDim = &rig.dim;
        f.world = &rig.dim.world;
        f.renderId = DimId::Overworld;
        f.eye = rig.player.eyePos();
        collectDynamicLights(rig.ctx, f);
        if (c.side == 0) {
            // With no light in the set there is no light(0) to look at, so the case ends here.
            EXPECT_EQ(f.lights.count(), 0);
            continue;
        }
        ASSERT_EQ(f.lights.count(), 1);
        const Camera& cam = rig.player.camera;
        // Half a block ahead of the eye, 0.34 to the side and 0.35 down. A side of -1 turns the
        // step to the right into one to the left.
        const glm::vec3 want = rig.player.eyePos() + cam.front() * 0.5f + cam.right() * (0.34f * c.side) +
                               glm::vec3(0.0f, -0.35f, 0.0f);
        EXPECT_LT(glm::length(f.lights.light(0).position - want), 1e-4f);
        EXPECT_FLOAT_EQ(f.lights.light(0).radius, 11.0f);
    }
}

TEST(WorldPass, PortalViewsNeitherPublishNorDecayTheShake)
{
    PassRig rig;
    rig.ctx.camera.shakeAmount = 1.0f;
    // An active override makes the next call a portal's view. The shake and the published matrix
    // belong to the player's own view and have to come through it untouched.
    rig.override.active = true;
    rig.override.view = glm::lookAt(glm::vec3(0, 80, 0), glm::vec3(1, 80, 0), glm::vec3(0, 1, 0));
    rig.override.eye = glm::vec3(0, 80, 0);
    // A matrix no camera produces, so any publishing at all would show as a change.
    rig.ctx.camera.publishedVP = glm::mat4(2.0f);
    rig.ctx.frameDt = 0.1f;
    (*rig.pass)(SkyParams{}, {});
    EXPECT_EQ(rig.ctx.camera.shakeAmount, 1.0f);
    EXPECT_EQ(rig.ctx.camera.publishedVP, glm::mat4(2.0f));
    // Back to the player's own view with the same frame time. The shake loses 0.18 over the 0.1 s
    // frame, from 1 to 0.82; had the portal view decayed it too, less would be left.
    rig.override = PortalViewOverride{};
    (*rig.pass)(SkyParams{}, {});
    EXPECT_NEAR(rig.ctx.camera.shakeAmount, 0.82f, 1e-5f);
    EXPECT_NE(rig.ctx.camera.publishedVP, glm::mat4(2.0f));
}

TEST(WorldPass, FarTerrainPreparedOncePerFrameAndTheSceneLogOncePerRun)
{
    PassRig rig;
    // Lowers the cap on the streamed distance to 8, so that the 12 chunks set next reach past it
    // and there is far terrain to prepare. The switch is shared by the whole process, which is why
    // the end of the test turns it off again.
    Settings::setLowMemoryActive(true);
    rig.args.rd = 12;
    FarTerrain far;
    ASSERT_TRUE(far.init(rig.device));
    rig.ctx.farTerrain = &far;
    rig.ctx.portalCheck = true;
    // An empty entry already counts as a mesh, which gives meshes=1 and opaque=0 in the log line.
    // Column (5, 5) starts at block 80, where the player stands.
    rig.renders[ChunkPos{5, 5}];
    rig.player.pos = glm::vec3(80, 80, 80);
    rig.override.active = true;
    rig.override.eye = glm::vec3(80, 81, 80);
    ::testing::internal::CaptureStderr();
    (*rig.pass)(SkyParams{}, {3});
    (*rig.pass)(SkyParams{}, {4});
    const std::string log = ::testing::internal::GetCapturedStderr();
    // Two passes ran, but the device's frame number did not change between them, so the second
    // reuses the first one's upload.
    EXPECT_EQ(far.coverageUploads(), 1u);
    // Comparing the whole text also shows that the second pass, with target 4, wrote nothing. The
    // eye is the override's, at y 81, not the player's.
    EXPECT_EQ(log, "[info]  portal scene QA: dim=0 meshes=1 opaque=0 eye=80.0,81.0,80.0 target=3\n");
    // The frame number is advanced by hand, as the recording device has no real frames, and a
    // column is added so that the coverage differs.
    rig.device.frame = 1;
    rig.renders[ChunkPos{6, 5}];
    (*rig.pass)(SkyParams{}, {});
    EXPECT_EQ(far.coverageUploads(), 2u) << "a new frame with a new chunk uploads again";
    Settings::setLowMemoryActive(false);
}

TEST(WorldPass, OriginSnapsToTheGridBelowTheEye)
{
    PassRig rig;
    struct Case {
        float x;
        float origin;
    };
    // The grid is 1024 blocks and snapping goes downwards: -1 belongs to the cell starting at
    // -1024, where rounding towards zero would give 0, and 2047.9 still belongs to 1024.
    for (const Case& c : {Case{-1.0f, -1024.0f}, Case{0.0f, 0.0f}, Case{2047.9f, 1024.0f}}) {
        rig.player.pos = glm::vec3(c.x, 70.0f, 5.0f);
        rig.player.eyeHeight = 0.0f;
        WorldPassFrame f;
        f.renderDim = &rig.dim;
        f.world = &rig.dim.world;
        // Set by hand because the camera step is called alone, without the part of the pass that
        // would otherwise prepare the frame.
        f.sameDim = true;
        chooseWorldPassCamera(rig.ctx, f);
        EXPECT_EQ(f.origin.x, c.origin) << c.x;
        EXPECT_FALSE(f.bodyVisible);
    }
}

TEST(StaticModels, MaterialsIndicesNormalsAndSkins)
{
    const fs::path dir = scratch("models");
    struct Case {
        const char* name;
        bool material;
        float alpha;
        bool indices;
        bool normals;
        glm::vec4 colour;
        uint32_t opaque; // opaque index count
        uint32_t last;   // the last index: a translucent primitive's come after the opaque ones
    };
    // Vertices keep the file's order but indices put opaque triangles first. For the glass that
    // gives 3, 4, 5 and then 0, 1, 2, so three are opaque and the last index is 2. The loose model
    // has no indices and must get 0 to 5 made for it.
    const Case cases[] = {
        {"grey.glb", false, 1.0f, true, true, {0.8f, 0.8f, 0.8f, 1.0f}, 6, 5},
        {"glass.glb", true, 0.5f, true, true, {0.2f, 0.4f, 0.6f, 0.5f}, 3, 2},
        {"loose.glb", true, 1.0f, false, false, {0.2f, 0.4f, 0.6f, 1.0f}, 6, 5},
    };
    for (const Case& c : cases) {
        writeGltf(dir / c.name, c.material, c.alpha, c.indices, c.normals, false);
        StaticModel m;
        ASSERT_TRUE(loadStaticModel((dir / c.name).string(), m)) << c.name;
        // Two primitives of three vertices each; the accessors they share are read once for each
        // of them.
        EXPECT_EQ(m.vertices.size(), 6u);
        EXPECT_EQ(m.indices.size(), 6u);
        EXPECT_EQ(m.opaqueCount, c.opaque) << c.name;
        EXPECT_EQ(m.vertices[0].color, c.colour) << c.name;
        EXPECT_EQ(m.vertices[0].position.y, 10.0f) << "the node's translation applies";
        EXPECT_EQ(m.indices[5], c.last) << c.name;
        if (!c.normals) {
            // A file without normals gets ones that point straight up.
            EXPECT_EQ(m.vertices[0].normal, glm::vec3(0.0f, 1.0f, 0.0f));
        }
        // The size is the extent of the bounds, so raising the node by 10 does not change it.
        EXPECT_EQ(m.size(), glm::vec3(1.0f, 2.0f, 0.0f));
    }

    writeGltf(dir / "skinned.glb", true, 1.0f, true, true, true);
    StaticModel s;
    ASSERT_TRUE(loadStaticModel((dir / "skinned.glb").string(), s));
    ASSERT_EQ(s.joints.size(), 2u);
    EXPECT_EQ(s.joints[0].name, "Pump");
    // One influence for each of the six vertices, as all of them are weighted to this joint.
    EXPECT_EQ(s.joints[0].influences.size(), 6u);
    // The list is shorter than the joints: only the first gets an offset and the second stays put.
    // A vertex weighted 0.7 to the first joint rises by 0.7 of the block, and normals are left
    // alone.
    const std::vector<StaticVertex> moved = s.translatedJoints({glm::vec3(0.0f, 1.0f, 0.0f)});
    EXPECT_NEAR(moved[0].position.y - s.vertices[0].position.y, 0.7f, 1e-6f);
    EXPECT_EQ(moved[0].normal, s.vertices[0].normal);
}

TEST(StaticModels, BrokenFilesLeaveTheRendererEmpty)
{
    const fs::path dir = scratch("broken");
    std::ofstream(dir / "junk.glb") << "not a model";
    writeGltf(dir / "wild.glb", false, 1.0f, true, true, false, true);
    // A file that parses but has only a named node and some buffer bytes, so it gets past the
    // parser and fails for want of a mesh.
    tinygltf::Model empty;
    empty.asset.version = "2.0";
    empty.nodes.resize(1);
    empty.nodes[0].name = "nothing here";
    empty.buffers.resize(1);
    empty.buffers[0].data.assign(16, 0);
    tinygltf::TinyGLTF writer;
    ASSERT_TRUE(writer.WriteGltfSceneToFile(&empty, (dir / "nomesh.glb").string(), false, true, false, true));

    struct Case {
        const char* file;
        const char* message;
    };
    for (const Case& c : {Case{"missing.glb", "static glb: parse failed: "}, Case{"junk.glb", "static glb: parse failed: "},
                          Case{"nomesh.glb", "static glb: no mesh data in "}}) {
        // A new device for every file, so that its list of buffers is empty unless this load made
        // one.
        RecordingDevice dev;
        StaticModelRenderer r;
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(r.init(dev, (dir / c.file).string()));
        const std::string err = ::testing::internal::GetCapturedStderr();
        // Searched for rather than compared, since the message goes on after the colon with text
        // this test does not fix.
        EXPECT_NE(err.find(std::string("[warn]  ") + c.message), std::string::npos) << err;
        EXPECT_TRUE(dev.bufferSizes.empty());
        // Drawing with a renderer whose init failed must be harmless: callers may go on without
        // checking.
        r.drawWorld(glm::mat4(1.0f), glm::mat4(1.0f), {}, 1.0f, DynamicLightSet{}, {}, 1, 2, 0);
        EXPECT_TRUE(dev.encoder.draws.empty());
    }

    // An index past its primitive's vertices is dropped rather than drawn.
    StaticModel wild;
    ASSERT_TRUE(loadStaticModel((dir / "wild.glb").string(), wild));
    // Six vertices were loaded. The bad index would be 7 in the first primitive and 3 + 7 = 10 in
    // the second, so either one left in would fail.
    for (uint32_t i : wild.indices)
        EXPECT_LT(i, wild.vertices.size());
}

TEST(StaticModels, TwoDrawsAndTheViewModelProjection)
{
    const fs::path dir = scratch("draws");
    writeGltf(dir / "glass.glb", true, 0.5f, true, true, false);
    RecordingDevice dev;
    StaticModelRenderer r;
    ASSERT_TRUE(r.init(dev, (dir / "glass.glb").string()));
    r.drawWorld(glm::mat4(1.0f), glm::mat4(1.0f), {}, 1.0f, DynamicLightSet{}, {}, 1, 2, 0);
    // One draw for the opaque range and one for the translucent: indices 0 to 2, then three from
    // index 3 with the blending pipeline.
    ASSERT_EQ(dev.encoder.draws.size(), 2u);
    EXPECT_EQ(dev.encoder.draws[0].count, 3u);
    EXPECT_EQ(dev.encoder.draws[1].first, 3u);
    EXPECT_EQ(dev.encoder.draws[1].pipeline, r.translucentPipeline.id);
    dev.encoder.clear();
    r.drawViewmodel(2.0f, glm::mat4(1.0f), 1.0f, {glm::vec3(0, 1, 0)});
    // 0.70020753 is the tangent of 35 degrees, so the hand is projected with a 70 degree field of
    // view at the given aspect of 2: 1 / (2 * 0.7002) = 0.714. It does not use the world camera's
    // projection.
    EXPECT_NEAR(dev.encoder.mat4s["uMVP"][0][0], 1.0f / (2.0f * 0.70020753f), 1e-6f);
    // The light count and the fog are set for the hand as well, so that it does not keep what the
    // world draw left behind. A fog start of 1e9 puts fog out of reach.
    EXPECT_EQ(dev.encoder.ints["uDynLightCount"], 0);
    EXPECT_EQ(dev.encoder.floats["uFogStart"], 1e9f);
    // After destroy the renderer must behave like one that was not loaded, and draw nothing.
    r.destroy();
    dev.encoder.clear();
    r.drawWorld(glm::mat4(1.0f), glm::mat4(1.0f), {}, 1.0f, DynamicLightSet{}, {}, 1, 2, 0);
    EXPECT_TRUE(dev.encoder.draws.empty());
}

TEST(FarTerrainThreads, WorkerBuildsTilesAndTheStreamedDistanceClearsThem)
{
    BlockRegistry::init();
    RecordingDevice dev;
    FarTerrain far;
    ASSERT_TRUE(far.init(dev));
    SuperflatConfig flat;
    WorldGen gen(3, GenMode::Superflat, flat);
    // With the cap down at 8, a distance of 12 leaves a ring for far terrain to fill.
    Settings::setLowMemoryActive(true);
    // A worker that does not finish fails the check after the loop within a minute instead of
    // hanging the run.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    do {
        // Called again on every turn, because finished tiles are taken over from the worker by
        // update on this thread; the short sleep gives the worker room.
        far.update(gen, glm::vec3(0.0f), 12);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    } while (far.loading() && std::chrono::steady_clock::now() < until);
    EXPECT_FALSE(far.loading());
    EXPECT_GT(far.builtTiles(), 0u);
    // Each tile costs the same 6144 * 24 = 147456 bytes, so memory must follow the tile count
    // exactly.
    EXPECT_EQ(far.gpuBytes(), far.builtTiles() * 6144u * 24u);
    far.update(gen, glm::vec3(0.0f), 8); // at the streamed distance: everything goes
    EXPECT_EQ(far.builtTiles(), 0u);
    EXPECT_EQ(far.gpuBytes(), 0u);
    Settings::setLowMemoryActive(false);
    far.update(gen, glm::vec3(0.0f), 12); // cap 28 again: nothing to build
    EXPECT_EQ(far.wantedTiles(), 0u);
}

TEST(TextureExport, NumberedFilesGoOthersStay)
{
    BlockRegistry::init();
    const fs::path dir = scratch("blocks");
    // Only the first name has the full pattern of digits, an underscore, a name and .png. The
    // others each miss one part: no underscore in the second and third, another extension in the
    // last two.
    for (const char* name : {"0001_stone.png", "0001.png", "01stone.png", "12_x.txt", "notes.txt"})
        std::ofstream(dir / name) << "x";
    // Its name fits the pattern but it is a folder, and the clean-up removes files only.
    fs::create_directories(dir / "0002_dir.png");
    ASSERT_TRUE(AtlasBuilder::exportBlockTextures(dir.string()));
    EXPECT_FALSE(fs::exists(dir / "0001_stone.png"));
    for (const char* kept : {"0001.png", "01stone.png", "12_x.txt", "notes.txt", "0002_dir.png"})
        EXPECT_TRUE(fs::exists(dir / kept)) << kept;
    EXPECT_TRUE(fs::exists(dir / "stone.png"));
    EXPECT_TRUE(fs::exists(dir / "atlas.png"));
    std::ifstream readme(dir / "README.txt");
    std::string first;
    std::getline(readme, first);
    EXPECT_EQ(first, "TEVAK 2 BLOCK TEXTURES");

    // Below a regular file no folder can be made: nothing is written.
    EXPECT_FALSE(AtlasBuilder::exportBlockTextures((dir / "notes.txt" / "sub").string()));
}

// Read in binary so that the comparison is byte for byte, line endings included. A missing file
// reads as an empty string, so a text that vanished shows up as a difference.
std::string fileText(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// An export stopped by a full disk says so and leaves every text file of the
// earlier export whole.
TEST(TextureExport, AFailedExportKeepsTheEarlierTextFilesWhole)
{
    BlockRegistry::init();
    ItemRegistry::init();
    struct Case {
        const char* name;
        bool (*run)(const std::string&);
        std::vector<const char*> texts;
    };
    // The item export has every kind of text file the block export has, and one more.
    const Case cases[] = {
        {"items", AtlasBuilder::exportItemTextures, {"manifest.txt", "README.txt", "numeric_item_id_conversion.csv"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = scratch(std::string("full_") + c.name);
        ASSERT_TRUE(c.run(dir.string()));
        // Holds the texts of the complete first export, in the order of c.texts, for comparison
        // after the cut-short one.
        std::vector<std::string> before;
        for (const char* t : c.texts)
            before.push_back(fileText(dir / t));
        // before[0] is the manifest because it is listed first. If it fitted under the limit, the
        // second export would not be cut short where the test needs it.
        ASSERT_GT(before[0].size(), 8192u) << "the manifest must be larger than the limit below";
        // 8 KiB: every single texture fits, the manifest and the sheet do not.
        EXPECT_FALSE(testsupport::saveWithFileLimit(8192, [&] { return c.run(dir.string()); }))
            << "the cut-short export was reported as done";
        // The text must be the earlier one in full, neither half written nor empty. That takes
        // writing to a temporary file and replacing the old one only when it is complete.
        for (size_t i = 0; i < c.texts.size(); ++i)
            EXPECT_EQ(fileText(dir / c.texts[i]), before[i]) << c.texts[i];
        // The temporary file must not be left lying about after the failure either.
        EXPECT_FALSE(fs::exists(dir / "manifest.txt.tmp"));
    }
}

TEST(TextureExport, SafeItemNames)
{
    ItemDef item;
    struct Case {
        const char* name;
        int id;
        const char* safe;
    };
    // Letters, digits, hyphens and underscores stay, and any other character in these names
    // becomes one underscore: "../up" has two dots and a slash, hence three. An empty name falls
    // back to the id.
    for (const Case& c : {Case{"", 12, "item_12"}, Case{"fly agaric.v2", 3, "fly_agaric_v2"},
                          Case{"ok-name_1", 4, "ok-name_1"}, Case{"../up", 5, "___up"}}) {
        item.name = c.name;
        EXPECT_EQ(AtlasBuilder::safeItemName(item, c.id), c.safe);
    }
}

// A Jorv pocket is lit from the ambient floor its genome rolled; a legacy
// genome keeps 0.14.
TEST(WorldPass, APocketIsLitByItsGenomesAmbient)
{
    // A fixed seed, so every run tests the same roll.
    const JorvGenome rolled = jorvGenomeRoll(0x5EED1234u, JorvBias{});
    JorvGenome legacy = rolled;
    // The copy differs from the roll in its version alone, so a different ambient can come only
    // from the version being looked at.
    legacy.version = 1;
    struct Case {
        const char* what;
        const JorvGenome* genome;
        float ambient;
    };
    const Case cases[] = {
        {"rolled", &rolled, rolled.ambientLight},
        {"legacy", &legacy, 0.14f},
    };
    ASSERT_NE(rolled.ambientLight, 0.14f) << "a roll the legacy floor cannot pass for";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PassRig rig;
        Dimension pocket(DimId::JorvPocket, 7, "", false, GenMode::Overworld, SuperflatConfig{});
        pocket.generator().setJorvGenome(*c.genome);
        rig.ctx.currentDimension = [&] { return &pocket; };
        // The boost and fullbright both bear on the ambient light, so they are off to leave the
        // genome's value by itself.
        rig.settings.ambientBoost = 0.0f;
        rig.player.fullbright = false;
        (*rig.pass)(SkyParams{}, {});
        ASSERT_EQ(rig.device.encoder.floats.count("uAmbient"), 1u);
        EXPECT_FLOAT_EQ(rig.device.encoder.floats["uAmbient"], c.ambient);
    }
}

// A portal view into a Jorv pocket from another dimension takes the pocket's
// own atmosphere, as the player standing in it sees it; a legacy genome too.
TEST(WorldPass, APocketSeenFromElsewhereHasItsGenomesAtmosphere)
{
    const JorvGenome rolled = jorvGenomeRoll(0x5EED1234u, JorvBias{});
    JorvGenome legacy = rolled;
    legacy.version = 1;
    // The list needs one pointer type throughout, and legacy is not const, hence the cast.
    for (const JorvGenome* genome : {&rolled, static_cast<const JorvGenome*>(&legacy)}) {
        SCOPED_TRACE(genome->version);
        PassRig rig;
        Dimension pocket(DimId::JorvPocket, 7, "", false, GenMode::Overworld, SuperflatConfig{});
        pocket.generator().setJorvGenome(*genome);
        // The player stays in the overworld, which is still the current dimension; only the
        // override names the pocket. Atmosphere taken from the player's dimension would give the
        // wrong fog.
        rig.override.active = true;
        rig.override.dimension = &pocket;
        rig.override.portalIndex = 0;
        (*rig.pass)(SkyParams{}, {});
        // The pocket's plain sky comes first and the genome's atmosphere goes on top of it, which
        // is the order the pass's result has to match.
        SkyParams want = dimSky(DimId::JorvPocket, SkyParams{});
        const glm::vec3 plain = want.fogColor;
        applyJorvAtmosphere(want, *genome);
        ASSERT_NE(want.fogColor, plain) << "a genome whose fog the plain sky could pass for";
        ASSERT_EQ(rig.device.encoder.vec3s.count("uFogColor"), 1u);
        // Compared exactly, since both sides come from the same functions and the same genome.
        EXPECT_EQ(rig.device.encoder.vec3s["uFogColor"], want.fogColor);
    }
}

// The showroom's cars and shotgun stand wherever the world put a dealership in
// sight, whether or not the player has been near it: the pass finds the sites
// itself, keyed by the world, and draws none past the render distance or
// outside the overworld.
TEST(WorldPass, DealershipsInSightShowTheirCarsAndShotgun)
{
    const fs::path dir = scratch("showroom");
    writeGltf(dir / "car.glb", false, 1.0f, true, true, false);
    writeGltf(dir / "gun.glb", false, 1.0f, true, true, false);
    PassRig rig;
    StaticModelRenderer car, gun;
    ASSERT_TRUE(car.init(rig.device, (dir / "car.glb").string()));
    ASSERT_TRUE(gun.init(rig.device, (dir / "gun.glb").string()));
    // Cars and gun are told apart in the recorded draws by pipeline alone, so the counts below
    // rest on these ids being different.
    ASSERT_NE(car.opaquePipeline.id, gun.opaquePipeline.id);
    // All three car models are one renderer, so the draws of every slot add up under a single
    // pipeline.
    rig.ctx.carModels = {&car, &car, &car};
    rig.ctx.shotgunModel = &gun;
    uint8_t taken = 0;
    bool shotgunTaken = false;
    // The pass gets pointers to these two locals, so each case changes what is gone just by
    // assigning them.
    rig.ctx.dealershipCarsTaken = &taken;
    rig.ctx.dealershipShotgunTaken = &shotgunTaken;
    rig.args.rd = 8; // the showroom shows within 8 * 16 + 64 blocks
    glm::ivec3 site(0);
    ASSERT_TRUE(Structures::nearestEVCODealership(rig.dim.generator(), 0, 0, site));
    auto drawsOf = [&](const StaticModelRenderer& r) {
        return std::count_if(rig.device.encoder.draws.begin(), rig.device.encoder.draws.end(),
                             [&](const rendertest::RecordedDraw& d) { return d.pipeline == r.opaquePipeline.id; });
    };
    struct Case {
        const char* what;
        float away;   // blocks east of the site
        uint8_t taken;
        bool shotgunTaken;
        bool otherDimension;
        long cars, guns;
    };
    // The reach is 8 * 16 + 64 = 192 blocks, with one row half a block inside it and one half a
    // block outside. The mask 0b01010 has bits 1 and 3 set, so two of the five cars are gone and 3
    // remain.
    const Case cases[] = {
        {"in the yard", 3.0f, 0, false, false, 5, 1},
        {"far off, never visited", 191.5f, 0, false, false, 5, 1},
        {"past the render distance", 192.5f, 0, false, false, 0, 0},
        {"two cars and the gun gone", 60.0f, 0b01010, true, false, 3, 0},
        {"from another dimension", 3.0f, 0, false, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        taken = c.taken;
        shotgunTaken = c.shotgunTaken;
        rig.player.pos = glm::vec3(site.x + 0.5f + c.away, 120.0f, site.z + 0.5f);
        rig.ctx.currentDimension = [&rig, &c] { return c.otherDimension ? &rig.other : &rig.dim; };
        rig.device.encoder.clear();
        (*rig.pass)(SkyParams{}, {});
        EXPECT_EQ(drawsOf(car), c.cars);
        EXPECT_EQ(drawsOf(gun), c.guns);
        // Nothing was placed, so there is no model matrix of this case to check.
        if (c.cars == 0)
            continue;
        // The last model placed stands on the yard's ground: the gun in its case,
        // else the car of the last slot still there.
        const float floor = static_cast<float>(rig.dim.generator().terrainHeightAt(site.x, site.z)) + 1.03f;
        // Slot 4 is the fifth and last car. It is still there in the case with cars missing, whose
        // mask takes slots 1 and 3.
        const glm::vec2 slot4 = dealershipCarOffset(4);
        const glm::vec3 want = c.guns > 0 ? glm::vec3(site.x, floor + 1.15f, site.z + 5.5f)
                                          : glm::vec3(site.x + slot4.x, floor, site.z + slot4.y);
        const StaticModel& m = (c.guns > 0 ? gun : car).model;
        const glm::vec3 centre = (m.boundsMin + m.boundsMax) * 0.5f;
        // The encoder keeps the last matrix set, so this is the last model placed. The middle of
        // its underside, taken from the model's bounds, is carried into the world and must land on
        // the expected spot.
        const glm::vec3 placed(rig.device.encoder.mat4s["uModel"] * glm::vec4(centre.x, m.boundsMin.y, centre.z, 1.0f));
        EXPECT_LT(glm::length(placed - want), 1e-3f) << placed.x << " " << placed.y << " " << placed.z;
    }
    // Sites are looked for well past the render distance, so that walking on
    // inside one 128-block cell brings a far showroom into sight: step from 250
    // blocks off to 150 without leaving the cell, along whichever axis allows.
    bool walked = false;
    // Axes 0 to 3 are east, west, south and north: the first two move along x, the others along z,
    // and odd ones go the negative way.
    for (int axis = 0; axis < 4 && !walked; ++axis) {
        const int sign = axis % 2 == 0 ? 1 : -1;
        const int centre = axis < 2 ? site.x : site.z;
        const int far = centre + sign * 250, near = centre + sign * 150;
        // A shift by 7 divides by 128 and rounds down, for negative coordinates as well. With the
        // site at 0, both 150 and 250 lie in cell 1; with it at 10, 160 is in cell 1 but 260 in
        // cell 2, and the axis is skipped.
        const int cell = far >> 7;
        if ((near >> 7) != cell)
            continue;
        auto at = [&](int v) {
            return axis < 2 ? glm::vec3(v + 0.5f, 120.0f, site.z + 0.5f) : glm::vec3(site.x + 0.5f, 120.0f, v + 0.5f);
        };
        taken = 0;
        shotgunTaken = false;
        rig.ctx.currentDimension = [&rig] { return &rig.dim; };
        // The first pass, at 250 blocks, is out of reach but makes the search for sites. The
        // second stays in the same cell, so it has to find the showroom among the sites already
        // looked up.
        rig.player.pos = at(far);
        (*rig.pass)(SkyParams{}, {});
        rig.player.pos = at(near);
        rig.device.encoder.clear();
        (*rig.pass)(SkyParams{}, {});
        EXPECT_EQ(drawsOf(car), 5);
        walked = true;
    }
    // If every axis were skipped, the walk would have tested nothing, so that counts as a failure.
    EXPECT_TRUE(walked) << "no axis keeps 150 and 250 blocks off in one cell";
    // Another world puts its dealership elsewhere: on the same spot, in that
    // world, no showroom stands.
    std::unique_ptr<Dimension> other;
    // Starts past 7, the seed of the rig's own world.
    for (uint32_t seed = 8; seed < 40 && other == nullptr; ++seed) {
        auto d = std::make_unique<Dimension>(DimId::Overworld, seed, "", false, GenMode::Overworld, SuperflatConfig{});
        glm::ivec3 there(0);
        ASSERT_TRUE(Structures::nearestEVCODealership(d->generator(), 0, 0, there));
        // More than 600 blocks apart along the two axes together, so the other world's nearest
        // showroom cannot come into view near this site.
        if (std::abs(there.x - site.x) + std::abs(there.z - site.z) > 600)
            other = std::move(d);
    }
    ASSERT_NE(other, nullptr) << "a world whose dealership stands far from this one's";
    Dimension& elsewhere = *other;
    taken = 0;
    shotgunTaken = false;
    // One pass in the first world on this spot, then one in the second without moving. Sites
    // remembered by position alone would bring the first world's cars along.
    rig.player.pos = glm::vec3(site.x + 3.5f, 120.0f, site.z + 0.5f);
    rig.ctx.currentDimension = [&rig] { return &rig.dim; };
    (*rig.pass)(SkyParams{}, {});
    rig.ctx.currentDimension = [&elsewhere] { return &elsewhere; };
    rig.device.encoder.clear();
    (*rig.pass)(SkyParams{}, {});
    EXPECT_EQ(drawsOf(car), 0);
    car.destroy();
    gun.destroy();
}

// In the Sol view the player's own body takes the moveset's pose and faces
// where the moveset runs, whichever way the orbit camera looks; a capture's
// forced pose takes the moveset's place. The grab highlight boxes the creature
// a grab would take.
TEST(WorldPass, TheSolBodyTakesTheMovesetsPoseFacingAndGrab)
{
    PassRig rig;
    ItemRegistry::init();
    PlayerSkinRenderer skins;
    SelectionRenderer selection;
    ASSERT_TRUE(skins.init(rig.device));
    ASSERT_TRUE(selection.init(rig.device));
    EntityManager entities(rig.dim.world, 7, DimId::Overworld);
    // The only entity, and so the one a highlight of 0 stands for.
    entities.spawn(EntityType::Cow, {3.5f, 120.0f, 0.5f});
    rig.ctx.skins = &skins;
    rig.ctx.selection = &selection;
    rig.ctx.entitiesOf = [&](const Dimension&) { return &entities; };
    rig.ctx.camera.inGame = true;
    rig.player.mode = GameMode::Sol;
    rig.player.pos = {0.5f, 120.0f, 0.5f};
    // Neither camera yaw used below, 0 or 130, equals this facing, so a body turned by the camera
    // would be noticed.
    rig.controller.sol.facingYaw = 40.0f;
    auto drawBody = [&](SolAction action, float cameraYaw, bool forced) {
        rig.controller.sol.action = action;
        rig.player.camera.yaw = cameraYaw;
        rig.ctx.solPoseOverride = forced;
        // The dive pose is handed over on every call but may count only when the override is on.
        // The idle call with it off proves that it is otherwise ignored.
        rig.ctx.solPose = SolMoveset::poseFor(SolAction::Dive, 0.0f, 0.0f, 0.0f, 0.0f);
        rig.device.encoder.clear();
        (*rig.pass)(SkyParams{}, {});
        return rig.device.encoder.mat4s["uModel"]; // the last body part drawn
    };
    const glm::mat4 idle = drawBody(SolAction::Idle, 0.0f, false);
    const glm::mat4 dive = drawBody(SolAction::Dive, 0.0f, false);
    EXPECT_NE(idle, dive) << "the moveset's pose";
    EXPECT_EQ(drawBody(SolAction::Dive, 130.0f, false), dive) << "the moveset's facing, not the camera's";
    EXPECT_EQ(drawBody(SolAction::Idle, 0.0f, true), dive) << "a forced pose";

    // -1 stands for no creature. 1 lies past the single cow and must draw nothing rather than read
    // beyond the list.
    auto boxes = [&](int32_t highlight) {
        rig.controller.grabHighlight = highlight;
        rig.device.encoder.clear();
        (*rig.pass)(SkyParams{}, {});
        return std::count_if(rig.device.encoder.draws.begin(), rig.device.encoder.draws.end(),
                             [&](const rendertest::RecordedDraw& d) { return d.pipeline == selection.boxPipeline.id; });
    };
    EXPECT_EQ(boxes(-1), 0);
    EXPECT_GT(boxes(0), 0);
    EXPECT_EQ(boxes(1), 0) << "no such entity";
}

// Another player in a Sol mode takes the moveset's pose of its record; an
// action past the last one is drawn as the last one.
TEST(WorldPass, ARemoteSolPlayerTakesItsRecordsPose)
{
    // Compares every byte, so any field that differs, however slightly, tells two poses apart.
    auto same = [](const SolPose& a, const SolPose& b) { return std::memcmp(&a, &b, sizeof(SolPose)) == 0; };
    net::RemotePlayer r;
    r.gameMode = static_cast<uint8_t>(GameMode::SolQuorrin);
    r.solParams = {0.3f, -2.0f, 1.1f, 15.0f};
    // The record's second parameter is -2 but the expected pose is made with 2: the sign must not
    // show in the pose.
    auto poseOf = [&](SolAction a) { return SolMoveset::poseFor(a, 0.3f, 2.0f, 1.1f, 15.0f); };
    // If these two poses were alike, the rows for actions past the end could not tell the last
    // action from the first.
    ASSERT_FALSE(same(poseOf(SolAction::BirdGlide), poseOf(SolAction::Idle)));
    struct Case {
        uint8_t sent;
        SolAction drawn;
    };
    // BirdGlide is action 26, the last. 27 is one past it and 255 the largest a byte can hold;
    // both must be brought back to 26 before the value is used as an action.
    for (const Case c : {Case{0, SolAction::Idle}, {static_cast<uint8_t>(SolAction::Dive), SolAction::Dive},
                         {26, SolAction::BirdGlide}, {27, SolAction::BirdGlide}, {255, SolAction::BirdGlide}}) {
        r.solAction = c.sent;
        const std::optional<SolPose> pose = remotePlayerPose(r);
        ASSERT_TRUE(pose.has_value()) << int(c.sent);
        EXPECT_TRUE(same(*pose, poseOf(c.drawn))) << int(c.sent);
    }
    r.gameMode = static_cast<uint8_t>(GameMode::Survival);
    EXPECT_FALSE(remotePlayerPose(r).has_value()) << "outside the Sol modes";
}

// Every blob the liquid gun has in flight is drawn, the one that only shows a
// thrown water or lava parcel included; water draws clear, lava glowing.
TEST(WorldPass, EveryLiquidGunBlobIsDrawnWithItsModesLook)
{
    struct Case {
        const char* what;
        LiquidMode mode;
        bool visualOnly;
        bool droplet;
        int kind;
    };
    const Case cases[] = {
        {"a propulsion blob", LiquidMode::Propulsion, false, false, 0},
        {"a lubricant droplet", LiquidMode::Lubricant, false, true, 0},
        {"the blob showing a water parcel", LiquidMode::Water, true, false, 1},
        {"the blob showing a lava parcel", LiquidMode::Lava, true, false, 2},
        {"a water splash droplet", LiquidMode::Water, true, true, 1},
    };
    std::vector<GelBlob> blobs;
    for (size_t i = 0; i < std::size(cases); ++i) {
        GelBlob b;
        b.pos = glm::vec3(static_cast<float>(i), 70.0f, 0.0f);
        b.vel = glm::vec3(0.0f, -3.0f, 1.0f);
        b.mode = static_cast<uint8_t>(cases[i].mode);
        b.visualOnly = cases[i].visualOnly;
        b.droplet = cases[i].droplet;
        // Radii run 0.10, 0.11, 0.12 and so on, and the positions differ too, so each result can
        // be traced to its own blob.
        b.radius = 0.1f + 0.01f * static_cast<float>(i);
        blobs.push_back(b);
    }
    const std::vector<MobRenderer::LiquidBlobVisual> drawn = liquidGunBlobVisuals(blobs);
    // One visual for each blob, in the same order, which the comparison by index below relies on.
    // Blobs marked visualOnly must not be filtered out.
    ASSERT_EQ(drawn.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(drawn[i].position, blobs[i].pos) << c.what;
        EXPECT_EQ(drawn[i].velocity, blobs[i].vel) << c.what;
        EXPECT_EQ(drawn[i].radius, blobs[i].radius) << c.what;
        EXPECT_EQ(drawn[i].color, liquidModeColor(static_cast<LiquidMode>(blobs[i].mode))) << c.what;
        EXPECT_EQ(drawn[i].kind, c.kind) << c.what;
    }
}

// The story town's figures are drawn only where the column they stand on has
// a mesh; a figure half a block west of x 0 stands in the column west of it.
TEST(WorldPass, TownFiguresStandOnlyOnDrawnColumns)
{
    ChunkRenderMap renders;
    // Two columns count as drawn, both without geometry: only the presence of the key matters.
    renders[ChunkPos{0, 0}];
    renders[ChunkPos{1, -1}];
    struct Case {
        const char* what;
        glm::vec3 at;
        bool shown;
    };
    // A column is found by rounding down: -0.5 / 16 gives -1, and (-1, 0) has no mesh, while
    // rounding towards zero would wrongly give the drawn (0, 0). (20, -3) falls in (1, -1), which
    // is drawn, and x 40 falls in column 2, which is not.
    const Case cases[] = {
        {"inside a drawn column", {3.0f, 83.0f, 4.0f}, true},
        {"just west of x 0: the column west of it", {-0.5f, 83.0f, 4.0f}, false},
        {"just north of z 0 in a drawn column", {20.0f, 83.0f, -3.0f}, true},
        {"over a column not drawn yet", {40.0f, 83.0f, 4.0f}, false},
    };
    std::vector<Entity> actors;
    for (const Case& c : cases) {
        Entity e;
        e.pos = c.at;
        // Net ids run from 1 in the order of the cases. The result leaves figures out, so its
        // positions no longer match and the lookup below goes by id.
        e.netId = static_cast<uint32_t>(actors.size() + 1);
        actors.push_back(e);
    }
    const std::vector<Entity> shown = actorsOnDrawnColumns(actors, &renders);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const bool drawn = std::any_of(shown.begin(), shown.end(), [&](const Entity& e) { return e.netId == actors[i].netId; });
        EXPECT_EQ(drawn, cases[i].shown) << cases[i].what;
    }
    EXPECT_TRUE(actorsOnDrawnColumns(actors, nullptr).empty()) << "no render map: nothing drawn";
}

// A trip's figures appear once the trip shows, not at the dose, and are lit
// by the cell at their middle: half a block above the feet.
TEST(WorldPass, TripFiguresShowWithTheTripAndTakeTheirOwnCellsLight)
{
    PassRig rig;
    PlayerSkinRenderer skins;
    ASSERT_TRUE(skins.init(rig.device));
    rig.ctx.skins = &skins;
    // Full sky light up to y 63, none from y 64.
    for (int cz = -2; cz <= 2; ++cz) {
        for (int cx = -2; cx <= 2; ++cx) {
            auto chunk = std::make_shared<Chunk>(ChunkPos{cx, cz});
            // Section 4 covers y 64 to 79, at 16 blocks a section. Darkening it puts the edge
            // between light and dark right above the figure's cell.
            chunk->section(4).fillSky(0);
            chunk->setState(Chunk::State::Stitched);
            rig.dim.world.insertChunk(chunk);
        }
    }
    auto drawCount = [&] {
        rig.device.encoder.clear();
        (*rig.pass)(SkyParams{}, {});
        return rig.device.encoder.draws.size();
    };
    // The draws of the same scene with no trip at all, which a dose that has not shown yet must
    // match.
    const size_t without = drawCount();

    MushroomTrip trip;
    rig.ctx.trip = &trip;
    trip.consume(1, false, false);
    TripSenses senses;
    // With feet at 63.2 the middle is at 63.7, still in the lit cell 63. Sampled a whole block up,
    // at 64.2, the figure would be dark.
    senses.position = {0.5f, 63.2f, 0.5f};
    senses.staged = true;
    senses.playerName = "tester";
    trip.spawnPhantom(senses);
    ASSERT_EQ(trip.phantoms().size(), 1u);
    ASSERT_NEAR(trip.phantoms()[0].pos.y, 63.2f, 1e-4f);
    // The phantom exists already, so it is the trip's strength, still at nothing before the first
    // tick, that keeps it from being drawn.
    EXPECT_EQ(drawCount(), without) << "the dose has not shown yet";

    // The tick lets the smoothed intensity rise above 0, which the next line makes sure of before
    // expecting any figure.
    trip.tick(0.1f);
    ASSERT_GT(trip.smoothedIntensity(), 0.0f);
    EXPECT_GT(drawCount(), without);
    ASSERT_EQ(rig.device.encoder.floats.count("uLight"), 1u);
    EXPECT_FLOAT_EQ(rig.device.encoder.floats["uLight"], 1.0f) << "lit from y 63, not the dark cell above";
}

// The Zuvovoz is drawn with what it holds, in the host's world and in a guest's
// copy of it, where what a mob holds comes as the item it shows.
TEST(WorldPass, TheZuvovozShowsWhatItHoldsOnEitherSide)
{
    PassRig rig;
    ItemRegistry::init();
    PlayerSkinRenderer skins;
    MobRenderer mobs;
    ASSERT_TRUE(skins.init(rig.device));
    ASSERT_TRUE(mobs.init(rig.device));
    Texture atlas;
    // No pixels are given: the draws need a texture to bind, and its contents do not matter to a
    // count.
    atlas.create2D(rig.device, 16, 16, nullptr, true);
    rig.ctx.skins = &skins;
    rig.ctx.mobs = &mobs;
    rig.ctx.blockAtlas = &atlas;
    rig.player.pos = {0.5f, 120.0f, 0.5f};
    auto drawCount = [&](const Entity& boss) {
        // A new manager for each call, so that exactly one creature is in the scene whenever the
        // draws are counted.
        EntityManager entities(rig.dim.world, 7, DimId::Overworld);
        entities.queue(Entity(boss));
        entities.flushPending();
        rig.ctx.entitiesOf = [&](const Dimension&) { return &entities; };
        rig.device.encoder.clear();
        (*rig.pass)(SkyParams{}, {});
        // The lambda refers to the manager above, which ends with this call, so it must not stay
        // in the context.
        rig.ctx.entitiesOf = nullptr;
        return rig.device.encoder.draws.size();
    };
    EntityManager maker(rig.dim.world, 7, DimId::Overworld);
    Entity armed = maker.makeMob(EntityType::Zuvovoz, {4.5f, 120.0f, 0.5f});
    // Copied before the hands are set, so the two differ in the item alone and extra draws can
    // come only from it.
    Entity bare = armed;
    bare.equipMain = ITEM_NONE;
    armed.equipMain = items::IronSword;
    const size_t without = drawCount(bare);
    const size_t hosts = drawCount(armed);
    EXPECT_GT(hosts, without) << "the host draws the sword in its hand";
    // The round trip through the replicated state is what a guest gets. The two guest copies are
    // compared with each other rather than with the host's, so anything else the state leaves out
    // is missing on both sides.
    const auto copy = [](const Entity& e) { return entityOfMobState(mobStateOf(e, DimId::Overworld)); };
    EXPECT_GT(drawCount(copy(armed)), drawCount(copy(bare))) << "and so does the guest's game";
}

// In the pass: the story town's figure at home in column (0, 0) is drawn once
// that column has a mesh, and not while only some other column has one.
TEST(WorldPass, TheStoryTownIsDrawnOnlyWhereItsGroundIs)
{
    PassRig rig;
    ItemRegistry::init();
    MobRenderer mobs;
    ASSERT_TRUE(mobs.init(rig.device));
    Texture atlas;
    atlas.create2D(rig.device, 16, 16, nullptr, true);
    LevelData level;
    rig.ctx.mobs = &mobs;
    rig.ctx.blockAtlas = &atlas;
    rig.ctx.level = &level;
    rig.player.pos = {0.5f, 90.0f, 0.5f};
    // Only the story switch differs between two calls, and each call sets it itself, so the two
    // counts in one comparison may be taken in either order.
    auto drawCount = [&](bool story) {
        level.dodivuv.enabled = story;
        rig.device.encoder.clear();
        (*rig.pass)(SkyParams{}, {});
        return rig.device.encoder.draws.size();
    };
    // Column (5, 5) covers blocks 80 to 95, far from the figure at (0, 0). The map is not empty,
    // though, so this tells the right column from just any column.
    rig.renders[ChunkPos{5, 5}];
    EXPECT_EQ(drawCount(true), drawCount(false)) << "no figure stands on column (5, 5)";
    rig.renders[ChunkPos{0, 0}];
    EXPECT_GT(drawCount(true), drawCount(false)) << "the figure at home at (0, 83, 0)";
}

// The liquid gun's blobs in flight are drawn before the story town's figures:
// with both in view, the blob's draws come where they come alone and the
// figures' draws follow them.
TEST(WorldPass, LiquidGunBlobsComeBeforeTheStoryTown)
{
    PassRig rig;
    ItemRegistry::init();
    MobRenderer mobs;
    ASSERT_TRUE(mobs.init(rig.device));
    Texture atlas;
    atlas.create2D(rig.device, 16, 16, nullptr, true);
    LevelData level;
    PortalGunState gun;
    rig.ctx.mobs = &mobs;
    rig.ctx.blockAtlas = &atlas;
    rig.ctx.level = &level;
    rig.ctx.portalGun = &gun;
    rig.player.pos = {0.5f, 90.0f, 0.5f};
    rig.renders[ChunkPos{0, 0}];
    GelBlob blob;
    blob.pos = {2.5f, 90.0f, 0.5f};
    blob.mode = static_cast<uint8_t>(LiquidMode::Propulsion);
    // Sets both switches afresh on every call and returns a copy of the draws, as the next call
    // clears the encoder's list.
    auto draws = [&](bool town, bool blobs) {
        level.dodivuv.enabled = town;
        gun.liquid.blobs.clear();
        if (blobs)
            gun.liquid.blobs.push_back(blob);
        rig.device.encoder.clear();
        (*rig.pass)(SkyParams{}, {});
        return rig.device.encoder.draws;
    };
    // Draws count as equal by kind, range and pipeline; uniforms such as positions are not
    // recorded in them.
    const auto same = [](const rendertest::RecordedDraw& a, const rendertest::RecordedDraw& b) {
        return a.kind == b.kind && a.count == b.count && a.first == b.first && a.pipeline == b.pipeline;
    };
    const std::vector<rendertest::RecordedDraw> none = draws(false, false);
    const std::vector<rendertest::RecordedDraw> town = draws(true, false);
    const std::vector<rendertest::RecordedDraw> blobOnly = draws(false, true);
    const std::vector<rendertest::RecordedDraw> both = draws(true, true);
    ASSERT_GT(town.size(), none.size()) << "the figure at home at (0, 83, 0) is drawn";
    ASSERT_GT(blobOnly.size(), none.size()) << "the blob is drawn";
    // Draws present in every run must not be counted twice. With 2 in the empty scene, 10 with the
    // town and 3 with the blob, both together give 10 + 3 - 2 = 11.
    ASSERT_EQ(both.size(), town.size() + blobOnly.size() - none.size());
    // Finds where the town's run first departs from the empty one, which is where its figures
    // begin. In those numbers, with shared draws in front, that is draw 2: the blob's single draw
    // must stand there and the first figure's draw after it, at 3.
    size_t at = 0;
    while (at < none.size() && same(town[at], none[at]))
        ++at;
    const size_t blobDraws = blobOnly.size() - none.size();
    for (size_t i = 0; i < blobDraws; ++i)
        EXPECT_TRUE(same(both[at + i], blobOnly[at + i])) << "draw " << at + i << " is the blob's";
    EXPECT_TRUE(same(both[at + blobDraws], town[at])) << "the figures follow the blob";
}
