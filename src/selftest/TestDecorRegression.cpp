/*
 * Puts a few decor blocks in an otherwise empty world, meshes chunk (0, 0) from a snapshot and
 * checks the vertices that come out. The chair is also probed with small collision boxes, and the
 * last check compares atlas pixels without a world. The block registry is initialised before the
 * checks run.
 */
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"

#include "block/BlockRegistry.h"
#include "render/AtlasBuilder.h"
#include "collision/Physics.h"
#include "world/ChunkMesher.h"
#include "world/ChunkSnapshot.h"
#include "world/World.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace tevak2 {

namespace {

MeshData meshChunkZero(const World& world)
{
    std::shared_ptr<ChunkSnapshot> snap = makeSnapshot(world, {0, 0});
    return ChunkMesher::mesh(*snap);
}

void uprightPlants()
{
    for (BlockId plant : {BlockId::TallGrass, BlockId::Flower}) {
        auto world = std::make_unique<World>();
        world->setBlock(1, 64, 1, plant);
        MeshData mesh = meshChunkZero(*world);
        CHECK(mesh.opaque.size()==16);
        // 64.5 splits the plant's cell in half: upper vertices carry corner 0, those at the base
        // 1.
        for (const ChunkVertex& v : mesh.opaque)
            CHECK(v.vCorner()==(v.y()>64.5f ? 0:1));
    }
}

void joinedCarpets()
{
    // With x = 15 the second carpet lies at 16, in the next chunk, so the pair crosses the chunk
    // border.
    for (int x : {4, 15}) {
        auto world = std::make_unique<World>();
        world->setBlock(x, 64, 1, BlockId::Carpet);
        world->setBlock(x + 1, 64, 1, BlockId::Carpet);
        MeshData mesh = meshChunkZero(*world);
        float lo = 100.0f, hi = -100.0f;
        for (const ChunkVertex& v : mesh.opaque) {
            lo = std::min(lo, v.x());
            hi = std::max(hi, v.x());
        }
        CHECK(std::abs(lo-float(x))<.001f);
        // For x = 4 the pair ends at 6. For x = 15 it is cut at 16, as the neighbour's half is not
        // in this mesh.
        CHECK(std::abs(hi-float(std::min(x+2,16)))<.001f);
    }
}

void openChairFrame()
{
    auto scene = std::make_unique<World>();
    World& world = *scene;
    world.setBlock(1, 64, 1, BlockId::Chair);
    MeshData mesh = meshChunkZero(world);
    CHECK(mesh.opaque.size()==7*24);
    // The first box fits in the open space under the seat, the second cuts the seat near y 64.5,
    // and the third passes higher up through the back.
    CHECK(!Physics::boxCollides(world,{{1.4f,64.1f,1.4f},{1.6f,64.3f,1.6f}}));
    CHECK(Physics::boxCollides(world,{{1.4f,64.46f,1.4f},{1.6f,64.52f,1.6f}}));
    CHECK(!Physics::boxCollides(world,{{1.4f,64.84f,1.79f},{1.6f,64.88f,1.82f}}));
}

void grassSideOverDirt()
{
    int size = 0, layers = 0;
    const std::vector<uint8_t> pixels = AtlasBuilder::buildPixels(size, layers);
    if (size < 8)
        return;
    // Rows above 7 may differ, since the grass edge hangs there.
    for (int row = 7; row < size; ++row) {
        for (int col = 0; col < size; ++col) {
            for (int ch = 0; ch < 4; ++ch) {
                const size_t offset = static_cast<size_t>((row * size + col) * 4 + ch);
                CHECK(pixels[size_t(layerOf(Tile::Dirt))*size*size*4+offset]== pixels[size_t(layerOf(Tile::GrassSide))*size*size*4+offset]);
            }
        }
    }
}

} // namespace

void testDecorRegression()
{
    selftest::describe("upright plants, joined carpets and open chair frames");
    BlockRegistry::init();
    uprightPlants();
    joinedCarpets();
    openChairFrame();
    grassSideOverDirt();
}

} // namespace tevak2
