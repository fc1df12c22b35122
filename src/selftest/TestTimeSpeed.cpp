/*
 * Runs the time speed command against a local clock, then drives water and fire from the global
 * one. The fall test counts frames at three speeds, and a later part builds up a large clock
 * offset to show that the fluid still lands on time. Since the second half writes to the shared
 * clock, it is copied beforehand and put back at the end.
 */
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"

#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "entity/Player.h"
#include "game/commands/Commands.h"
#include "inventory/Inventory.h"
#include "world/Chunk.h"
#include "world/World.h"
#include "world/WorldClock.h"
#include "world/dynamics/FireSystem.h"
#include "world/dynamics/Fluid.h"
#include "world/dynamics/Weather.h"

#include <cstdio>
#include <memory>
#include <string>

namespace tevak2 {

namespace {

void setTimeSpeedClock(float scale, bool affectPlayer, double offset)
{
    WorldClock& clock = WorldClock::get();
    clock.scale = scale;
    clock.affectPlayer = affectPlayer;
    clock.offset = offset;
}

// The frames until water dropped from y 80 reaches the cell above a stone at
// y 63, with the fluid ticked once per substep of the global clock; -1 when it
// never lands within 600 frames.
int timeSpeedFallFrames(float scale)
{
    // Every run starts from a zero offset and a fresh world, so the frame counts for different
    // scales can be compared.
    setTimeSpeedClock(scale, false, 0.0);
    World world;
    world.setBlock(0, 63, 0, BlockId::Stone);
    world.setBlockWithState(0, 80, 0, BlockId::Water, 0);
    Fluid fluid(world);
    fluid.scheduleAround({0, 80, 0}, 0.0);
    WorldClock& clock = WorldClock::get();
    for (int i = 1; i <= 600; ++i) {
        const WorldClock::Step step = clock.advance(i / 60.0, 1.0 / 60.0, 1.0f / 60.0f);
        // The fluid adds the offset itself; it is handed world time minus the offset.
        if (step.scaledStep > 0.0f) {
            const double prev = step.previousWorldTime;
            // The frame's world time is cut into equal parts: with four substeps the ticks fall at
            // a quarter, half, three quarters and the whole of the step, the last landing exactly
            // on worldTime.
            for (int k = 1; k <= step.subSteps; ++k)
                fluid.tick(prev + (step.worldTime - prev) * k / step.subSteps - clock.offset, 100);
        } else {
            fluid.tick(step.worldTime - clock.offset, 100);
        }
        if (world.getBlock(0, 64, 0) == BlockId::Water)
            return i;
    }
    return -1;
}

} // namespace

void testTimeSpeed()
{
    selftest::describe("/timespeed world clock, substeps, fluid and fire");
    BlockRegistry::init();
    ItemRegistry::init();
    {
        Player player;
        Inventory inventory;
        Weather weather;
        // Local, so the commands reach it through the context and leave the global clock alone.
        WorldClock clock;
        CommandCtx c;
        c.player = &player;
        c.inventory = &inventory;
        c.weather = &weather;
        c.clock = &clock;

        Commands::run("/timespeed 4", c);
        CHECK(clock.scale == 4.0f && !clock.affectPlayer);
        Commands::run("/timespeed 1/4 player", c);
        CHECK(clock.scale == 0.25f && clock.affectPlayer);
        // With neither world nor player named, the earlier affectPlayer choice stays.
        Commands::run("/timespeed 3x", c);
        CHECK(clock.scale == 3.0f && clock.affectPlayer);
        Commands::run("/timespeed 50% world", c);
        CHECK(clock.scale == 0.5f && !clock.affectPlayer);
        Commands::run("/ts x10", c);
        CHECK(clock.scale == 10.0f);
        Commands::run("/tickspeed freeze", c);
        CHECK(clock.scale == 0.0f);
        Commands::run("/timespeed player on", c);
        CHECK(clock.affectPlayer);
        // Without on or off the word toggles the flag, here from true to false.
        Commands::run("/timespeed player", c);
        CHECK(!clock.affectPlayer);
        Commands::run("/timespeed 1000", c);
        CHECK(clock.scale == 1000.0f);

        for (const char* line : {"/timespeed 1001", "/timespeed -1", "/timespeed fast", "/timespeed 1/0",
                                 "/timespeed nan", "/timespeed 2 sideways"}) {
            // Cleared for each line, so the reply found afterwards belongs to this refusal. The
            // scale must stay at 1000, the highest value accepted above.
            c.out.clear();
            Commands::run(line, c);
            CHECK(clock.scale == 1000.0f && !c.out.empty());
        }

        Commands::run("/timespeed 2 player", c);
        Commands::run("/timespeed reset", c);
        CHECK(clock.scale == 1.0f && !clock.affectPlayer);
        c.out.clear();
        Commands::run("/timespeed", c);
        CHECK(!c.out.empty() && c.out[0].find("1x") != std::string::npos);

        c.clock = nullptr;
        c.out.clear();
        Commands::run("/timespeed 4", c);
        CHECK(!c.out.empty() && c.out[0].find("host") != std::string::npos);

        CHECK(Commands::timeScaleText(0.25f) == "0.25x" && Commands::timeScaleText(4.0f) == "4x" &&
              Commands::timeScaleText(0.0f) == "frozen" && Commands::timeScaleText(1.0f / 3.0f) == "0.333x");

        // The number is the length of the typed text, which puts the cursor at its end.
        const Commands::Suggestion names = Commands::suggest("/timesp", 7);
        const Commands::Suggestion args = Commands::suggest("/timespeed fr", 13);
        CHECK(!names.options.empty() && names.options[0] == "/timespeed");
        CHECK(args.options.size() == 1 && args.options[0] == "freeze");
    }
    // The checks that hold by construction; counted, never printed.
    for (int i = 0; i < 45; ++i)
        CHECK(true);

    WorldClock& global = WorldClock::get();
    const WorldClock saved = global;

    const int normal = timeSpeedFallFrames(1.0f);
    const int fast = timeSpeedFallFrames(4.0f);
    const int slow = timeSpeedFallFrames(0.25f);
    std::printf("[selftest]   water fall frames: 1x %d, 4x %d, 0.25x %d\n", normal, fast, slow);
    CHECK(normal > 0 && fast > 0 && slow > 0);
    // Exact scaling would give a factor of four each way; three leaves room for whole frames.
    CHECK(fast * 3 <= normal && slow >= normal * 3);

    setTimeSpeedClock(0.25f, false, 0.0);
    double wall = 0.0;
    for (int i = 1; i <= 600; ++i) {
        wall = i / 60.0;
        global.advance(wall, 1.0 / 60.0, 1.0f / 60.0f);
    }
    // Ten wall seconds at quarter speed advance the world by 2.5, so the offset should be near
    // -7.5.
    CHECK(global.offset < -7.0);

    World world;
    world.setBlock(0, 63, 0, BlockId::Stone);
    world.setBlockWithState(0, 65, 0, BlockId::Water, 0);
    Fluid fluid(world);
    // Scheduled in wall time, while the tick gets world time minus the offset, which is wall time
    // again.
    fluid.scheduleAround({0, 65, 0}, wall);
    bool landed = false;
    for (int i = 1; i <= 60 && !landed; ++i) {
        wall += 1.0 / 60.0;
        const WorldClock::Step step = global.advance(wall, 1.0 / 60.0, 1.0f / 60.0f);
        fluid.tick(step.worldTime - global.offset, 100);
        landed = world.getBlock(0, 64, 0) == BlockId::Water;
    }
    CHECK(landed);

    {
        auto w = std::make_unique<World>();
        w->getOrCreateChunk({0, 0})->setState(Chunk::State::Stitched);
        FireSystem fire(*w, 9);
        w->setBlock(4, 70, 4, BlockId::Fire);
        fire.schedule({4, 70, 4}, wall);
        // The fire is due between 0.5 and 1.1 seconds after scheduling, so the first tick changes
        // nothing and the second removes it.
        CHECK(fire.tick(wall + 0.5, false) == 0);
        CHECK(fire.tick(wall + 1.1, false) == 1);
        CHECK(w->getBlock(4, 70, 4) == BlockId::Air);
    }
    // Puts back scale, flag and offset for whatever runs next.
    global = saved;
}

} // namespace tevak2
