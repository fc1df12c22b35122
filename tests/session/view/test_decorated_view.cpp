// A decorated overworld view with the survival HUD, drawn with the real OpenGL
// device: plains beside a forest, the player aiming at the ground in front of
// them with a half-mined block, the hotbar, hearts, energy and stats below.
// The frame is written as decorated_view.png beside the test program; the trees
// must stand where their blocks project, and the HUD where its layout puts it.

#include "support/GlTestSupport.h"
#include "support/LitChunks.h"
#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "entity/Entity.h"
#include "entity/EntityManager.h"
#include "server/Args.h"
#include "session/view/ChunkUniforms.h"
#include "session/view/WorldPass.h"
#include "entity/Player.h"
#include "player/PlayerController.h"
#include "render/AtlasBuilder.h"
#include "render/HudRenderer.h"
#include "render/SelectionRenderer.h"
#include "render/Texture.h"
#include "inventory/Inventory.h"
#include "util/Paths.h"
#include "settings/Settings.h"
#include "platform/Window.h"
#include "world/Chunk.h"
#include "world/ChunkMesher.h"
#include "world/ChunkSnapshot.h"
#include "dimension/Dimension.h"
#include "world/Lighting.h"
#include "world/gen/DecorFrame.h"
#include "world/gen/WorldGen.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <vector>

using namespace tevak2;

namespace {

// The HUD checks near the end of the test use pixel positions such as 678 and 720 that fit this
// frame size, so a change here means working those numbers out again.
constexpr int kW = 1280;
constexpr int kH = 720;
// The tree check looks at trunks up to 60 blocks from the eye, and five chunks each way cover that
// distance wherever in its chunk the player stands. A smaller radius could leave counted trees
// without a mesh.
constexpr int kRadius = 5; // chunks around the eye's column

struct Image {
    // Tightly packed RGB, three bytes a pixel, with the top row first: that is the order project()
    // counts y in and the order the PNG writer expects.
    std::vector<uint8_t> px = std::vector<uint8_t>(static_cast<size_t>(kW) * kH * 3);
    // There is no bounds check, so the caller keeps x and y inside the frame. For example at(2, 1)
    // starts at byte (1 * 1280 + 2) * 3 = 3846.
    glm::ivec3 at(int x, int y) const
    {
        const size_t i = (static_cast<size_t>(y) * kW + static_cast<size_t>(x)) * 3;
        return {px[i], px[i + 1], px[i + 2]};
    }
};

// Sum of the three channel distances, from 0 for equal colours to 765 between black and white. The
// thresholds of 30 and 40 used below are on this scale.
int difference(const glm::ivec3& a, const glm::ivec3& b)
{
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// Turns a world position into a pixel and tells whether it lies in the frame. When it returns
// false, x and y may be untouched or outside the image, so they must not be passed to Image::at.
bool project(const glm::mat4& vp, const glm::vec3& p, int& x, int& y)
{
    const glm::vec4 c = vp * glm::vec4(p, 1.0f);
    // A point at or behind the eye plane has no valid perspective divide; without this test it
    // could come out mirrored into the frame.
    if (c.w <= 0.0f)
        return false;
    x = static_cast<int>((c.x / c.w * 0.5f + 0.5f) * kW);
    // Clip space points up while pixel rows count down, hence the swapped sign. With c.w = 1, a
    // point at (0.5, 0.5) lands on x = 960, y = 180.
    y = static_cast<int>((0.5f - c.y / c.w * 0.5f) * kH);
    return x >= 0 && x < kW && y >= 0 && y < kH;
}

bool treeBlock(const Chunk& c, int x, int y, int z)
{
    return c.getBlockState(x, y, z) == decor::naturalTreeMark && c.getBlock(x, y, z) != BlockId::Air;
}

// Plains with a forest 12 to 40 blocks further along +x, on ground of one level.
std::optional<glm::ivec2> plainsBesideForest(const WorldGen& gen)
{
    // The scan returns its first match, z in the outer loop and x in the inner, so the same
    // generator gives the same spot on each run.
    for (int z = -1500; z <= 1500; z += 16) {
        for (int x = -1500; x <= 1500; x += 8) {
            if (gen.biomeAt(x, z) != Biome::Plains || gen.terrainHeightAt(x, z) < 64)
                continue;
            // Eight samples are taken, at 12, 16, up to 40 blocks. Five must be forest, while all
            // eight must lie within 4 blocks of the starting height so that no hill hides the
            // trees.
            int forest = 0;
            bool level = true;
            for (int d = 12; d <= 40; d += 4) {
                forest += gen.biomeAt(x + d, z) == Biome::Forest;
                level = level && std::abs(gen.terrainHeightAt(x + d, z) - gen.terrainHeightAt(x, z)) <= 4;
            }
            // The sample 4 blocks ahead keeps the foreground plains too, where the aimed block
            // lies.
            if (forest >= 5 && level && gen.biomeAt(x + 4, z) == Biome::Plains)
                return glm::ivec2(x, z);
        }
    }
    return std::nullopt;
}

// A lily pad on a pond above sea level: one chunk in every 4 x 4 of plains,
// forest, meadow or swamp around the origin is generated and searched.
std::optional<glm::ivec3> findLilyPad(const WorldGen& gen)
{
    for (int cz = -40; cz <= 40; cz += 4) {
        for (int cx = -40; cx <= 40; cx += 4) {
            // The biome is asked for at the chunk's middle column before generating, which spares
            // the costly generation for chunks of other biomes.
            const Biome b = gen.biomeAt(cx * 16 + 8, cz * 16 + 8);
            if (b != Biome::Plains && b != Biome::Forest && b != Biome::Meadow && b != Biome::Swamp)
                continue;
            Chunk c(ChunkPos{cx, cz});
            gen.generateChunk(c);
            // The search starts at y = 64, so reading y - 1 stays inside the chunk. The result is
            // the pad's own cell in world coordinates, with water directly below. The chunk itself
            // is dropped on return, so the caller has to generate it again in its world.
            for (int y = 64; y < 200; ++y)
                for (int z = 0; z < 16; ++z)
                    for (int x = 0; x < 16; ++x)
                        if (c.getBlock(x, y, z) == BlockId::LilyPad && c.getBlock(x, y - 1, z) == BlockId::Water)
                            return glm::ivec3(cx * 16 + x, y, cz * 16 + z);
        }
    }
    return std::nullopt;
}

// Supplies the device and window that the test body uses.
class DecoratedView : public test::GlSuite<kW, kH> {};

} // namespace

TEST_F(DecoratedView, TreesAndTheSurvivalHudWhereTheyBelong)
{
    if (device == nullptr)
        GTEST_SKIP() << "no OpenGL 4.1 display";
    BlockRegistry::init();
    ItemRegistry::init();
    Dimension dim(DimId::Overworld, 1337, "", false, GenMode::Overworld, SuperflatConfig{});
    WorldGen& gen = dim.generator();
    World& world = dim.world;
    const std::optional<glm::ivec2> spot = plainsBesideForest(gen);
    ASSERT_TRUE(spot.has_value());

    // The shift rounds down for negative coordinates, where division would round towards zero:
    // -1500 >> 4 is -94, but -1500 / 16 is -93. The second component of spot is the world z.
    const ChunkPos centre{spot->x >> 4, spot->y >> 4};
    const std::vector<ChunkPos> positions = testsupport::buildLitChunks(
        world, gen, {centre.x - kRadius, centre.z - kRadius}, {centre.x + kRadius, centre.z + kRadius});
    ChunkArena arena(device);
    ChunkRenderMap renders;
    // Meshes from the blocks as they are at the time of the call. It runs again after the trees
    // are removed, because the frames are drawn from these meshes and not from the blocks.
    auto meshAll = [&] {
        for (const ChunkPos& p : positions)
            applyMeshResult(arena, gen, renders, p, ChunkMesher::mesh(*makeSnapshot(world, p)));
    };
    meshAll();

    Texture atlas = AtlasBuilder::build(*device);
    const rhi::PipelineHandle opaque = device->createPipeline(chunkPipelineDesc(false));
    const rhi::PipelineHandle translucent = device->createPipeline(chunkPipelineDesc(true));
    SkyRenderer sky;
    SelectionRenderer selection;
    HudRenderer hud;
    ASSERT_TRUE(sky.init(*device));
    ASSERT_TRUE(selection.init(*device));
    ASSERT_TRUE(hud.init(*device));

    // On the plains, looking along +x towards the forest and down at the ground in reach.
    const int groundY = gen.terrainHeightAt(spot->x, spot->y);
    Player player;
    // The terrain height names the topmost ground block, so the feet go one above it, in the
    // middle of the column.
    player.pos = glm::vec3(spot->x + 0.5f, static_cast<float>(groundY + 1), spot->y + 0.5f);
    player.camera.yaw = 0.0f;
    player.camera.pitch = -22.0f;
    player.camera.fovDeg = 70.0f;
    player.health = 26.0f;
    player.hunger = 13.0f;
    player.stat(StatKind::Mining).level = 3;
    // Called after each change of position or angles in this test, before the next frame is drawn.
    player.syncCamera();
    PlayerController controller(player);
    controller.breakProgress = 0.5f;
    Inventory inventory;
    inventory.slot(0) = ItemStack(static_cast<ItemId>(BlockId::Stone), 12);
    inventory.slot(1) = ItemStack(static_cast<ItemId>(BlockId::WoodOak), 5);
    inventory.slot(3) = ItemStack(static_cast<ItemId>(BlockId::Torch), 40);
    // Slot 1 is the one whose white border is sampled below, and slot 5 stays empty for the
    // background sample; keep both in step with the checks.
    inventory.selected = 1;

    Args args;
    args.rd = 8;
    Settings settings;
    settings.occlusionCulling = false;
    Frustum frustum;
    PortalViewOverride override;
    EntityManager& entities = *dim.entities;
    // The context holds pointers to locals of this test, which must outlive the pass. drawFrame
    // later edits ctx.selection and the checks read ctx.camera.publishedVP, so both count on the
    // pass working with this same object.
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
    ctx.sky = &sky;
    ctx.arena = &arena;
    ctx.chunkOpaque = opaque;
    ctx.chunkTranslucent = translucent;
    ctx.blockAtlas = &atlas;
    ctx.frustum = &frustum;
    ctx.selection = &selection;
    ctx.renderMapOf = [&renders](const Dimension&) { return &renders; };
    ctx.entitiesOf = [&entities](const Dimension&) { return &entities; };
    ctx.camera.inGame = true;
    WorldPass pass(ctx);

    SkyParams daySky;
    daySky.time = 0.35f;
    daySky.sunDir = glm::normalize(glm::vec3(0.5f, 0.7f, -0.5f));
    // Draws the world, then optionally the HUD over it, and copies the result into out. Sky, clock
    // and settings stay the same between calls, so two frames from one camera differ by the
    // outline, the HUD or the blocks.
    auto drawFrame = [&](bool outline, bool withHud, Image& out) {
        ctx.selection = outline ? &selection : nullptr;
        device->beginFrame(kW, kH);
        pass(daySky, {});
        rhi::CommandEncoder& enc = device->beginPass({}, false, false, glm::vec4(0.0f));
        if (withHud) {
            hud.begin(kW, kH, kW, kH);
            hud.updateHotbar(false, inventory.selectedHotbar(), 0.0f, true);
            hud.renderHud(player, inventory, atlas, 1.0f, 0.0f, nullptr, false);
        }
        // The pixels are read before the swap, since OpenGL leaves the back buffer undefined
        // afterwards.
        device->readbackBackbuffer(kW, kH, out.px.data());
        device->endPass(enc);
        device->endFrame();
        window->swapBuffers();
    };

    Image scene;
    drawFrame(true, true, scene);
    const std::string path = paths::exeDir() + "/decorated_view.png";
    EXPECT_NE(stbi_write_png(path.c_str(), kW, kH, 3, scene.px.data(), kW * 3), 0) << path;
    // The same view without outline and HUD. It serves twice: against scene for the outline, and
    // against bare for the trees.
    Image plain;
    drawFrame(false, false, plain);
    // Kept as a copy because the pond frame publishes another matrix, while the tree check at the
    // end still needs this view. The eye position below is kept for the same reason.
    const glm::mat4 vp = ctx.camera.publishedVP;

    // The aimed block: its outline and crack change the pixels around its top face.
    const RaycastHit aim = controller.target;
    int ax = 0, ay = 0;
    const glm::vec3 eye = player.eyePos();
    const glm::vec3 front = player.camera.front();
    // Follows the view ray down to the plane of the ground's top. It needs front.y below zero,
    // which the downward pitch gives: 1.5 blocks above the plane with front.y near -0.375, the ray
    // runs 4 blocks.
    const glm::vec3 groundHit = eye + front * ((eye.y - static_cast<float>(groundY + 1)) / -front.y);
    ASSERT_TRUE(project(vp, groundHit, ax, ay));
    int outlined = 0;
    for (int y = ay - 60; y <= ay + 60; ++y)
        for (int x = ax - 80; x <= ax + 80; ++x)
            outlined += x >= 0 && y >= 0 && x < kW && y < kH && difference(scene.at(x, y), plain.at(x, y)) > 40;
    EXPECT_GT(outlined, 60) << "outline and crack near the aimed cell";
    (void)aim;

    // The HUD: crosshair, the lifted hotbar with its selected slot, the heart row, energy and stats.
    EXPECT_GT(scene.at(kW / 2 - 5, kH / 2).r, 180) << "crosshair";
    // Left edge of the hotbar, 640 - 232 = 408, with slots 52 pixels apart. The slot 5 sample is
    // therefore at x = 408 + 260 + 24 = 692, y = 672.
    const int x0 = kW / 2 - 232;
    const glm::ivec3 slot = scene.at(x0 + 52 * 5 + 24, 678 - 6);
    EXPECT_LT(slot.r, 60) << "a hotbar slot's dark blue";
    EXPECT_GT(slot.b, slot.r + 40);
    // The border's top edge is at 626.08, so the sample is taken one pixel further in, at row 627.
    const glm::ivec3 selectedBorder = scene.at(x0 + 52 + 24, static_cast<int>(678 - 28 - 23.92f) + 1);
    EXPECT_GT(selectedBorder.r + selectedBorder.g + selectedBorder.b, 3 * 220) << "the selected slot's white border";
    // Row 602; the heart, energy and stats samples are all placed relative to it.
    const int rowTop = 720 - 66 - 52;
    const glm::ivec3 heart = scene.at(x0 + 8, rowTop + 8);
    EXPECT_GT(heart.r, 150) << "an orange heart";
    EXPECT_LT(heart.b, 90);
    const glm::ivec3 energy = scene.at(x0 + 286 + 18 * 2 + 7, rowTop + 12);
    EXPECT_GT(energy.r, 200) << "full energy bars";
    const glm::ivec3 stats = scene.at(kW / 2 - 220, rowTop - 15);
    EXPECT_LT(stats.r + stats.g + stats.b, 120) << "the stats panel";

    // A pond seen from its shore, for the saved picture: its water shows blue
    // around the lily pad.
    const std::optional<glm::ivec3> pad = findLilyPad(gen);
    ASSERT_TRUE(pad.has_value());
    {
        std::vector<ChunkPos> around;
        // Five chunks along z and six along x. The extra column is on the -x side, where the
        // viewer stands.
        for (int cz = (pad->z >> 4) - 2; cz <= (pad->z >> 4) + 2; ++cz)
            for (int cx = (pad->x >> 4) - 3; cx <= (pad->x >> 4) + 2; ++cx) {
                // Chunks already in the world keep their blocks, light and meshes, and stay out of
                // the list that is lit and meshed below.
                if (world.getChunk({cx, cz}) != nullptr)
                    continue;
                auto chunk = std::make_shared<Chunk>(ChunkPos{cx, cz});
                gen.generateChunk(*chunk);
                Lighting::computeChunk(*chunk);
                world.insertChunk(chunk);
                around.push_back({cx, cz});
            }
        // Border light passes between neighbours, so this waits until all the new chunks are
        // inserted and lit by themselves. Meshing follows in its own loop, as a mesh made earlier
        // would miss the stitched light.
        for (const ChunkPos& p : around)
            Lighting::stitchBorders(world, p, 1);
        for (const ChunkPos& p : around)
            applyMeshResult(arena, gen, renders, p, ChunkMesher::mesh(*makeSnapshot(world, p)));
        const Player saved = player;
        const int shoreX = pad->x - 9;
        // Takes the higher of the pad's level and the ground, so the viewer is never put inside
        // the shore: with the pad at 70 and ground at 72, the feet are at 73.
        const int shoreY = std::max(pad->y, gen.terrainHeightAt(shoreX, pad->z) + 1);
        player.pos = glm::vec3(shoreX + 0.5f, static_cast<float>(shoreY), pad->z + 0.5f);
        player.camera.pitch = -24.0f;
        player.syncCamera();
        Image pond;
        drawFrame(false, true, pond);
        const std::string pondPath = paths::exeDir() + "/decorated_pond.png";
        EXPECT_NE(stbi_write_png(pondPath.c_str(), kW, kH, 3, pond.px.data(), kW * 3), 0) << pondPath;
        int px = 0, py = 0;
        // Aims slightly below the pad's cell, at the top of the water block beneath it.
        ASSERT_TRUE(project(ctx.camera.publishedVP, glm::vec3(pad->x + 0.5f, pad->y - 0.1f, pad->z + 0.5f), px, py));
        int blue = 0;
        // The window is clipped to the frame, which keeps Image::at in range when the pad projects
        // near an edge.
        for (int y = std::max(py - 50, 0); y < std::min(py + 50, kH); ++y)
            for (int x = std::max(px - 80, 0); x < std::min(px + 80, kW); ++x) {
                const glm::ivec3 c = pond.at(x, y);
                blue += c.b > c.g + 10 && c.b > c.r + 30;
            }
        EXPECT_GT(blue, 400) << "pond water around " << pad->x << "," << pad->y << "," << pad->z;
        // The bare frame must be drawn from the very camera that drew plain, or the comparison
        // would show a moved view instead of missing trees.
        player = saved;
        player.syncCamera();
    }

    // The trees: removing their blocks changes the picture where their canopies project.
    struct Tree {
        glm::vec3 canopy{0.0f};
        int leaves = 0;
    };
    // Keyed by the trunk's world x and z. If one column holds several trunk tops, the highest sets
    // the canopy, because y rises in the scan.
    std::map<std::pair<int, int>, Tree> trees;
    for (const ChunkPos& p : positions) {
        std::shared_ptr<Chunk> c = world.getChunk(p);
        for (int y = 60; y < 200; ++y)
            for (int z = 0; z < 16; ++z)
                for (int x = 0; x < 16; ++x)
                    if (treeBlock(*c, x, y, z) && c->getBlock(x, y, z) == BlockId::WoodOak
                        && c->getBlock(x, y + 1, z) != BlockId::WoodOak && treeBlock(*c, x, y + 1, z)) {
                        // The top of a trunk: the canopy's centre is just above it.
                        Tree& t = trees[{p.x * 16 + x, p.z * 16 + z}];
                        t.canopy = glm::vec3(p.x * 16 + x + 0.5f, y + 0.5f, p.z * 16 + z + 0.5f);
                        ++t.leaves;
                    }
    }
    // Runs after the trunks are recorded, since the search above reads the blocks cleared here.
    // The height range is wider than that search, so that canopies above it go too.
    for (const ChunkPos& p : positions) {
        std::shared_ptr<Chunk> c = world.getChunk(p);
        for (int y = 1; y < 255; ++y)
            for (int z = 0; z < 16; ++z)
                for (int x = 0; x < 16; ++x)
                    if (treeBlock(*c, x, y, z))
                        c->setBlock(x, y, z, BlockId::Air);
    }
    meshAll();
    Image bare;
    drawFrame(false, false, bare);

    int inView = 0, shown = 0;
    for (const auto& [base, t] : trees) {
        int x = 0, y = 0;
        const float dx = t.canopy.x - eye.x, dz = t.canopy.z - eye.z;
        // Skips canopies that are far off, outside the frame or below row 562.
        if (dx * dx + dz * dz > 60.0f * 60.0f || !project(vp, t.canopy, x, y) || y > rowTop - 40)
            continue;
        ++inView;
        shown += difference(plain.at(x, y), bare.at(x, y)) > 30;
    }
    // Without a minimum, a view with no trees would pass the next check as 0 >= 0.
    EXPECT_GE(inView, 3) << "trees of the forest ahead in view";
    // Four fifths in whole numbers, leaving room for canopies hidden behind others: of 5 in view,
    // 4 pass with 40 >= 40 and 3 fail with 30 against 40.
    EXPECT_GE(shown * 10, inView * 8) << shown << " of " << inView << " canopies drawn where they project";
}
