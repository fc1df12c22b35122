/*
 * Checks distant terrain meshes, the copying and matching of generators, the reuse of coverage
 * textures, and a HUD fade that has no tie to terrain. The three test functions share no state and
 * can run in any order. The mesh test builds generators through makeGen and compares their meshes
 * and columns with chunks or other generators. The coverage test drives FarTerrain frame by frame
 * on a test device, whose frame counters are set by hand to imitate GPU progress.
 */
#include "block/BlockRegistry.h"
#include "world/gen/Dodivuv.h"
#include "world/gen/JorvGenome.h"
#include "render/Culling.h"
#include "render/FarTerrain.h"
#include "render/HudRenderer.h"
#include "render/rhi/ArenaTestDevice.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"
#include "world/Chunk.h"
#include "world/gen/WorldGen.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <vector>

namespace tevak2 {

namespace {

// Cells along one side of a tile. A tile is 128 blocks wide, so a cell covers 4 blocks, and the
// vertex counts below are built on this number.
constexpr int kTileCells = 32;

// The finite test is needed beside the range test, because NaN compares false with both bounds and
// would slip through. An empty mesh passes.
bool meshWithin(const FarTerrainMesh& mesh, float maxY)
{
    for (const FarTerrainVertex& v : mesh.vertices) {
        if (!std::isfinite(v.pos.y) || v.pos.y < 0.0f || v.pos.y > maxY)
            return false;
    }
    return true;
}

std::unique_ptr<WorldGen> makeGen(uint32_t seed, int mode, const SuperflatConfig& flat = SuperflatConfig{})
{
    return std::make_unique<WorldGen>(seed, static_cast<GenMode>(mode), flat);
}

// Column tops of a mode that shows the ground its chunks hold: solid, or water in the islands.
void checkSilhouetteAgainstChunk(const WorldGen& gen, int mode)
{
    // This chunk spans x 400 to 415 and z -240 to -225, so the four sample columns lie inside it.
    // The mask also works for negative values: -236 & 15 is 4.
    Chunk chunk(ChunkPos{25, -15});
    gen.generateChunk(chunk);
    for (int x : {404, 412}) {
        for (int z : {-236, -228}) {
            const WorldGen::DistantColumn c = gen.distantColumnAt(x, z);
            // A negative top means that there is no land in this column, so there is no block to
            // compare.
            if (c.top < 0)
                continue;
            // A top above 255 is treated as air, which keeps the read inside the chunk and lets
            // the solid check below fail.
            const BlockId b = c.top > 255 ? BlockId::Air : chunk.getBlock(x & 15, c.top, z & 15);
            const bool water = b == BlockId::Water && c.surface == static_cast<uint16_t>(BlockId::Water);
            CHECK(BlockRegistry::get(b).solid || (mode == 13 && water));
        }
    }
}

} // namespace

void testFarTerrain()
{
    selftest::describe("bounded distant terrain meshes and dimension silhouettes");
    BlockRegistry::init();
    const SuperflatConfig flatConfig;

    // A flat tile is one quad per cell, all inside the tile and the five-block height.
    auto flat = makeGen(1337, 11, flatConfig);
    const FarTerrainMesh flatMesh = buildFarTerrain(*flat, ChunkPos{-4, 7}, nullptr, nullptr);
    // Six vertices are the two triangles of one quad, so 32 * 32 * 6 = 6144. Staying under 256 KiB
    // then leaves room for at most 42 bytes per vertex.
    CHECK(flatMesh.vertices.size() == static_cast<size_t>(kTileCells * kTileCells * 6));
    CHECK(flatMesh.vertices.size() * sizeof(FarTerrainVertex) < 256u * 1024u);
    bool inside = true;
    // Positions are relative to the tile: they start at 0 although the tile was requested at chunk
    // (-4, 7).
    for (const FarTerrainVertex& v : flatMesh.vertices)
        inside = inside && v.pos.x >= 0.0f && v.pos.x <= 128.0f && v.pos.z >= 0.0f && v.pos.z <= 128.0f &&
                 v.pos.y >= 0.0f && v.pos.y <= 5.0f;
    CHECK(inside);

    // A cancelled build is empty, not partial.
    std::atomic<bool> cancelled{true};
    CHECK(buildFarTerrain(*flat, ChunkPos{0, 0}, &cancelled, nullptr).vertices.empty());

    // Air layers above the top solid layer do not count.
    SuperflatConfig withAir;
    // Four stone layers fill heights 0 to 3, so the top is 3, the height of the last solid block
    // and not the number of layers.
    withAir.layers = {{BlockId::Stone, 4}, {BlockId::Air, 20}};
    auto flatWithAir = makeGen(42, 11, withAir);
    CHECK(flatWithAir->distantColumnAt(-12, 34).top == 3);

    for (int mode : {0, 1, 2, 3, 5, 7, 9, 13, 14, 15}) {
        auto gen = makeGen(1337, mode, flatConfig);
        const FarTerrainMesh mesh = buildFarTerrain(*gen, ChunkPos{3, -2}, nullptr, nullptr);
        // An upper bound of 42 vertices, or seven quads, per cell limits how much geometry rough
        // land can produce.
        CHECK(mesh.vertices.size() <= static_cast<size_t>(kTileCells * kTileCells * 42));
        CHECK(meshWithin(mesh, 256.0f));
        if (mode == 2 || mode == 13)
            checkSilhouetteAgainstChunk(*gen, mode);
    }

    // Modes without distant land must give an empty mesh.
    for (int mode : {4, 8, 6}) {
        auto gen = makeGen(1337, mode, flatConfig);
        CHECK(buildFarTerrain(*gen, ChunkPos{0, 0}, nullptr, nullptr).vertices.empty());
    }

    // The workers' copy keeps the story-town switch of its source.
    auto plain = makeGen(1337, 0);
    auto story = makeGen(1337, 0);
    // The switch is no constructor argument, so a copy made from seed, mode and config alone would
    // lose it. Same seed and mode with a different switch must not count as a match.
    plain->dodivuvTerrain.store(false);
    CHECK(story->dodivuvEnabled());
    const std::shared_ptr<WorldGen> clone = FarTerrain::cloneGenerator(*plain);
    CHECK(!clone->dodivuvEnabled());
    CHECK(FarTerrain::generatorMatches(*clone, *plain));
    CHECK(!FarTerrain::generatorMatches(*clone, *story));
    auto otherSeed = makeGen(1338, 0);
    // Switched off here as well, so that the seed is the one difference left between the two
    // generators.
    otherSeed->dodivuvTerrain.store(false);
    CHECK(!FarTerrain::generatorMatches(*plain, *otherSeed));

    // A rolled pocket's copy draws the pocket's own land, not the seed's legacy one,
    // and a pocket of the same address under another genome is another world.
    const uint32_t address = 0x5EED0013u;
    auto pocket = makeGen(address, static_cast<int>(GenMode::JorvPocket));
    pocket->setJorvGenome(jorvGenomeRoll(address, JorvBias{}));
    auto legacyPocket = makeGen(address, static_cast<int>(GenMode::JorvPocket));
    const std::shared_ptr<WorldGen> pocketClone = FarTerrain::cloneGenerator(*pocket);
    CHECK(FarTerrain::generatorMatches(*pocketClone, *pocket));
    CHECK(!FarTerrain::generatorMatches(*pocket, *legacyPocket));
    // The grid has 9 by 9 = 81 columns. The copy must agree in all of them, while the legacy land
    // needs to differ in just one, since two different worlds can have equal columns by chance.
    int sameAsPocket = 0, unlikeLegacy = 0, columns = 0;
    for (int z = -96; z <= 96; z += 24) {
        for (int x = -96; x <= 96; x += 24) {
            const WorldGen::DistantColumn want = pocket->distantColumnAt(x, z);
            const WorldGen::DistantColumn got = pocketClone->distantColumnAt(x, z);
            const WorldGen::DistantColumn old = legacyPocket->distantColumnAt(x, z);
            ++columns;
            sameAsPocket += got.top == want.top && got.surface == want.surface && got.bottom == want.bottom;
            unlikeLegacy += old.top != want.top || old.surface != want.surface;
        }
    }
    CHECK(sameAsPocket == columns);
    CHECK(unlikeLegacy > 0);

    // Looks for a column where the switch shifts the height by at least 4 blocks. Elsewhere both
    // generators could agree, and the comparison below would prove nothing.
    bool found = false;
    int fx = 0;
    int fz = 0;
    for (int z = -512; z <= 512 && !found; z += 16) {
        for (int x = -512; x <= 512 && !found; x += 16) {
            if (Dodivuv::terrainWeight(x, z) >= 0.99f &&
                std::abs(story->terrainHeightAt(x, z) - plain->terrainHeightAt(x, z)) >= 4) {
                found = true;
                fx = x;
                fz = z;
            }
        }
    }
    CHECK(found);
    if (found) {
        // Heights are read before the clone is sampled and again afterwards, to show that sampling
        // the clone disturbs neither source generator.
        const int raised = story->terrainHeightAt(fx, fz);
        const int natural = plain->terrainHeightAt(fx, fz);
        CHECK(clone->distantColumnAt(fx, fz).top == plain->distantColumnAt(fx, fz).top);
        CHECK(story->terrainHeightAt(fx, fz) == raised && plain->terrainHeightAt(fx, fz) == natural);
    }
}

void testFarTerrainCoverage()
{
    selftest::describe("portal views share a GPU-safe terrain coverage mask");
    BlockRegistry::init();
    constexpr int kMask = FarTerrain::kMaskSize;
    // Declared before the terrain object, so the device is destroyed after it and is still there
    // during its cleanup.
    rhi::ArenaTestDevice device;
    FarTerrain far;
    CHECK(far.init(device));

    // Just below zero on both axes, which puts the camera in chunk (-1, -1) and exercises rounding
    // of negative positions.
    const glm::vec3 camera(-0.5f, 80.0f, -0.5f);
    std::vector<ChunkPos> covered = {{-1, -1}, {0, 0}};
    // Reads the first of four floats per texel. An index beyond the upload gives -1, which matches
    // neither the covered value 1 nor the uncovered 0.
    auto texel = [&](int x, int z) {
        const size_t i = static_cast<size_t>(z * kMask + x) * 4;
        return i < device.lastTexturePixels.size() ? device.lastTexturePixels[i] : -1.0f;
    };

    far.prepareFrame(camera, covered);
    CHECK(far.coverageUploads() == 1);
    CHECK(device.createdTextures == 1);
    // Chunk (-1, -1) lands on texel 68 and chunk (0, 0) on 69, while 67 lies just outside the
    // covered set.
    CHECK(texel(68, 68) == 1.0f && texel(69, 69) == 1.0f && texel(67, 67) == 0.0f);

    // No frame has been reported as completed yet, so textures from earlier frames may still be in
    // use. The two changed sets each need a new texture, which raises the count from 1 to 3.
    device.frame = 1;
    covered.push_back({1, 0});
    far.prepareFrame(camera, covered);
    device.frame = 2;
    covered.push_back({2, 0});
    far.prepareFrame(camera, covered);
    CHECK(device.createdTextures == 3);
    CHECK(device.updatedTextures.size() == 1);

    device.frame = 3;
    // With frame 1 completed, the next changed set can go into an existing texture: the created
    // count stays at 3 and the update list grows.
    device.completedFrame = 1;
    covered.push_back({3, 0});
    far.prepareFrame(camera, covered);
    CHECK(device.createdTextures == 3);
    CHECK(device.updatedTextures.size() == 2);
    CHECK(!device.updatedTextures.empty() && device.updatedTextures.back() == 1);

    // The same chunks in another order are no change. Sixty more frames, with three views drawn in
    // each, must not upload again, so the total stays at 4, one for each distinct set.
    std::reverse(covered.begin(), covered.end());
    Frustum frustum;
    frustum.extract(glm::mat4(1.0f));
    for (uint64_t frame = 4; frame < 64; ++frame) {
        device.frame = frame;
        far.prepareFrame(camera, covered);
        for (const glm::vec3& view : {glm::vec3(-0.5f, 80.0f, -0.5f), glm::vec3(400.0f, 80.0f, -210.0f),
                                      glm::vec3(-320.0f, 90.0f, 240.0f)})
            far.draw(glm::mat4(1.0f), frustum, glm::vec3(0.0f), view, glm::vec3(0.0f), 100.0f, 500.0f, 1.0f);
    }
    CHECK(far.coverageUploads() == 4);
    CHECK(device.createdTextures == 3);
    CHECK(device.updatedTextures.size() == 2);
}

// The HUD parts fade one after another: hearts are gone by 0.25 while hunger still shows, the
// hotbar is still there at 0.6, and the crosshair stays at full strength until at least then.
// Values on the way are mostly bounded and not pinned, so the curves can be reshaped while this
// order holds.
void testWhitespaceHudDissolution()
{
    selftest::describe("whitespace HUD dissolution");
    const HudVisibility start = HudRenderer::whitespaceVisibility(0.0f);
    const HudVisibility early = HudRenderer::whitespaceVisibility(0.25f);
    const HudVisibility middle = HudRenderer::whitespaceVisibility(0.6f);
    const HudVisibility end = HudRenderer::whitespaceVisibility(1.0f);
    CHECK(start.hearts == 1.0f && start.crosshair == 1.0f);
    CHECK(early.hearts == 0.0f && early.hunger > 0.0f && early.crosshair == 1.0f);
    CHECK(middle.hotbar > 0.0f && middle.crosshair == 1.0f);
    CHECK(end.hearts == 0.0f && end.hunger == 0.0f && end.status == 0.0f && end.hotbar == 0.0f &&
          end.crosshair == 0.0f);
}

} // namespace tevak2
