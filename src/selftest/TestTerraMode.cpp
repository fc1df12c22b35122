// The Terra mode: its name and completion, the four pure movement functions
// on hand-made vectors, running, hopping and ducking on a flat strip, and
// stairs that act as ramps.

#include "block/BlockId.h"
#include "block/BlockRegistry.h"
#include "block/ItemIds.h"
#include "block/ItemRegistry.h"
#include "entity/Player.h"
#include "game/commands/Commands.h"
#include "player/PlayerController.h"
#include "player/TerraMoveset.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"
#include "world/World.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace tevak2 {

namespace {

constexpr float kTerraCheckDt = 1.0f / 60.0f;

void checkTerraModeFacts()
{
    CHECK(std::strcmp(gmName(GameMode::Terra), "TERRA") == 0);
    // Six and then five facts that hold by construction: the mode, its tuning and a fresh moveset.
    CHECK(static_cast<int>(GameMode::Terra) == 9);
    CHECK(gmIsTerra(GameMode::Terra) && gmHasMoveset(GameMode::Terra));
    CHECK(TerraMoveset::kSprintSpeed > TerraMoveset::kMaxSpeed);
    CHECK(TerraMoveset::kJump > 0.0f);
    const TerraInput defaults;
    // All three surface factors start at 1, so input that sets none of them leaves the movement
    // unscaled.
    CHECK(defaults.surfaceFriction == 1.0f && defaults.surfaceAccel == 1.0f && defaults.surfaceSpeed == 1.0f);
    const TerraMoveset fresh;
    CHECK(fresh.onGround && !fresh.ducked);
    CHECK(PlayerController::canBreakInMode(GameMode::Terra, BlockId::Stone, ITEM_NONE));
    // 12 is the length of the typed text, so the cursor sits right after "te", and a single mode
    // may match that prefix.
    const Commands::Suggestion s = Commands::suggest("/gamemode te", 12);
    CHECK(s.options.size() == 1 && s.options[0] == "terra");
    CHECK(fresh.speed == 0.0f);
    CHECK(fresh.coyoteTimer == 0.0f);
    CHECK(!fresh.surfing);
    CHECK(!gmIsUltra(GameMode::Terra));
    CHECK(!TerraStepOut{}.jumped);
}

// Calls the static movement functions with plain vectors, so that a failure here points at the
// formulas and not at collision or player state.
void checkTerraPureMoves()
{
    glm::vec3 v(0.0f);
    // 180 steps are three seconds, and no friction is applied between them. The limit at kMaxSpeed
    // must therefore come from accelerate itself.
    for (int i = 0; i < 180; ++i)
        v = TerraMoveset::accelerate(v, {1.0f, 0.0f, 0.0f}, 6.25f, 10.0f, kTerraCheckDt);
    CHECK(v.x > TerraMoveset::kMaxSpeed * 0.95f);
    CHECK(v.x <= TerraMoveset::kMaxSpeed + 0.01f);
    CHECK(std::fabs(v.z) < 1e-4f);

    // Pushing at a right angle to a speed of 12 adds a sideways part and so raises the total
    // speed.
    v = TerraMoveset::airAccelerate({12.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 6.25f, 100.0f, kTerraCheckDt);
    CHECK(v.z > 0.2f && glm::length(v) > 12.0f);
    // Pushing along the motion adds nothing, since 12 is already above the wished speed of 6.25.
    const glm::vec3 aligned =
        TerraMoveset::airAccelerate({12.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 6.25f, 100.0f, kTerraCheckDt);
    CHECK(std::fabs(aligned.x - 12.0f) < 1e-4f);

    // A loss in proportion to speed would be 8 * 4 / 60, about 0.53, leaving roughly 7.47, well
    // inside the range.
    v = TerraMoveset::applyFriction({8.0f, 0.0f, 0.0f}, 4.0f, 2.5f, kTerraCheckDt);
    CHECK(v.x > 7.0f && v.x < 8.0f);
    // A whole second of friction on a tiny speed must end at zero and not turn the motion round.
    const glm::vec3 dead = TerraMoveset::applyFriction({0.01f, 0.0f, 0.0f}, 4.0f, 2.5f, 1.0f);
    CHECK(glm::length(dead) < 1e-4f);

    // On flat ground just the part along the normal goes: (3, -4, 1) becomes (3, 0, 1).
    const glm::vec3 floor = TerraMoveset::clipVelocity({3.0f, -4.0f, 1.0f}, {0.0f, 1.0f, 0.0f}, 1.0f);
    CHECK(std::fabs(floor.x - 3.0f) < 1e-4f && std::fabs(floor.y) < 1e-4f && std::fabs(floor.z - 1.0f) < 1e-4f);
    const glm::vec3 n(0.0f, 0.70710677f, -0.70710677f);
    // The slope rises at 45 degrees. The dot product with n is about -8.49, and taking that part
    // out leaves (0, 4, 4), with length 5.66, so most of the speed turns into climbing.
    const glm::vec3 slide = TerraMoveset::clipVelocity({0.0f, -2.0f, 10.0f}, n, 1.0f);
    CHECK(glm::dot(slide, n) > -0.05f);
    CHECK(glm::length(slide) > 5.0f);
}

// Run, hop and duck on a flat strip at y 64 over x -40..80 and z 4..12.
void checkTerraSteps()
{
    auto w = std::make_unique<World>();
    for (int x = -40; x <= 80; ++x)
        for (int z = 4; z <= 12; ++z)
            w->setBlock(x, 64, z, BlockId::Stone);
    Player p;
    p.mode = GameMode::Terra;
    p.size = {0.6f, 1.8f, 0.6f};
    // The blocks at y 64 have their top at y 65, so the player starts standing on the strip.
    p.pos = {0.5f, 65.0f, 8.5f};
    p.camera.yaw = 0.0f;
    TerraMoveset sm;
    TerraInput in;
    in.move = {0.0f, 1.0f};
    in.cameraYawDeg = 0.0f;
    // Advances one frame and then clears jumpPressed, so a press lasts a single frame while
    // jumpHeld stays as the caller set it.
    auto step = [&]() {
        const TerraStepOut out = sm.update(p, *w, in, kTerraCheckDt, 30.0f);
        in.jumpPressed = false;
        return out;
    };

    // 110 frames are about 1.8 s, time enough to get near full speed from rest.
    for (int i = 0; i < 110; ++i)
        step();
    CHECK(p.terraSpeed > TerraMoveset::kMaxSpeed * 0.85f);
    CHECK(p.terraSpeed <= TerraMoveset::kSprintSpeed + 0.2f);
    CHECK(p.pos.x > 3.0f);

    const float groundedSpeed = p.terraSpeed;
    in.jumpHeld = true;
    in.jumpPressed = true;
    CHECK(step().jumped);
    // The margin of 0.4 allows for upward speed lost within the same step as the jump.
    CHECK(p.vel.y > TerraMoveset::kJump - 0.4f);
    CHECK(!p.onGround);
    // The limit of 80 frames ends the loop even if the player doesn't land. The check after it
    // wants more than 55 percent of the running speed kept through the hop.
    for (int i = 0; i < 80 && !p.onGround; ++i)
        step();
    CHECK(p.terraSpeed > groundedSpeed * 0.55f);

    in.jumpHeld = false;
    in.duckHeld = true;
    // Eight frames, about 0.13 s, are allowed for the box to shrink from 1.8 to below 1.2.
    for (int i = 0; i < 8; ++i)
        step();
    CHECK(p.size.y < 1.2f);
    CHECK(p.sneaking);
}

void checkTerraStairRamp()
{
    auto w = std::make_unique<World>();
    for (int x = -8; x <= 24; ++x)
        for (int z = 4; z <= 12; ++z)
            w->setBlock(x, 64, z, BlockId::Stone);
    for (int x = 4; x <= 12; ++x)
        for (int z = 6; z <= 10; ++z)
            w->setBlock(x, 65, z, BlockId::StoneStairs);
    glm::vec3 n(0.0f);
    // The box has its feet at y 65.1, inside the first stair cell, and moves along +x into the
    // stairs. n starts at zero, so an upward part above 0.6 must come from the call; a 45 degree
    // ramp would have about 0.71.
    CHECK(TerraMoveset::rampNormal(*w, {4.5f, 65.1f, 8.5f}, {0.6f, 1.8f, 0.6f}, {4.0f, 0.0f, 0.0f}, n));
    CHECK(n.y > 0.6f);
}

} // namespace

// The registries are filled first because the steps that follow place blocks and ask about
// breaking them.
void testTerraMode()
{
    selftest::describe("terra mode: classic shooter move");
    BlockRegistry::init();
    ItemRegistry::init();
    checkTerraModeFacts();
    checkTerraPureMoves();
    checkTerraSteps();
    checkTerraStairRamp();
}

} // namespace tevak2
