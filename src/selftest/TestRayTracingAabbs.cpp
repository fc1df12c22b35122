/*
 * Checks the boxes that stand for solid blocks in ray tracing, first from the direct collector and
 * then from the cache that keeps them per chunk. The world is built by hand with a few blocks near
 * the origin and one stone far away at x 80, so each expected box is known. The cache check edits,
 * replaces and finally removes those chunks, and so runs after the checks that need them. Around
 * this, the shader files are searched for pieces of text they must or must not contain.
 */
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"

#include "block/BlockRegistry.h"
#include "render/RayScene.h"
#include "util/Paths.h"
#include "world/Chunk.h"
#include "world/World.h"
#include "world/ChunkRecord.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <sstream>
#include <string>
#include <vector>

namespace tevak2 {

namespace {

// Reads the file as raw bytes. A file that cannot be opened gives an empty string, which then
// fails the checks that require some text.
std::string shaderText(const char* name)
{
    std::ifstream in(paths::shaderPath(name), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool contains(const std::string& text, const char* part)
{
    return text.find(part) != std::string::npos;
}

// The comparison is by exact text, so even a change of spacing or of a variable name in this
// shader expression fails the check.
void shaderSourcesFirstPass()
{
    for (const char* name : {"msl/rtshadow.metal", "vk/rtshadow.frag", "vk/rtreflect.frag"}) {
        const std::string text = shaderText(name);
        CHECK(!contains(text, "0.9995"));
        CHECK(contains(text, "cross(normalize(dX), normalize(dY))"));
    }
}

void collectorBasics(World& w, RayAabb* buf)
{
    CHECK(w.getChunk({0, 0}) != nullptr);
    if (std::shared_ptr<Chunk> c = w.getChunk({0, 0}))
        c->computeHeightmap();
    const glm::vec3 centre(0.5f, 64.0f, 0.5f);
    const int n = collectSolidAabbs(w, centre, 8.0f, buf, 64);
    CHECK(n >= 1);
    bool sawStoneDirt = false, sawGlass = false, sawWater = false;
    for (int i = 0; i < n; ++i) {
        const RayAabb& b = buf[i];
        CHECK(b.maxx > b.minx && b.maxy > b.miny && b.maxz > b.minz);
        // A box reaches from a block's lower corner to one past it. Stone at x 0 and dirt at x 1
        // must share one box, from 0 to at least 2, so neighbouring solid blocks are merged.
        sawStoneDirt = sawStoneDirt
                    || (b.miny <= 63 && b.maxy >= 64 && b.minx <= 0 && b.maxx >= 2 && b.minz <= 0 && b.maxz >= 1);
        sawGlass = sawGlass || (b.minx <= 3 && b.miny <= 64 && b.maxx >= 4 && b.maxy >= 65);
        sawWater = sawWater || (b.minx <= 2 && b.miny <= 63 && b.maxx >= 3 && b.maxy >= 64);
    }
    CHECK(sawStoneDirt && sawGlass);
    // Water at x 2 lies right beside the merged pair, so this also shows that merging stops at a
    // block that is not solid.
    CHECK(!sawWater);

    // No room or no buffer must give 0 boxes instead of a write.
    CHECK(collectSolidAabbs(w, centre, 8.0f, buf, 0) == 0);
    CHECK(collectSolidAabbs(w, centre, 8.0f, nullptr, 64) == 0);
}

// Looking at x alone is enough, because the test places just one block that far out.
bool coversFarStone(const RayAabb* boxes, int n)
{
    for (int i = 0; i < n; ++i)
        if (boxes[i].minx <= 80 && boxes[i].maxx >= 81)
            return true;
    return false;
}

void sceneCache(World& w)
{
    // No chunk manager runs here, so the state is set by hand. The far stone at x 80 lies in chunk
    // 5, since 80 / 16 is 5.
    for (ChunkPos p : {ChunkPos{0, 0}, ChunkPos{5, 0}})
        if (std::shared_ptr<Chunk> c = w.getChunk(p))
            c->setState(Chunk::State::Stitched);
    const glm::vec3 centre(0.5f, 64.0f, 0.5f);
    RaySceneCache cache;
    // update returns true when the box list has changed and the caller has to take it again;
    // chunkBuilds counts how many chunks were worked through for it.
    CHECK(cache.update(w, centre, 96.0f));
    CHECK(!cache.boxes().empty());
    const uint64_t builds = cache.chunkBuilds();

    // The centre moves by a quarter of a block and stays in the same block, so nothing may be
    // rebuilt.
    CHECK(!cache.update(w, {0.75f, 64.0f, 0.5f}, 96.0f));
    CHECK(cache.chunkBuilds() == builds);

    // Writes only sky light, at section 4 and local y 0 for height 64. Light does not change the
    // boxes, so the cache must not react to it.
    if (std::shared_ptr<Chunk> c = w.getChunk({0, 0})) {
        std::unique_lock lock(c->mutex());
        c->section(64 >> 4).setSky(1, 64 & 15, 1, 14);
    }
    CHECK(!cache.update(w, centre, 96.0f));

    w.setBlock(4, 64, 0, BlockId::Stone);
    CHECK(cache.update(w, centre, 96.0f));
    // Just one more build: the edited chunk is redone and the boxes of the far chunk are reused.
    CHECK(cache.chunkBuilds() == builds + 1);
    const uint64_t updated = cache.chunkBuilds();

    // Loading saved bytes changes all blocks of the same Chunk object without a call to
    // World::setBlock, and the cache must notice that too. The lock ends with this scope, before
    // update reads the chunk.
    if (std::shared_ptr<Chunk> c = w.getChunk({0, 0})) {
        Chunk fresh(ChunkPos{0, 0});
        const std::vector<uint8_t> bytes = RegionManager::serializeChunk(fresh);
        std::unique_lock lock(c->mutex());
        RegionManager::deserializeChunk(*c, bytes);
    }
    CHECK(cache.update(w, centre, 96.0f));
    CHECK(cache.chunkBuilds() == updated + 1);

    // Here the object itself is exchanged at the same position, so the cache cannot go by the
    // position alone.
    auto replacement = std::make_shared<Chunk>(ChunkPos{0, 0});
    replacement->setBlock(0, 63, 0, BlockId::Stone);
    replacement->setState(Chunk::State::Stitched);
    w.insertChunk(replacement);
    CHECK(cache.update(w, centre, 96.0f));

    w.removeChunk({0, 0});
    w.removeChunk({5, 0});
    // Losing chunks is a change as well: the first update reports it and leaves no boxes, and the
    // second has nothing new to report.
    CHECK(cache.update(w, centre, 96.0f));
    CHECK(cache.boxes().empty());
    CHECK(!cache.update(w, centre, 96.0f));
}

void shaderSourcesSecondPass()
{
    struct Needs {
        const char* file;
        std::vector<const char*> parts;
    };
    const Needs needs[] = {
        {"msl/rtshadow.metal", {"2.39996323", "skyBlock", "float4 lighting", "float4 sunScreen", "rtshafts_fs", "keyDirection"}},
        {"vk/rtshafts.frag", {"vec4 sunScreen"}},
        {"vk/rtshadow.frag", {"2.39996323", "skyBlock", "vec4 lighting", "vec4 sunScreen", "keyDirection"}},
        {"vk/rtreflect.frag", {"vec4 lighting", "keyDirection"}},
    };
    for (const Needs& n : needs) {
        const std::string text = shaderText(n.file);
        for (const char* part : n.parts)
            CHECK(contains(text, part));
    }
    CHECK(std::ifstream(paths::shaderPath("spv/rtshafts.frag.spv"), std::ios::binary).good());
    for (const char* name : {"spv/rtshadow.frag.spv", "spv/rtreflect.frag.spv"}) {
        // Opened at the end, so tellg gives the file size; a file that is missing fails on good()
        // before the size is asked.
        std::ifstream spv(paths::shaderPath(name), std::ios::binary | std::ios::ate);
        CHECK(spv.good() && spv.tellg() > 256);
    }
}

} // namespace

void testRayTracingAabbs()
{
    selftest::describe("hardware ray-trace AABB collector");
    BlockRegistry::init();
    shaderSourcesFirstPass();

    auto w = std::make_unique<World>();
    w->setBlock(0, 63, 0, BlockId::Stone);
    w->setBlock(1, 63, 0, BlockId::Dirt);
    w->setBlock(2, 63, 0, BlockId::Water);
    w->setBlock(3, 64, 0, BlockId::Glass);
    std::vector<RayAabb> buf(64, RayAabb{});
    collectorBasics(*w, buf.data());

    w->setBlock(80, 63, 0, BlockId::Stone);
    // With room for 256 boxes, the radius decides whether the far stone appears, not a full
    // buffer: from x 0.5, a radius of 8 ends long before x 80 and one of 96 reaches past it.
    std::vector<RayAabb> wide(256, RayAabb{});
    const glm::vec3 centre(0.5f, 64.0f, 0.5f);
    const bool nearHasFar = coversFarStone(wide.data(), collectSolidAabbs(*w, centre, 8.0f, wide.data(), 256));
    CHECK(!nearHasFar);
    const bool farHasFar = coversFarStone(wide.data(), collectSolidAabbs(*w, centre, 96.0f, wide.data(), 256));
    CHECK(farHasFar);

    sceneCache(*w);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    CHECK(collectSolidAabbs(*w, {nan, 0.0f, 0.0f}, 96.0f, buf.data(), 64) == 0);
    CHECK(collectSolidAabbs(*w, {0.0f, 0.0f, 0.0f}, inf, buf.data(), 64) == 0);
    // The box layout the device takes as it is, and the scene's box limit.
    CHECK(sizeof(RayAabb) == 6 * sizeof(float));
    CHECK(kRayMaxBoxes == 65536);

    shaderSourcesSecondPass();
}

} // namespace tevak2
