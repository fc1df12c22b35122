// The gate blocks' travels and stored returns, the Latte gate the Zodazed gets,
// the ragdoll's camera and the post-effect decision of the player's view, and
// the Second's poisoned air, the rabbit curse's hold and the death record.

#include "block/BlockRegistry.h"
#include "block/ItemIds.h"
#include "server/SurvivalStep.h"
#include "session/view/ViewTarget.h"
#include "server/WorldGates.h"
#include "server/WorldSession.h"
#include "dimension/Dimension.h"
#include "world/Chunk.h"
#include "world/DimId.h"
#include "world/gen/WorldGen.h"
#include "entity/Player.h"
#include "inventory/Inventory.h"
#include "level/LevelData.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace tevak2 {
namespace {

// Checks the rules around the gates, the player's view and a few survival steps, mostly by calling
// small functions with plain values. A gate trip has two halves: gateTravelFor works out the
// target, arrival point and lines from the block, the dimension and the level, and applyGateTravel
// then writes or clears the stored return in the level. The way back depends on what the way in
// stored, so the tests call them in that order. The last test runs both the portal search and the
// trip through stepWorldGates in a whole session.
TEST(WorldGates, TravelPerBlockAndDimension)
{
    struct Case {
        BlockId block;
        DimId from;
        bool storedReturn;
        DimId to;
        glm::vec3 arrival;
    };
    // Multiples of 8, so the Inferno's scale comes out exact: 80 / 8 = 10 and -40 / 8 = -5 on the
    // way in, 80 * 8 = 640 and -40 * 8 = -320 on the way out.
    const glm::vec3 pos(80.0f, 64.0f, -40.0f);
    const Case cases[] = {
        {BlockId::SecondPortal, DimId::Overworld, false, DimId::Second, {8.5f, 70.0f, 8.5f}},
        {BlockId::SecondPortal, DimId::Second, false, DimId::Overworld, {80.0f, 90.0f, -40.0f}},
        {BlockId::InfernoPortal, DimId::Overworld, false, DimId::Inferno, {10.0f, 80.0f, -5.0f}},
        {BlockId::InfernoPortal, DimId::Inferno, false, DimId::Overworld, {640.0f, 90.0f, -320.0f}},
        {BlockId::InfernoPortal, DimId::Inferno, true, DimId::Overworld, {1.0f, 2.0f, 3.0f}},
        {BlockId::ZodazedPortal, DimId::Overworld, false, DimId::Zodazed, {0.5f, 96.0f, 0.5f}},
        {BlockId::ZodazedPortal, DimId::Zodazed, false, DimId::Overworld, {0.5f, 90.0f, 0.5f}},
        {BlockId::ZodazedPortal, DimId::Zodazed, true, DimId::Second, {4.0f, 5.0f, 6.0f}},
        {BlockId::CirrusPortal, DimId::Zodazed, false, DimId::Latte, {0.5f, 106.0f, 0.5f}},
        {BlockId::CirrusPortal, DimId::Latte, false, DimId::Zodazed, {0.5f, 96.0f, 0.5f}},
        {BlockId::CirrusPortal, DimId::Latte, true, DimId::Inferno, {7.0f, 8.0f, 9.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.block) * 100 + static_cast<int>(c.from));
        LevelData level;
        // The points below are filled in for every row, so a row without a stored return also
        // shows that they are ignored while the flag is off. Each gate has its own numbers, which
        // would give away a return taken from another gate.
        level.infernoReturnValid = level.zodazedReturnValid = level.latteReturnValid = c.storedReturn;
        level.infernoReturnX = 1.0, level.infernoReturnY = 2.0, level.infernoReturnZ = 3.0;
        level.zodazedReturnDim = static_cast<int32_t>(DimId::Second);
        level.zodazedReturnX = 4.0, level.zodazedReturnY = 5.0, level.zodazedReturnZ = 6.0;
        level.latteReturnDim = static_cast<uint8_t>(DimId::Inferno);
        level.latteReturnPoint = {7.0f, 8.0f, 9.0f};
        const auto t = gateTravelFor(c.block, c.from, pos, level, std::nullopt, std::nullopt);
        ASSERT_TRUE(t.has_value());
        EXPECT_EQ(t->target, c.to);
        EXPECT_EQ(t->arrival, c.arrival);
    }
    EXPECT_FALSE(gateTravelFor(BlockId::Stone, DimId::Overworld, pos, LevelData{}, std::nullopt, std::nullopt));
}

TEST(WorldGates, StoredReturnsAndArrivalLines)
{
    LevelData level;
    const glm::vec3 pos(10.0f, 70.0f, 20.0f);
    // Into the Latte islands from the Zodazed: the return is 4 blocks higher, and the way back takes it.
    auto in = gateTravelFor(BlockId::CirrusPortal, DimId::Zodazed, pos, level, std::nullopt, std::nullopt);
    ASSERT_TRUE(in);
    EXPECT_EQ(in->arrivalLines.size(), 2u);
    // Stores the return in the level; without this call the way back would find none. Going back
    // clears it again, so it serves one trip.
    applyGateTravel(level, DimId::Zodazed, *in);
    EXPECT_TRUE(level.latteReturnValid);
    EXPECT_EQ(level.latteReturnPoint, glm::vec3(10.0f, 74.0f, 20.0f));
    auto back = gateTravelFor(BlockId::CirrusPortal, DimId::Latte, pos, level, std::nullopt, std::nullopt);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->target, DimId::Zodazed);
    EXPECT_EQ(back->arrival, glm::vec3(10.0f, 74.0f, 20.0f));
    applyGateTravel(level, DimId::Latte, *back);
    EXPECT_FALSE(level.latteReturnValid);
    // With none stored the way back lands in front of the Zodazed's gate.
    back = gateTravelFor(BlockId::CirrusPortal, DimId::Latte, pos, level, std::nullopt, glm::ivec3(100, 60, -30));
    // From the gate at (100, 60, -30) this is the middle of the block in x, just over the top of
    // block 60, and 4.5 further along z.
    EXPECT_EQ(back->arrival, glm::vec3(100.5f, 61.01f, -25.5f));

    // Into the Zodazed: one line, two when its Latte gate is known, with its direction.
    auto z = gateTravelFor(BlockId::ZodazedPortal, DimId::Overworld, pos, level, std::nullopt, std::nullopt);
    EXPECT_EQ(z->arrivalLines.size(), 1u);
    // The gate lies at negative x and positive z. West is -x and south is +z, so it is announced
    // as southwest.
    z = gateTravelFor(BlockId::ZodazedPortal, DimId::Overworld, pos, level, glm::ivec3(-300, 80, 290), std::nullopt);
    ASSERT_EQ(z->arrivalLines.size(), 2u);
    EXPECT_NE(z->arrivalLines[1].find("from the SOUTHWEST."), std::string::npos);
    applyGateTravel(level, DimId::Overworld, *z);
    EXPECT_TRUE(level.zodazedReturnValid);
    // The height is kept as it was, without the 4 blocks the Latte return adds.
    EXPECT_EQ(level.zodazedReturnY, 70.0);

    // Slanted offsets go to the nearest of eight directions: (10, 3) is about 17 degrees off east
    // and is still EAST.
    const std::pair<glm::ivec2, const char*> dirs[] = {
        {{10, 0}, "EAST"}, {{10, 10}, "SOUTHEAST"}, {{0, 10}, "SOUTH"}, {{-10, 0}, "WEST"},
        {{0, -10}, "NORTH"}, {{10, -10}, "NORTHEAST"}, {{-10, -10}, "NORTHWEST"}, {{10, 3}, "EAST"},
    };
    for (const auto& [at, name] : dirs)
        EXPECT_STREQ(compassDirection(at.x, at.y), name) << at.x << "," << at.y;
}

TEST(WorldGates, LatteGateIsBuiltOnceWithItsClearing)
{
    BlockRegistry::init();
    World world;
    for (int cz = -1; cz <= 1; ++cz)
        for (int cx = -1; cx <= 1; ++cx)
            world.getOrCreateChunk({cx, cz});
    const glm::ivec3 g(4, 60, 2);
    // Fills one layer of 6 by 4 cells in front of the gate, 24 blocks that the building has to
    // clear.
    for (int x = g.x - 3; x <= g.x + 2; ++x)
        for (int z = g.z + 1; z <= g.z + 4; ++z)
            world.setBlock(x, g.y + 2, z, BlockId::Stone);
    world.setBlock(g.x, g.y + 4, g.z + 2, BlockId::Stone); // above the clearing: stays
    int recorded = 0;
    ASSERT_TRUE(buildLatteGate(world, g, [&](const glm::ivec3&, BlockId) { ++recorded; }));
    int frame = 0, opening = 0;
    for (int x = g.x - 3; x <= g.x + 2; ++x)
        for (int y = g.y + 1; y <= g.y + 7; ++y) {
            frame += world.getBlock(x, y, g.z) == BlockId::EspressoStone;
            opening += world.getBlock(x, y, g.z) == BlockId::CirrusPortal;
        }
    // The gate is 6 wide and 7 high: two sides of 7 and, over the 4 columns between, one block at
    // the top and one at the bottom make 22. The opening inside is 4 by 5.
    EXPECT_EQ(frame, 2 * 7 + 4 * 2);
    EXPECT_EQ(opening, 4 * 5);
    for (int x = g.x - 3; x <= g.x + 2; ++x)
        for (int z = g.z + 1; z <= g.z + 4; ++z)
            EXPECT_EQ(world.getBlock(x, g.y + 2, z), BlockId::Air);
    EXPECT_EQ(world.getBlock(g.x, g.y + 4, g.z + 2), BlockId::Stone);
    // Frame, opening and the 24 stones taken away, 66 calls in all. Cells of the clearing that
    // were air already are not reported, and a second build reports nothing.
    EXPECT_EQ(recorded, 22 + 20 + 24);
    recorded = 0;
    EXPECT_FALSE(buildLatteGate(world, g, [&](const glm::ivec3&, BlockId) { ++recorded; }));
    EXPECT_EQ(recorded, 0);
}

TEST(ViewTarget, RagdollCameraSwitchesAndReturns)
{
    struct Case {
        bool startThird, defaultThird, forced;
        bool during, after;
    };
    const Case cases[] = {
        {false, true, false, true, false},  // first person goes third and comes back
        {false, false, false, false, false}, // the setting off: no switch
        {true, true, false, true, true},    // already third: nothing to undo
        {false, true, true, true, true},    // a capture forcing third keeps it
    };
    for (const Case& c : cases) {
        RagdollCamera state;
        bool third = c.startThird;
        stepRagdollCamera(state, false, c.defaultThird, c.forced, third);
        stepRagdollCamera(state, true, c.defaultThird, c.forced, third);
        // The second ragdoll step finds the camera in third person already. It must not take that
        // for the player's own view, or the last step would not go back to first person.
        stepRagdollCamera(state, true, c.defaultThird, c.forced, third);
        EXPECT_EQ(third, c.during);
        stepRagdollCamera(state, false, c.defaultThird, c.forced, third);
        EXPECT_EQ(third, c.after);
    }
}

TEST(ViewTarget, PostEffectsAndTargetSize)
{
    const auto with = [](auto change) {
        PostEffectInputs in;
        change(in);
        return postEffectsNeeded(in);
    };
    EXPECT_FALSE(with([](PostEffectInputs&) {}));
    // Strengths under 0.001 count as none, so 0.0005 needs no pass, while a negative vignette
    // counts by its size. NaN is treated as no effect.
    EXPECT_FALSE(with([](PostEffectInputs& in) { in.vignette = 0.0005f; }));
    EXPECT_TRUE(with([](PostEffectInputs& in) { in.vignette = -0.2f; }));
    EXPECT_TRUE(with([](PostEffectInputs& in) { in.exposure = 1.2f; }));
    EXPECT_TRUE(with([](PostEffectInputs& in) { in.tonemap = true; }));
    EXPECT_TRUE(with([](PostEffectInputs& in) { in.pcp = 0.5f; }));
    EXPECT_TRUE(with([](PostEffectInputs& in) { in.mono = 0.01f; }));
    EXPECT_FALSE(with([](PostEffectInputs& in) { in.mono = 0.0009f; }));
    EXPECT_TRUE(with([](PostEffectInputs& in) { in.bloom = 0.3f; }));
    EXPECT_TRUE(with([](PostEffectInputs& in) { in.renderScale = 0.75f; }));
    EXPECT_FALSE(with([](PostEffectInputs& in) { in.renderScale = 0.9995f; }));
    EXPECT_FALSE(with([](PostEffectInputs& in) { in.renderScale = std::numeric_limits<float>::quiet_NaN(); }));
    EXPECT_FALSE(with([](PostEffectInputs& in) { in.mono = std::numeric_limits<float>::quiet_NaN(); }));
    // With the fractal on and moonBlend at 1, even tonemapping does not ask for the pass.
    EXPECT_FALSE(with([](PostEffectInputs& in) {
        in.fractal = true;
        in.tonemap = true;
        in.moonBlend = 1.0f;
    }));
    // The first argument is divided by 4 and kept within 0 and 1: 2 gives 0.5, 60 gives 1 and -3
    // gives 0. A second argument of 0 weakens the result to 0.7 of that, and at 3 it is whole.
    EXPECT_FLOAT_EQ(pcpStrength(1.0f, 0), 0.25f * 0.7f);
    EXPECT_FLOAT_EQ(pcpStrength(2.0f, 3), 0.5f);
    EXPECT_FLOAT_EQ(pcpStrength(60.0f, 1), 1.0f);
    EXPECT_FLOAT_EQ(pcpStrength(0.0f, 5), 0.0f) << "no haze once the effect has run out";
    EXPECT_FLOAT_EQ(pcpStrength(-3.0f, 1), 0.0f);
    EXPECT_EQ(postTargetSize(1280, 720, 0.5f), glm::ivec2(640, 360));
    // The scale is held between 0.25 and 1, so 0.1 gives 1280 * 0.25 = 320. NaN is taken as 1, and
    // no side goes below one pixel.
    EXPECT_EQ(postTargetSize(1280, 720, 0.1f), glm::ivec2(320, 180));
    EXPECT_EQ(postTargetSize(1280, 720, 3.0f), glm::ivec2(1280, 720));
    EXPECT_EQ(postTargetSize(0, 2, 0.25f), glm::ivec2(1, 1));
    EXPECT_EQ(postTargetSize(100, 100, std::nanf("")), glm::ivec2(100, 100));
}

// The blank room's grey eases in at 2.5 a second and out again, and a trace of
// it is dropped.
TEST(ViewTarget, TheBlankRoomsGreyEasesInAndOut)
{
    float b = 0.0f;
    // 0.1 s at 2.5 a second gives 0.25. A full second would come to 2.5 and overshoot, so the step
    // is cut at the goal.
    b = stepMonoBlend(b, true, 0.1f);
    EXPECT_FLOAT_EQ(b, 0.25f);
    b = stepMonoBlend(b, true, 1.0f);
    EXPECT_FLOAT_EQ(b, 1.0f) << "a long frame lands on the goal";
    b = stepMonoBlend(b, false, 0.2f);
    EXPECT_FLOAT_EQ(b, 0.5f);
    EXPECT_FLOAT_EQ(stepMonoBlend(0.00204f, false, 0.01f), 0.0f) << "below 0.002 is none";
    // A NaN blend starts over from 0, which gives the same 0.25 as the first step.
    EXPECT_FLOAT_EQ(stepMonoBlend(std::numeric_limits<float>::quiet_NaN(), true, 0.1f), 0.25f);
}

TEST(WorldStepSurvival, SecondAirRabbitCurseAndDeathRecord)
{
    struct Case {
        GameMode mode;
        bool helmet, sheltered, poisoned;
    };
    const Case cases[] = {
        {GameMode::Survival, false, false, true},
        {GameMode::Survival, true, false, false},
        {GameMode::Survival, false, true, false},
        {GameMode::Creative, false, false, false},
    };
    for (const Case& c : cases) {
        Player p;
        p.mode = c.mode;
        Inventory inv;
        if (c.helmet)
            inv.armor(0) = ItemStack(items::SpaceHelmet, 1);
        std::vector<std::string> said;
        double last = -1e9;
        // The first line comes at once because last lies far in the past. At 4.0 only 3 s have
        // gone by and nothing is said; at 11.5 it is 10.5 s since the first line, so a second one
        // follows.
        for (double t : {1.0, 4.0, 11.5})
            secondAirStep(p, inv, c.sheltered, t, last, [&](const std::string& l) { said.push_back(l); });
        EXPECT_EQ(p.hasEffect(EffectType::Poison), c.poisoned);
        EXPECT_EQ(said.size(), c.poisoned ? 2u : 0u);
    }

    Player p;
    float flash = 0.0f;
    std::vector<std::string> said;
    const auto say = [&](const std::string& l) { said.push_back(l); };
    // Without the cause the step leaves the player alone and says nothing, which the single line
    // counted below confirms.
    EXPECT_FALSE(rabbitCurseStep(p, false, flash, say));
    EXPECT_FALSE(p.hasEffect(EffectType::RabbitCurse));
    EXPECT_TRUE(rabbitCurseStep(p, true, flash, say));
    EXPECT_TRUE(p.hasEffect(EffectType::RabbitCurse));
    EXPECT_FLOAT_EQ(flash, 0.5f);
    ASSERT_EQ(said.size(), 1u);

    LevelData level;
    recordDeath(level, DimId::Inferno, glm::vec3(1.5f, -70.0f, 3.25f));
    EXPECT_TRUE(level.lastDeathValid);
    EXPECT_EQ(level.lastDeathDim, static_cast<int32_t>(DimId::Inferno));
    // The height is recorded as it is, even below the void's limit.
    EXPECT_EQ(level.lastDeathY, -70.0);
}


// Stepping into a Zodazed portal names where the Latte gate lies on arrival,
// on the first trip (no Zodazed made yet) as on later ones: the direction is
// that of the Zodazed generator of this world's seed.
TEST(WorldGates, AZodazedTripNamesTheLatteGateEvenTheFirstTime)
{
    BlockRegistry::init();
    for (const bool madeBefore : {false, true}) {
        SCOPED_TRACE(madeBefore ? "the Zodazed made before" : "a first trip");
        WorldSession w;
        w.seed = 1337u;
        w.dimensions[0] = std::make_unique<Dimension>(DimId::Overworld, w.seed, "", false, GenMode::Superflat,
                                                      SuperflatConfig{});
        if (madeBefore)
            w.dimensions[static_cast<size_t>(DimId::Zodazed)] = std::make_unique<Dimension>(
                DimId::Zodazed, dimSeed(w.seed, DimId::Zodazed), "", false, GenMode::Zodazed, SuperflatConfig{});
        Dimension& d = *w.dimensions[0];
        auto chunk = std::make_shared<Chunk>(ChunkPos{0, 0});
        chunk->setState(Chunk::State::Generated);
        d.world.insertChunk(chunk);
        // The player's feet are in this very cell, which is what sets off the trip.
        d.world.setBlock(3, 64, 3, BlockId::ZodazedPortal);
        w.player.pos = glm::vec3(3.5f, 64.0f, 3.5f);
        w.activeDim = DimId::Overworld;
        float grace = 0.0f;
        DimId went = DimId::Overworld;
        // Stands in for the change of dimension: it notes the target and answers that the trip
        // went through.
        stepWorldGates(w, d, grace, false, [&](DimId to, const glm::vec3&) {
            went = to;
            return true;
        });
        EXPECT_EQ(went, DimId::Zodazed);
        // Built from the same derived seed as the Zodazed itself, so it gives the same gate
        // whether or not that dimension exists yet.
        const WorldGen zodazed(dimSeed(w.seed, DimId::Zodazed), GenMode::Zodazed);
        int gx = 0, gy = 0, gz = 0;
        // The height comes last in this call, after x and z. The search starts at 0, 0, so gx and
        // gz serve directly as the direction.
        ASSERT_TRUE(zodazed.zodazedLatteGateNear(0, 0, gx, gz, gy));
        const std::string line = std::string("[THE ZODAZED] Warm milk on the air, from the ") +
                                 compassDirection(gx, gz) + ". A ribbon of light climbs the trees there.";
        std::vector<std::string> said;
        for (const WorldEvent& e : w.events.take())
            if (e.kind == WorldEventKind::Chat)
                said.push_back(e.text);
        ASSERT_EQ(said.size(), 2u);
        EXPECT_EQ(said[1], line);
    }
}

} // namespace
} // namespace tevak2
