// Standing in blood brings the rabbit curse: the player's own world counts the
// soak; joined, the pools are the host's drawn here and the host counts it.

#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "dimension/Dimension.h"
#include "entity/EntityManager.h"
#include "server/SurvivalStep.h"
#include "server/WorldSession.h"
#include "server/WorldStep.h"
#include "world/Chunk.h"

#include <gtest/gtest.h>

#include <memory>

namespace tevak2 {
namespace {

TEST(SurvivalBlood, OnlyAGameOfItsOwnSoaksThePlayerInBlood)
{
    BlockRegistry::init();
    ItemRegistry::init();
    for (const bool joined : {false, true}) {
        auto w = std::make_unique<WorldSession>();
        w->dimensions[0] = std::make_unique<Dimension>(DimId::Overworld, 5, "", false, GenMode::Superflat,
                                                       SuperflatConfig{});
        Dimension& d = *w->dimensions[0];
        auto chunk = std::make_shared<Chunk>(ChunkPos{0, 0});
        chunk->setState(Chunk::State::Generated);
        d.world.insertChunk(chunk);
        w->activeDim = DimId::Overworld;
        w->stepLength = 0.05f;
        w->player.pos = {8.5f, 100.0f, 8.5f};
        d.entities->mutableBloodPools().add(w->player.pos + glm::vec3(0.0f, 0.02f, 0.0f), 0.8f, 2.0f);
        EffectClocks effects;
        for (int i = 0; i < 100; ++i) // 5 s in the pool
            stepPlayerSurvival(*w, d, effects, joined);
        EXPECT_EQ(w->player.hasEffect(EffectType::RabbitCurse), !joined) << (joined ? "joined" : "alone");
    }
}

} // namespace
} // namespace tevak2
