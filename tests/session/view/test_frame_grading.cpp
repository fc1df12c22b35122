// The frame's sky graded for events and the music theme chosen per pass.

#include "entity/Entity.h"
#include "session/view/FrameGrading.h"
#include "session/view/Sky.h"
#include "world/gen/JorvGenome.h"

#include <cmath>
#include <gtest/gtest.h>

#include <vector>

using namespace tevak2;

namespace {

// Each channel may be off by 1e-4, since the graded colours come out of float mixing. EXPECT_NEAR
// doesn't stop the test, so one bad colour reports all its wrong channels, each labelled with
// what.
void expectColour(const glm::vec3& got, const glm::vec3& want, const char* what)
{
    EXPECT_NEAR(got.r, want.r, 1e-4f) << what;
    EXPECT_NEAR(got.g, want.g, 1e-4f) << what;
    EXPECT_NEAR(got.b, want.b, 1e-4f) << what;
}

} // namespace

TEST(FrameGrading, SmogRisesToItsCapPastTwoThousandPoints)
{
    // The first three readings lie on one line, 0.72 * (points - 1000) / 1000, so 1500 gives 0.36.
    // One point past 2000 the strength jumps from 0.72 to 1.
    EXPECT_FLOAT_EQ(smogStrength(1000), 0.0f);
    EXPECT_FLOAT_EQ(smogStrength(1500), 0.36f);
    EXPECT_FLOAT_EQ(smogStrength(2000), 0.72f);
    EXPECT_FLOAT_EQ(smogStrength(2001), 1.0f);

    SkyParams sky;
    SkyGrade in;
    in.dim = DimId::Jade;
    in.pollution = 2001;
    // 2001 points is full strength, so the zenith must equal the smog grey itself rather than a
    // mix with the default colour.
    gradeSky(sky, in);
    expectColour(sky.zenith, glm::vec3(0.31f), "full smog greys the zenith");
    EXPECT_FLOAT_EQ(sky.dayLight, 0.76f);
    SkyParams elsewhere;
    // Only the dimension changes here and the pollution stays at 2001, so an untouched zenith can
    // only come from the dimension check.
    in.dim = DimId::Overworld;
    gradeSky(elsewhere, in);
    expectColour(elsewhere.zenith, SkyParams{}.zenith, "smog only in Jade");
}

TEST(FrameGrading, FluidAtTheEyeSetsTheFogAndTheSubmergedFlag)
{
    // For block 15 the fog is (0.1, 0.24, 0.34) times the daylight, which counts as at least 0.35:
    // at 0.2 the red is 0.1 * 0.35 = 0.035. Block 1 isn't a fluid the grading knows, so the
    // default fog stays and the result is false.
    struct Case {
        int block;
        float daylight;
        bool submerged;
        glm::vec3 fog;
    } cases[] = {
        {15, 0.2f, true, {0.035f, 0.084f, 0.119f}}, // L held at 0.35
        {15, 1.0f, true, {0.1f, 0.24f, 0.34f}},
        {16, 0.2f, true, {0.55f, 0.18f, 0.03f}},
        {108, 0.5f, true, {0.15f, 0.15f, 0.05f}},
        {1, 0.5f, false, SkyParams{}.fogColor},
    };
    for (const Case& c : cases) {
        SkyParams sky;
        // The daylight has to be set before the call, because the fog of block 15 is scaled by the
        // value found in sky.
        sky.dayLight = c.daylight;
        SkyGrade in;
        in.eyeBlock = c.block;
        EXPECT_EQ(gradeSky(sky, in), c.submerged) << c.block;
        expectColour(sky.fogColor, c.fog, "fog");
    }
}

TEST(FrameGrading, TornadoDarkensBySeverityAndCloudsFollowTheSettings)
{
    // Category 5, dark variant, full intensity: 1.05 clamps to 0.94; its watch phase gives 0.52.
    struct Case {
        // T is the weight expected for the storm colour. The two phase 1 rows differ only in the
        // dark flag, which lifts the weight from 0.42 to 0.52.
        int phase;
        bool dark;
        float T;
    } cases[] = {{2, true, 0.94f}, {1, false, 0.42f}, {1, true, 0.52f}};
    for (const Case& c : cases) {
        SkyParams sky;
        SkyGrade in;
        // The fields are filled by position: phase, category, one more value, intensity and the
        // dark flag. Reordering TornadoView's members would silently change what this sets up.
        in.tornado = {c.phase, 5, 1, 1.0f, c.dark};
        gradeSky(sky, in);
        const glm::vec3 storm{0.18f, 0.21f, 0.24f};
        expectColour(sky.horizon, SkyParams{}.horizon * (1 - c.T) + storm * c.T, "horizon toward the storm colour");
        // The same weight T drives both the colour mix and the daylight. At T = 0.94 the daylight
        // falls to 1 - 0.52 * 0.94 = 0.5112, while the clouds are full even at the weakest T of
        // 0.42.
        EXPECT_NEAR(sky.dayLight, 1.0f - 0.52f * c.T, 1e-5f);
        EXPECT_FLOAT_EQ(sky.cloudAmt, 1.0f);
    }
    for (DimId dim : {DimId::Overworld, DimId::Jade}) {
        SkyParams sky;
        // Starting at 0.5 proves that the grading clears clouds already there, not just that it
        // adds none.
        sky.cloudAmt = 0.5f;
        SkyGrade in;
        in.dim = dim;
        in.clouds = false;
        gradeSky(sky, in);
        EXPECT_FLOAT_EQ(sky.cloudAmt, 0.0f) << "clouds off: none anywhere";
    }
    // The clouds setting is left at its default here, so the dimension alone has to bring the
    // amount to 0.
    SkyParams jade;
    jade.cloudAmt = 0.5f;
    SkyGrade in;
    in.dim = DimId::Jade;
    gradeSky(jade, in);
    EXPECT_FLOAT_EQ(jade.cloudAmt, 0.0f) << "clouds only over the Overworld and Revav Ari";
}

TEST(FrameGrading, BossThemeTakesOverWithinFortyEightAndHoldsToSixtyFour)
{
    // Builds a list with a single entity on the x axis. With the player at the origin, distance is
    // exactly how far away it stands.
    auto boss = [](EntityType t, float distance) {
        Entity e;
        e.type = t;
        e.pos = {distance, 0, 0};
        return std::vector<Entity>{e};
    };
    const glm::vec3 player{0.0f};
    // The last argument is the theme now playing, 0 for none. Starting needs a closer boss than
    // holding does, so a boss hovering around 48 can't switch the music on and off: 50 doesn't
    // start theme 3, yet 63 keeps it.
    EXPECT_EQ(bossTheme(boss(EntityType::SleepyStar, 50), player, 0), 0) << "too far to take over";
    EXPECT_EQ(bossTheme(boss(EntityType::SleepyStar, 47), player, 0), 3);
    EXPECT_EQ(bossTheme(boss(EntityType::SleepyStar, 63), player, 3), 3) << "a playing theme holds";
    EXPECT_EQ(bossTheme(boss(EntityType::SleepyStar, 65), player, 3), 0);
    EXPECT_EQ(bossTheme(boss(EntityType::Cow, 5), player, 0), 0);
    // The farther boss comes first in the list, so taking the first match instead of the nearest
    // would fail here.
    std::vector<Entity> two = boss(EntityType::HomeroomRaider, 30);
    two.push_back(boss(EntityType::HostileFirehouseEmployee, 10)[0]);
    EXPECT_EQ(bossTheme(two, player, 0), 4) << "the closer wins";

    // The storm theme has the same kind of gap: 0.2 keeps theme 5 playing but doesn't start it,
    // 0.36 starts it and 0.05 ends it.
    EXPECT_EQ(stormTheme(0.2f, 0), 0);
    EXPECT_EQ(stormTheme(0.2f, 5), 5) << "a playing storm theme stays";
    EXPECT_EQ(stormTheme(0.36f, 0), 5);
    EXPECT_EQ(scoreDanger(true, 0.0f), 1.0f);
    // The reading is doubled. Doubling a float is exact, so the plain equality check holds for 0.3
    // and 0.6.
    EXPECT_EQ(scoreDanger(false, 0.3f), 0.6f);
    EXPECT_EQ(scoreDanger(false, 0.0f), 0.0f);
    // Comparisons with NaN are false, so a NaN can slip through an ordinary clamp. It has to come
    // out as 0.
    EXPECT_EQ(scoreDanger(false, std::nanf("")), 0.0f) << "an unset reading is calm";
    EXPECT_EQ(stormTheme(0.05f, 5), 0);
}

TEST(FrameGrading, BlankRoomFadesInSnapsOutAndWhitensTheSky)
{
    // 120 steps of 1/60 s make two seconds. The check asks for more than 0.99 rather than exactly
    // 1, leaving room for a fade that only approaches its goal.
    float fade = 0.0f;
    for (int i = 0; i < 120; ++i)
        fade = blankRoomFade(fade, true, 1.0f / 60.0f, false);
    EXPECT_GT(fade, 0.99f);
    // With the last argument set, a step of just 0.01 s must land on 1 at once, so a capture
    // needn't wait for the fade.
    EXPECT_FLOAT_EQ(blankRoomFade(0.0f, true, 0.01f, true), 1.0f) << "a capture jumps";
    EXPECT_FLOAT_EQ(blankRoomFade(0.0021f, false, 0.1f, false), 0.0f) << "snaps to 0 below 0.002";

    SkyParams sky;
    SkyGrade in;
    // At a full fade the zenith and the fog both become the same 0.97 white, with nothing left of
    // their former colours.
    in.blankFade = 1.0f;
    gradeSky(sky, in);
    expectColour(sky.zenith, glm::vec3(0.97f), "zenith");
    expectColour(sky.fogColor, glm::vec3(0.97f), "fog");
}

TEST(FrameGrading, DisasterViewFromTheSystemsOrTheHost)
{
    TornadoState grounded;
    grounded.phase = TornadoPhase::Active;
    grounded.category = 3;
    // One more than the cap of four, so a list passed on whole would show up as a size of 5.
    std::vector<TornadoState> five(5, grounded);
    HurricaneState hurricane;
    hurricane.active = true;
    // The threat values are chosen to differ from the expected storm: a fresh client gets 1 from a
    // threat of 0, a stale one gets 0 from 0.9, and only the non-client row in Revav Ari passes
    // its 0.4 through.
    struct Case {
        const char* what;
        DimId dim;
        bool client, fresh;
        float threat;
        size_t shown;
        bool hurricane;
        float storm;
        bool listHandedIn = true; // a stale client's frame step hands in no list
    } cases[] = {
        {"Revav Ari alone: the system's list, capped at four", DimId::RevavAri, false, false, 0.4f, 4, true, 0.4f},
        {"a fresh client shows the host's storms at full strength", DimId::RevavAri, true, true, 0.0f, 4, true, 1.0f},
        {"a stale client shows nothing and gets no storm", DimId::RevavAri, true, false, 0.9f, 0, false, 0.0f},
        {"the overworld lists its own grounded tornado", DimId::Overworld, false, false, 0.9f, 1, false, 0.0f},
        {"a stale client in Revav Ari lists not even the host's single tornado", DimId::RevavAri, true, false, 0.9f,
         0, false, 0.0f, false},
    };
    for (const Case& c : cases) {
        DisasterSource src;
        src.dim = c.dim;
        src.client = c.client;
        src.fresh = c.fresh;
        // The single tornado and the active hurricane are offered in every row, even where they
        // must not appear. The source holds pointers to these locals, which outlive each call.
        src.tornado = &grounded;
        src.list = c.dim == DimId::RevavAri && c.listHandedIn ? &five : nullptr;
        src.hurricane = &hurricane;
        src.stormThreat = c.threat;
        DisasterView view;
        // Three leftovers match none of the expected sizes 4, 1 and 0, so a build that kept or
        // appended to them would fail in each row.
        view.tornadoes.resize(3); // last pass's list is never kept
        buildDisasterView(view, src);
        EXPECT_EQ(view.tornadoes.size(), c.shown) << c.what;
        EXPECT_EQ(view.hurricane.active, c.hurricane) << c.what;
        EXPECT_FLOAT_EQ(view.storm, c.storm) << c.what;
    }
    // A default source gives an empty list and an idle tornado, so the view needs no special case
    // when nothing is going on.
    DisasterView idle;
    buildDisasterView(idle, DisasterSource{});
    EXPECT_TRUE(idle.tornadoes.empty());
    EXPECT_EQ(idle.tornado.phase, TornadoPhase::Idle);
}

TEST(FrameGrading, StormTintRaisesTheStormScalarAndOnlyInRevavAri)
{
    SkyGrade in;
    in.dim = DimId::RevavAri;
    in.storm = 0.5f;
    SkyParams sky;
    // A start of -1 is outside the expected results, which shows that gradeSky really writes the
    // scalar.
    float storm = -1.0f;
    gradeSky(sky, in, &storm);
    // The scalar fits 0.45 times the square of the storm, here 0.45 * 0.25 = 0.1125, while the
    // daylight loss is linear: 1 - 0.35 * 0.5 = 0.825.
    EXPECT_FLOAT_EQ(storm, 0.45f * 0.25f);
    EXPECT_FLOAT_EQ(sky.dayLight, 1.0f - 0.35f * 0.5f);
    EXPECT_GE(sky.cloudAmt, 0.85f * 0.5f);

    SkyParams client;
    in.storm = 0.0f;
    in.clientStormShown = true; // a client counts anything shown as a full storm
    gradeSky(client, in, &storm);
    EXPECT_FLOAT_EQ(storm, 0.45f);
    EXPECT_FLOAT_EQ(client.dayLight, 0.65f);

    // The shown-storm flag is still set and storm still holds 0.45 from the last call, so the 0
    // proves that the scalar is overwritten outside Revav Ari too.
    SkyParams overworld;
    in.dim = DimId::Overworld;
    gradeSky(overworld, in, &storm);
    EXPECT_FLOAT_EQ(storm, 0.0f);
    EXPECT_FLOAT_EQ(overworld.dayLight, 1.0f);

    // A grounded tornado's sky carries its storm scalar.
    TornadoState t;
    t.phase = TornadoPhase::Active;
    t.category = 5;
    t.intensity = 2.0f; // clamped to 1
    const TornadoView v = tornadoView(t);
    EXPECT_FLOAT_EQ(v.intensity, 1.0f);
    EXPECT_EQ(v.category, 5);
    in.tornado = v;
    // With the flag cleared and the dimension still the Overworld, the 0.85 can come from the
    // tornado alone.
    in.clientStormShown = false;
    SkyParams dark;
    gradeSky(dark, in, &storm);
    EXPECT_FLOAT_EQ(storm, 0.85f);
}

TEST(FrameGrading, PocketGlowAndDungeonElementTintTheSky)
{
    // The scalar is 0.35 + 0.5 * pulse in modes 1 and 3, and a steady 0.85 in mode 2 whatever the
    // pulse. The clouds follow the scalar, except that kind 2 takes the larger of it and its own
    // cloud value: 0.9 beats 0.35, but 0.2 loses to 0.85.
    struct Case {
        const char* what;
        int glowMode, kind;
        float cloud, pulse;
        float storm, clouds;
    } cases[] = {
        {"no glow: calm", 0, 0, 0.9f, 1.0f, 0.0f, 0.0f},
        {"a steady glow", 2, 0, 0.0f, 0.0f, 0.85f, 0.85f},
        {"a pulse at its height", 1, 0, 0.0f, 1.0f, 0.85f, 0.85f},
        {"a pulse at its low", 3, 1, 0.9f, 0.0f, 0.35f, 0.35f},
        {"a relief of kind 2 keeps its own heavier clouds", 1, 2, 0.9f, 0.0f, 0.35f, 0.9f},
        {"but never thins them below the glow", 2, 2, 0.2f, 0.0f, 0.85f, 0.85f},
    };
    for (const Case& c : cases) {
        SkyGrade in;
        in.dim = DimId::JorvPocket;
        in.pocket = {true, c.glowMode, c.kind, c.cloud, c.pulse};
        SkyParams sky;
        float storm = -1.0f;
        gradeSky(sky, in, &storm);
        EXPECT_NEAR(storm, c.storm, 1e-5f) << c.what;
        EXPECT_NEAR(sky.cloudAmt, c.clouds, 1e-5f) << c.what;
    }
    SkyGrade cloudsOff;
    cloudsOff.dim = DimId::JorvPocket;
    // The same steady glow gave clouds of 0.85 above, so the setting has to be applied after the
    // pocket's own clouds.
    cloudsOff.pocket = {true, 2, 2, 0.9f, 0.0f};
    cloudsOff.clouds = false;
    SkyParams off;
    gradeSky(off, cloudsOff);
    EXPECT_EQ(off.cloudAmt, 0.0f) << "the clouds setting holds in a pocket too";
    // pocket keeps its defaults here, unlike the rows above, which set its first field to true.
    SkyGrade noGenome;
    noGenome.dim = DimId::JorvPocket;
    float storm = -1.0f;
    SkyParams sky;
    gradeSky(sky, noGenome, &storm);
    EXPECT_EQ(storm, 0.0f) << "a pocket without a genome keeps its base sky";
    EXPECT_NEAR(pocketPulse(0.0, 0), 0.5f, 1e-6f);
    // 1000 and 0 share the last two digits 00, so at the same time both must sit at the middle of
    // the pulse.
    EXPECT_NEAR(pocketPulse(0.0, 1000), 0.5f, 1e-6f) << "only the seed's last two digits count";

    SkyGrade dungeon;
    dungeon.dim = DimId::Dungeon;
    dungeon.dungeonSky = {1.0f, 0.0f, 0.5f};
    SkyParams plain;
    // From black, only what the tint adds is left to see. The sky colour has no green and half as
    // much blue as red, so each result below keeps that ratio.
    plain.zenith = plain.horizon = plain.fogColor = plain.sunColor = glm::vec3(0.0f);
    SkyParams tinted = plain;
    gradeSky(tinted, dungeon);
    expectColour(tinted.zenith, plain.zenith, "outside any element room nothing changes");
    // The first call must have left tinted black, or the amounts expected next would be built on a
    // shifted start.
    dungeon.dungeonElement = 4;
    gradeSky(tinted, dungeon);
    expectColour(tinted.zenith, {0.24f * 0.58f, 0.0f, 0.12f * 0.58f}, "zenith");
    expectColour(tinted.horizon, {0.62f * 0.72f, 0.0f, 0.31f * 0.72f}, "horizon");
    expectColour(tinted.fogColor, {0.34f * 0.62f, 0.0f, 0.17f * 0.62f}, "fog");
    expectColour(tinted.sunColor, {0.5f, 0.0f, 0.25f}, "sun");
}

TEST(FrameGrading, PocketGenomeSetsTheAtmosphere)
{
    JorvGenome legacy;
    // Version 1 selects the legacy path, which colours the sky from env.sky and leaves the
    // daylight alone. The default version used for current further down takes the other path.
    legacy.version = 1;
    legacy.env.sky[0] = legacy.env.sky[1] = legacy.env.sky[2] = 1.0f;
    SkyParams sky;
    sky.dayLight = 1.0f;
    applyJorvAtmosphere(sky, legacy);
    expectColour(sky.zenith, glm::vec3(1.0f), "legacy zenith");
    expectColour(sky.horizon, glm::vec3(0.91f), "legacy horizon");
    expectColour(sky.fogColor, glm::vec3(0.91f), "legacy fog");
    EXPECT_FLOAT_EQ(sky.dayLight, 1.0f) << "a legacy genome keeps the daylight";

    JorvGenome current;
    // 0.01 is raised to the floor of 0.05, and 3.0 below is cut to the ceiling of 1.2. The
    // incoming daylight is put back to 1 before each call so that the limit shows directly.
    current.daylight = 0.01f;
    current.starAlpha = 0.5f;
    sky = SkyParams{};
    sky.dayLight = 1.0f;
    sky.starAlpha = 0.9f;
    applyJorvAtmosphere(sky, current);
    EXPECT_FLOAT_EQ(sky.dayLight, 0.05f);
    // The larger of the two star values wins: the genome's 0.5 can't pull 0.9 down.
    EXPECT_FLOAT_EQ(sky.starAlpha, 0.9f) << "stars are never dimmed";
    current.daylight = 3.0f;
    sky.dayLight = 1.0f;
    applyJorvAtmosphere(sky, current);
    EXPECT_FLOAT_EQ(sky.dayLight, 1.2f);
    // The factor uses the limited daylight: 1.2 * 0.7 + 0.3 = 1.14, which takes the blue to 1.026,
    // so the colour isn't cut at 1. sky is reused from the earlier call, so this also shows that
    // the zenith is replaced and not multiplied again.
    expectColour(sky.zenith, glm::vec3(0.3f, 0.5f, 0.9f) * (1.2f * 0.7f + 0.3f), "current zenith");
}
