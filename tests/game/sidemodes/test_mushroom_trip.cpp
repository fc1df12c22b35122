#include "game/sidemodes/MushroomTrip.h"

#include "block/BlockRegistry.h"
#include "block/CellFaces.h"
#include "world/gen/JorvGenome.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <set>
#include <string>
#include <vector>

using namespace tevak2;

namespace {

TripSenses tripTestSenses(glm::vec3 forward, bool staged)
{
    TripSenses s;
    s.position = {0.5f, 64.0f, 0.5f};
    s.forward = forward;
    s.staged = staged;
    s.playerName = "tester";
    return s;
}

} // namespace

// The intensity curve's pinned values and its inverse.
TEST(MushroomTrip, IntensityCurveAndItsInverse)
{
    struct Row {
        int doses;
        float intensity;
    };
    const Row rows[] = {{1, 0.198f}, {2, 0.61f}, {3, 0.945f}, {4, 1.105f}};
    for (const Row& r : rows) {
        MushroomTrip t;
        for (int k = 0; k < r.doses; ++k)
            t.consume(5, false, false);
        EXPECT_NEAR(t.intensity(), r.intensity, 0.01f) << r.doses << " doses";
        EXPECT_NEAR(MushroomTrip::loadForIntensity(t.intensity()), t.load(), 0.002f) << r.doses << " doses";
    }
    MushroomTrip capped;
    for (int k = 0; k < 30; ++k)
        capped.consume(5, false, false);
    EXPECT_FLOAT_EQ(capped.load(), 4.0f);
    EXPECT_NEAR(capped.intensity(), 2.52f, 0.01f);
    EXPECT_EQ(MushroomTrip::loadForIntensity(-1.0f), 0.0f);
    EXPECT_TRUE(std::isfinite(MushroomTrip::loadForIntensity(5.0f)));
}

// A breakthrough needs both the dose count and the load; a dose with
// breakthroughs off disarms a pending one.
TEST(MushroomTrip, BreakthroughArmingRules)
{
    MushroomTrip t;
    t.consume(1, true, false); // 1 required: 0.24 >= 0.19
    EXPECT_TRUE(t.takeBreakthrough());
    MushroomTrip armed;
    for (int k = 0; k < 5; ++k)
        armed.consume(5, true, false);
    armed.consume(5, false, false);
    EXPECT_FALSE(armed.takeBreakthrough());
    // Doses that have decayed below the load bar do not arm it.
    MushroomTrip slow;
    for (int k = 0; k < 5; ++k) {
        slow.consume(5, true, false);
        for (int j = 0; j < 300; ++j)
            slow.tick(0.1f); // 1.8 load units gone in all
    }
    EXPECT_FALSE(slow.takeBreakthrough());
}

// The schedule adds layers while rising, never snaps a strength, and a trip's
// end clears the core but keeps the generators running on.
TEST(MushroomTrip, ScheduleRisesSmoothlyAndEndsClean)
{
    MushroomTrip t(77u);
    for (int k = 0; k < 8; ++k)
        t.consume(5, false, false);
    int most = 0;
    for (int k = 0; k < 600; ++k) {
        t.tick(0.1f);
        int active = 0;
        for (int f = 0; f < kTripFxCount; ++f) {
            const float w = t.weight(static_cast<TripFx>(f));
            EXPECT_TRUE(w == 0.0f || (w >= 0.45f && w < 1.0f)) << "layer " << f << " weight " << w;
            active += w > 0.0f ? 1 : 0;
        }
        most = std::max(most, active);
    }
    EXPECT_GE(most, 3);
    EXPECT_LE(t.smoothedIntensity(), t.intensity());
    t.reset();
    EXPECT_FALSE(t.active());
    EXPECT_TRUE(t.visuals().neutral());
    for (int f = 0; f < kTripFxCount; ++f)
        EXPECT_EQ(t.strength(static_cast<TripFx>(f)), 0.0f);
}

// Staging holds a level, and the base layers show their floors at once.
TEST(MushroomTrip, StagedTripShowsItsBaseLayers)
{
    BlockRegistry::init();
    MushroomTrip t;
    t.debugSimulate(1.0f, false, 5u);
    const TripVisuals v = t.visuals();
    EXPECT_NEAR(v.intensity, 1.0f, 0.02f);
    EXPECT_GE(v.vertA.x, 0.55f * 0.98f);
    EXPECT_GE(v.fragA.y, 0.3f * 0.98f);
    EXPECT_GE(v.post.y, 0.25f * 0.98f);
    EXPECT_EQ(v.vertB.w, 0.0f);
    EXPECT_EQ(v.postB.z, 0.0f);
    EXPECT_FALSE(v.neutral());
}

// Phantoms spawn in front when staged, behind otherwise, and around +z when
// the view is straight up or down; an empty vocabulary names them "phantom".
TEST(MushroomTrip, PhantomPlacementAndNames)
{
    struct Row {
        glm::vec3 forward;
        bool staged;
        float minAlongZ; // the spawn's z offset from the player, in its direction
    };
    const Row rows[] = {
        {{0.0f, 0.0f, -1.0f}, true, -14.5f},  // in front: z below the player
        {{0.0f, 0.0f, -1.0f}, false, 0.0f},   // behind: z above the player
        {{0.0f, 1.0f, 0.0f}, true, 0.0f},     // straight up: around +z
        {{0.0f, -1.0f, 0.0f}, false, 0.0f},   // straight down: around +z
    };
    for (const Row& r : rows) {
        MushroomTrip t;
        const TripSenses s = tripTestSenses(r.forward, r.staged);
        t.spawnPhantom(s);
        ASSERT_EQ(t.phantoms().size(), 1u);
        const TripPhantom& ph = t.phantoms()[0];
        const float dz = ph.pos.z - s.position.z;
        const float dist = std::hypot(ph.pos.x - s.position.x, dz);
        if (r.forward.z < 0.0f && r.staged) {
            EXPECT_LT(dz, 0.0f);
            EXPECT_GE(dist, 6.0f);
            EXPECT_LE(dist, 14.0f);
        } else {
            EXPECT_GT(dz, 0.0f);
        }
        EXPECT_NE(ph.name.find("hantom"), std::string::npos) << ph.name;
        EXPECT_EQ(ph.id, 1u);
    }
}

// A staged trip brings its phantoms in view at once; they speak in chat form
// and every stray sound stays in the table.
TEST(MushroomTrip, StagedHallucinationsReachTheEvents)
{
    BlockRegistry::init();
    MushroomTrip t;
    t.debugSimulate(2.2f, false, 31u);
    TripSenses s = tripTestSenses({0.0f, 0.0f, -1.0f}, true);
    std::set<uint32_t> ids;
    int lines = 0, sounds = 0;
    for (int k = 0; k < 300; ++k) {
        t.tick(0.1f);
        for (const TripEvent& e : t.update(0.1f, s)) {
            if (e.kind == TripEvent::SoundEvent) {
                ++sounds;
                EXPECT_LT(static_cast<int>(e.sound), static_cast<int>(TripSound::COUNT));
                EXPECT_GT(e.gain, 0.0f);
                EXPECT_LE(e.gain, 1.0f);
            } else if (!e.text.empty() && e.text[0] == '<') {
                ++lines;
            }
        }
        for (const TripPhantom& ph : t.phantoms())
            ids.insert(ph.id);
    }
    EXPECT_GE(ids.size(), 2u);
    EXPECT_GT(lines, 0);
    EXPECT_GT(sounds, 0);
    EXPECT_LE(t.phantoms().size(), 6u);
}

TEST(MushroomTrip, ForageRollsAreStableAndShaped)
{
    for (int x = -5; x <= 5; ++x)
        for (int z = -5; z <= 5; ++z) {
            EXPECT_EQ(MushroomTrip::forageDrop(9u, x, z), MushroomTrip::forageKind(9u, x, z) == 3);
            EXPECT_NE(MushroomTrip::infernoForageKind(9u, x, 40, z), 1);
        }
}

// The world swap borrows the leaf slot's tile from the pocket's landmark
// block when that is a full cube with a top tile; leaves keep theirs otherwise.
TEST(MushroomTrip, WorldSwapLeavesTakeThePocketsLandmarkBlock)
{
    BlockRegistry::init();
    const float leaves = static_cast<float>(BlockRegistry::get(BlockId::LeavesOak).tiles[FACE_POS_Y]);
    int swaps = 0, borrowed = 0;
    for (uint32_t seed = 2; seed < 42; ++seed) {
        MushroomTrip t;
        t.debugSimulate(2.2f, false, seed);
        TripVisuals v = t.visuals();
        for (int k = 0; k < 600 && v.swapAmount <= 0.0f; ++k) {
            t.tick(0.1f);
            v = t.visuals();
        }
        if (v.swapAmount <= 0.0f)
            continue;
        ++swaps;
        const JorvDimensionProfile p = jorvDimensionProfile(std::bit_cast<uint32_t>(v.swapSeed));
        const BlockDef& mark = BlockRegistry::get(p.landmarkBlock);
        const bool fits = mark.tiles[FACE_POS_Y] != 240 && mark.shape == BlockShape::Cube;
        const float expected = fits ? static_cast<float>(mark.tiles[FACE_POS_Y]) : leaves;
        EXPECT_EQ(v.swapFrom1.z, leaves) << "seed " << seed;
        EXPECT_EQ(v.swapTo1.z, expected) << "seed " << seed;
        borrowed += expected != leaves ? 1 : 0;
    }
    EXPECT_GE(swaps, 3);
    EXPECT_GE(borrowed, 1) << "some swap shows another block where the leaves were";
}

// A whole trip on flat ground: on the comedown layers are only retired (their
// number never rises) and all are gone while the trip still runs; phantoms walk
// on the ground and one standing still faces the player; the post-process
// channels carry their own layers.
TEST(MushroomTrip, ComedownRetiresLayersAndPhantomsKeepToTheGround)
{
    MushroomTrip trip(0xC0FFEEu);
    for (int k = 0; k < 12; ++k)
        trip.consume(5, false, true);
    const std::vector<std::string> chat = {"<mira> the lanterns are lovely tonight", "<oskar> has anyone seen my boat",
                                           "<mira> over by the old pier"};
    TripSenses senses = tripTestSenses({0.0f, 0.0f, -1.0f}, false);
    senses.groundHeight = [](float, float) { return 64.0f; };
    senses.chatHistory = &chat;

    int layersDown = -1;
    bool onlyRetired = true, allRetired = false, grounded = true, standersFace = true, postLayers = true;
    int standers = 0, steps = 0;
    for (; trip.active() && steps < 200000; ++steps) {
        trip.tick(0.1f);
        trip.update(0.1f, senses);
        if (trip.comingDown()) {
            int layers = 0;
            for (int f = 0; f < kTripFxCount; ++f)
                layers += trip.weight(static_cast<TripFx>(f)) > 0.0f ? 1 : 0;
            EXPECT_TRUE(layersDown < 0 || layers <= layersDown) << "step " << steps << ": " << layers << " layers";
            onlyRetired = onlyRetired && (layersDown < 0 || layers <= layersDown);
            layersDown = layers;
            allRetired = allRetired || (layers == 0 && trip.active());
        }
        if (trip.intensity() > 0.0f) {
            const TripVisuals v = trip.visuals();
            const auto s = [&trip](TripFx f) { return trip.strength(f); };
            postLayers = postLayers && v.post.x == s(TripFx::Post0) && v.post.y == s(TripFx::Post1) &&
                         v.post.z == s(TripFx::Post2) && v.post.w == s(TripFx::Post3) &&
                         v.postB.x == s(TripFx::PostB0) && v.postB.y == s(TripFx::PostB1);
        }
        for (const TripPhantom& ph : trip.phantoms()) {
            grounded = grounded && std::abs(ph.pos.y - 64.0f) < 1.0f;
            if (ph.speed != 0.0f)
                continue;
            ++standers;
            const float face =
                std::atan2(senses.position.z - ph.pos.z, senses.position.x - ph.pos.x) * 57.29578f;
            standersFace = standersFace && std::abs(face - ph.yawDegrees) < 0.01f;
        }
    }
    ASSERT_FALSE(trip.active()) << "the trip ends";
    EXPECT_TRUE(onlyRetired);
    EXPECT_TRUE(allRetired) << "every layer retires before the trip ends";
    EXPECT_TRUE(postLayers);
    EXPECT_TRUE(grounded);
    EXPECT_GT(standers, 0);
    EXPECT_TRUE(standersFace);
}
