// Edits 91 cells of a world folder through the region files and generator of
// the build it is linked against, as the game saves edited chunks. Not part of
// this build: compiled by hand against a build folder's static libraries (see
// README), then given the world folder and its seed.
//
//   region-edit-writer WORLD_FOLDER SEED
#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "dimension/Dimension.h"
#include "world/Chunk.h"
#include "world/RegionManager.h"
#include "world/gen/WorldGen.h"


#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

using namespace tevak2;

int main(int argc, char** argv)
{
    if (argc < 3) return 2;
    BlockRegistry::init();
    ItemRegistry::init();
    const uint32_t seed = static_cast<uint32_t>(std::strtoul(argv[2], nullptr, 10));
    Dimension d(DimId::Overworld, seed, argv[1], true, GenMode::Overworld, SuperflatConfig{});
    std::map<std::pair<int,int>, std::shared_ptr<Chunk>> chunks;
    const BlockId kinds[] = {BlockId::Glass, BlockId::Planks, BlockId::Lumenite, BlockId::Stone, BlockId::Bedrock};
    for (int k = 0; k < 91; ++k) {
        const int x = -40 + (k % 13) * 7, z = -40 + (k / 13) * 11, y = 100 + k % 3;
        const int cx = x >> 4, cz = z >> 4;
        auto& c = chunks[{cx, cz}];
        if (!c) {
            c = std::make_shared<Chunk>(ChunkPos{cx, cz});
            if (!d.regions->loadChunk({cx, cz}, *c))
                d.generator().generateChunk(*c);
        }
        c->setBlock(x & 15, y, z & 15, kinds[k % 5]);
        std::printf("%d %d %d %d\n", x, y, z, static_cast<int>(kinds[k % 5]));
    }
    for (auto& [p, c] : chunks) d.regions->saveChunk(*c);
    return d.regions->flushAndWait() ? 0 : 1;
}
