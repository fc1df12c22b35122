// The world step's burning: fire or lava at either the feet or the head sets
// the player alight, and steady rain from an open sky above cuts the flames
// down to their last second.

#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "dimension/Dimension.h"
#include "server/SurvivalStep.h"
#include "server/WorldSession.h"
#include "server/WorldStep.h"
#include "world/Chunk.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace tevak2 {
namespace {

// Runs one survival step of 0.05 s over a table of small worlds and compares the burn time the
// player has left. Each row builds a fresh session with one Overworld chunk, puts a block at the
// feet and one at the head, sets the rain and the sky light, and calls stepPlayerSurvival once.
// That one step both sets the burn time and takes its own length off it, so each expected value
// ends in minus dt.
TEST(SurvivalBurning, FlamesAtFeetOrHeadAndRainFromAnOpenSky)
{
    BlockRegistry::init();
    ItemRegistry::init();
    struct Case {
        const char* what;
        BlockId feet, head;
        float burningFor;
        float rain;
        int skyAbove; // the sky light two cells over the feet
        float burnAfter;
    };
    const BlockId A = BlockId::Air, L = BlockId::Lava, F = BlockId::Fire;
    const float dt = 0.05f;
    // Rain has to pass 0.4, not just reach it, and the sky light has to be the full 15: at 14 the
    // cell counts as roofed. With both met, 6 s of burning drop to 1 s and the step leaves 0.95.
    const Case cases[] = {
        {"lava at the feet", L, A, 0.0f, 0.0f, 0, 8.0f - dt},
        {"lava at the head", A, L, 0.0f, 0.0f, 0, 8.0f - dt},
        {"fire at the feet", F, A, 0.0f, 0.0f, 0, 4.0f - dt},
        {"fire at the head", A, F, 0.0f, 0.0f, 0, 4.0f - dt},
        {"burning in heavy rain under open sky", A, A, 6.0f, 0.8f, 15, 1.0f - dt},
        {"burning in a drizzle", A, A, 6.0f, 0.3f, 15, 6.0f - dt},
        {"burning as the rain just reaches its heavy mark", A, A, 6.0f, 0.4f, 15, 6.0f - dt},
        {"burning in heavy rain under a roof", A, A, 6.0f, 0.8f, 14, 6.0f - dt},
    };
    for (const Case& c : cases) {
        auto w = std::make_unique<WorldSession>();
        w->dimensions[0] = std::make_unique<Dimension>(DimId::Overworld, 5, "", false, GenMode::Superflat,
                                                       SuperflatConfig{});
        Dimension& d = *w->dimensions[0];
        auto chunk = std::make_shared<Chunk>(ChunkPos{0, 0});
        chunk->setState(Chunk::State::Generated);
        d.world.insertChunk(chunk);
        const int x = 8, y = 100, z = 8;
        d.world.setBlock(x, y, z, c.feet);
        d.world.setBlock(x, y + 1, z, c.head);
        for (int dy = -3; dy <= 3; ++dy)
            d.world.setSky(x, y + dy, z, 0);
        // Has to follow the loop, whose dy = 2 would set this cell back to 0.
        d.world.setSky(x, y + 2, z, static_cast<uint8_t>(c.skyAbove));
        w->activeDim = DimId::Overworld;
        w->stepLength = dt;
        w->weather.rainIntensity = c.rain;
        w->player.pos = {x + 0.5f, static_cast<float>(y), z + 0.5f};
        w->player.burnTime = c.burningFor;
        EffectClocks effects;
        stepPlayerSurvival(*w, d, effects);
        EXPECT_NEAR(w->player.burnTime, c.burnAfter, 1e-4f) << c.what;
    }
}

} // namespace
} // namespace tevak2
