// The portal hum sources of a scan: gateway cells of one kind that reach
// within two cells of each other sound as one source at their middle, and
// anything farther apart, or of another kind, keeps its own.

#include "support/AudioTestSupport.h"

#include "audio/AudioManager.h"
#include "block/BlockRegistry.h"
#include "session/world/PortalSoundscape.h"
#include "world/Chunk.h"
#include "world/World.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace tevak2 {
namespace {

struct Cell {
    PortalHum hum;
    glm::ivec3 at;
};

// Cells go straight into the scanner in the listed order, with no world behind them. In the first
// case x 0 and x 6 begin as two clusters; x 2 and then x 4 extend the first, and x 4 is two cells
// from x 6, so the two clusters must join. With the other cell at x 7 the gap stays three and both
// remain.
TEST(PortalHumClusters, NearCellsOfOneKindMergeAndOthersStayApart)
{
    const PortalHum I = PortalHum::Inferno;
    const PortalHum J = PortalHum::Jade;
    struct Case {
        const char* what;
        std::vector<Cell> cells;
        size_t sources;
    };
    // Each pair starts apart and the later cells grow the first towards the other.
    const Case cases[] = {
        {"grown to two cells of the other on +x", {{I, {0, 64, 0}}, {I, {6, 64, 0}}, {I, {2, 64, 0}}, {I, {4, 64, 0}}}, 1},
        {"grown to three cells of the other on +x", {{I, {0, 64, 0}}, {I, {7, 64, 0}}, {I, {2, 64, 0}}, {I, {4, 64, 0}}}, 2},
        {"grown to two cells of the other on -x", {{I, {0, 64, 0}}, {I, {-6, 64, 0}}, {I, {-2, 64, 0}}, {I, {-4, 64, 0}}}, 1},
        {"grown to three cells of the other on -x", {{I, {0, 64, 0}}, {I, {-7, 64, 0}}, {I, {-2, 64, 0}}, {I, {-4, 64, 0}}}, 2},
        {"grown to two cells of the other on +z", {{I, {0, 64, 0}}, {I, {0, 64, 6}}, {I, {0, 64, 2}}, {I, {0, 64, 4}}}, 1},
        {"grown to three cells of the other on -y", {{I, {0, 64, 0}}, {I, {0, 57, 0}}, {I, {0, 62, 0}}, {I, {0, 60, 0}}}, 2},
        {"one kind far apart", {{I, {0, 64, 0}}, {I, {20, 64, 0}}}, 2},
        {"two kinds side by side", {{I, {0, 64, 0}}, {J, {1, 64, 0}}}, 2},
    };
    for (const Case& c : cases) {
        BlockPortalScanner scanner;
        glm::vec3 sum(0.0f);
        for (const Cell& cell : c.cells) {
            scanner.addCell(cell.hum, cell.at);
            sum += glm::vec3(cell.at);
        }
        scanner.publish();
        ASSERT_EQ(scanner.sources().size(), c.sources) << c.what;
        if (c.sources == 1) {
            // The middle is the mean over all cells, moved by half a block from cell corner to
            // cell centre. The first case gives x (0 + 6 + 2 + 4) / 4 + 0.5 = 3.5, so a merge has
            // to weigh clusters by their cells.
            const glm::vec3 middle = sum / static_cast<float>(c.cells.size()) + glm::vec3(0.5f);
            EXPECT_LT(glm::length(scanner.sources()[0].pos - middle), 1e-4f) << c.what;
        } else {
            EXPECT_NE(scanner.sources()[0].pos, scanner.sources()[1].pos) << c.what;
        }
    }
}

// Covers a low, a middle and a high gateway, each heard from 20 blocks beneath it, so the scan
// cannot be limited to heights close to the listener.
TEST(PortalHumClusters, AGatewayUnderTheBuildLimitIsHeard)
{
    BlockRegistry::init();
    for (int y : {12, 64, 250}) {
        World w;
        for (int cz = -3; cz <= 3; ++cz)
            for (int cx = -3; cx <= 3; ++cx)
                w.getOrCreateChunk(ChunkPos{cx, cz})->setState(Chunk::State::Stitched);
        w.setBlock(3, y, 3, BlockId::InfernoPortal);
        BlockPortalScanner scanner;
        // Five steps of five columns make 25, the full 5 by 5 chunks of a sweep; sources appear
        // only once it is complete.
        for (int frame = 0; frame < 5; ++frame)
            scanner.step(w, {0.5f, static_cast<float>(y) - 20.0f, 0.5f}, 5);
        ASSERT_EQ(scanner.sources().size(), 1u) << y;
        // A single cell is its own middle, so y 250 must come out as exactly 250.5.
        EXPECT_EQ(scanner.sources()[0].pos, glm::vec3(3.5f, y + 0.5f, 3.5f)) << y;
    }
}

// The same source is handed over three times. Each update must find the slot that already plays
// it, as taking a new one would leave more than one slot in use.
TEST(PortalHumClusters, OneNearGatewayKeepsItsHumFrameAfterFrame)
{
    audiotest::ScratchDir sounds;
    auto audio = std::make_unique<AudioManager>();
    audio->initOffline(sounds.path.string(), true);
    PortalSoundscape scape;
    PortalSoundscape::Frame frame;
    frame.dt = 1.0f / 60.0f;
    frame.eye = {0.0f, 64.0f, 0.0f};
    frame.sources.push_back({PortalHum::Inferno, {4.0f, 64.0f, 0.0f}, 1.0f});
    for (int i = 0; i < 3; ++i)
        scape.update(*audio, frame);
    int used = 0;
    for (const PortalSoundscape::Slot& slot : scape.slots())
        if (slot.used) {
            ++used;
            EXPECT_EQ(slot.hum, PortalHum::Inferno);
            EXPECT_EQ(slot.pos, frame.sources[0].pos);
        }
    EXPECT_EQ(used, 1);
    audio->shutdown();
}

} // namespace
} // namespace tevak2
