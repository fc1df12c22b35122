// The worst-case layer of carved cells meshes whole and merged: the quads cover
// every exposed sub-face once, and since the noise comes in runs of two
// sub-cells along each axis, merging leaves at most one quad per four faces.

#include "selftest/ChiselNoisyLayer.h"

#include "block/BlockRegistry.h"
#include "world/ChunkMesher.h"
#include "world/World.h"

#include <gtest/gtest.h>

using namespace tevak2;

TEST(ChiselMeshing, TheNoisyLayerIsCoveredOnceWithMergedQuads)
{
    BlockRegistry::init();
    World w;
    const size_t exposed = buildNoisyChiselLayer(w);
    ASSERT_GT(exposed, 0u);
    const MeshData md = ChunkMesher::mesh(w, ChunkPos{0, 0});
    const size_t quads = md.opaqueIdx.size() / 6;
    EXPECT_EQ(chiselQuadArea(md), exposed);
    EXPECT_LE(quads * 4, exposed);
}
