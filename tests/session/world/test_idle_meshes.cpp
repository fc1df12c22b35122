// A dimension the player left lets go of its chunk meshes: the map empties once
// and the arena's revision moves, so the visibility graph is rebuilt; a
// dimension that never had meshes, or has none left, changes nothing.

#include "block/BlockRegistry.h"
#include "dimension/Dimension.h"
#include "render/ChunkArena.h"
#include "server/Streaming.h"
#include "session/Session.h"
#include "session/run/WorldWiring.h"
#include "session/world/DimensionRenders.h"
#include "session/world/Streaming.h"

#include <gtest/gtest.h>

#include <memory>

using namespace tevak2;

TEST(IdleMeshes, AnIdleDimensionDropsItsMeshesOnce)
{
    BlockRegistry::init();
    auto s = std::make_unique<Session>();
    s->arena = std::make_unique<ChunkArena>(nullptr);
    ClientWorldRefs r = clientWorldRefs(*s);
    const StreamView v = streamView(r);
    ASSERT_TRUE(v.dropMeshes);
    auto d = std::make_unique<Dimension>(DimId::Overworld, 5, "", false, GenMode::Superflat, SuperflatConfig{});

    v.dropMeshes(*d);
    EXPECT_EQ(chunkRendersOf(*d), nullptr) << "no map is made for a dimension that never had one";
    EXPECT_EQ(s->arena->meshRevision, 0u);

    ChunkRenderMap& renders = ensureChunkRenders(*d);
    v.dropMeshes(*d);
    EXPECT_EQ(s->arena->meshRevision, 0u) << "an empty map is nothing to tell";

    renders[ChunkPos{0, 0}];
    renders[ChunkPos{1, -1}];
    v.dropMeshes(*d);
    EXPECT_TRUE(renders.empty());
    EXPECT_EQ(s->arena->meshRevision, 1u);
    v.dropMeshes(*d);
    EXPECT_EQ(s->arena->meshRevision, 1u);
}
