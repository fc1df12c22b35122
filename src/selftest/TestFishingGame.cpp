/*
 * Plays one short fishing session with set inputs: the pure timing and reward functions first,
 * then a fresh game that is charged, cast over a strip of water and struck too soon. The later
 * steps share one game object, so their order matters: the cast uses the charge built up before
 * it, and the strike needs the cast.
 */
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"

#include "block/BlockRegistry.h"
#include "game/sidemodes/FishingGame.h"
#include "world/World.h"

#include <glm/vec3.hpp>

#include <cmath>
#include <memory>

namespace tevak2 {

void testFishingGame()
{
    selftest::describe("fishing timing game: marker, reward, cast onto water, early strike");
    BlockRegistry::init();
    CHECK(std::abs(FishingGame::timingMarker(0.25f, 1.0f) - 0.25f) < 0.001f);
    // Past the far end the marker turns back: 1.25 is 0.25 beyond 1, so it reads 1 - 0.25 = 0.75.
    CHECK(std::abs(FishingGame::timingMarker(1.25f, 1.0f) - 0.75f) < 0.001f);
    CHECK(FishingGame::rewardForError(0.01f, 0.16f) == 3);
    CHECK(FishingGame::rewardForError(0.07f, 0.16f) == 2);
    CHECK(FishingGame::rewardForError(0.14f, 0.16f) == 1);
    CHECK(FishingGame::rewardForError(0.18f, 0.16f) == 0);

    FishingGame game;
    // The fresh game's starting values.
    CHECK(game.phase() == FishingGame::Phase::Idle);
    CHECK(game.charge() == 0.0f);
    CHECK(game.markerSpeed() == 1.25f);
    CHECK(game.target() == 0.5f);
    CHECK(game.tolerance() == 0.16f);

    auto world = std::make_unique<World>();
    World& w = *world;
    for (int x = 3; x <= 20; ++x)
        w.setBlock(x, 64, 0, BlockId::Water);
    game.beginCharge();
    for (int k = 0; k < 8; ++k)
        game.update(0.1f);
    CHECK(game.phase() == FishingGame::Phase::Charging);
    CHECK(game.charge() > 0.0f);
    CHECK(game.cast(w, glm::vec3(0.5f, 70.0f, 0.5f), glm::vec3(1.0f, -0.25f, 0.0f), 123u));
    CHECK(game.phase() == FishingGame::Phase::Waiting);
    CHECK(BlockRegistry::get(w.getBlock((int)std::floor(game.bobber().x), 64, (int)std::floor(game.bobber().z))).liquid);
    // No update runs between cast and strike, so the game is still waiting and the hook must miss.
    const FishingGame::HookResult early = game.hook();
    CHECK(early.outcome == FishingGame::Outcome::Miss);
}

} // namespace tevak2
