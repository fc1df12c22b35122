// The storms as deterministic runs written out and held against their
// records: the tornado's wind field for every category and kind on both
// sides and both spins, forced tornadoes over a built field, the three
// disasters and an asteroid strike, with every edit they make.

#include "support/RecordedText.h"

#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "entity/EntityManager.h"
#include "entity/Player.h"
#include "game/storms/AsteroidSystem.h"
#include "game/storms/CataclysmSystem.h"
#include "game/storms/TornadoSystem.h"
#include "world/DimId.h"
#include "world/World.h"
#include "world/dynamics/Cataclysm.h"
#include "world/dynamics/FireSystem.h"
#include "world/dynamics/Fluid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>

using namespace tevak2;

namespace {

// Anything that would round to zero at three decimals is printed as plain zero, so -0.0002 gives
// "0.000" and not "-0.000". Without this, a sign flip on a vanishing value would change a record.
// A NaN fails the comparison and is printed as it is.
std::string stormFigure(float v)
{
    // The buffer holds 31 characters, which is 27 digits and a three-decimal tail. A longer figure
    // is cut off by snprintf instead of running past the end.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", std::abs(v) < 0.0005f ? 0.0f : v);
    return buf;
}

// Joined by commas without spaces, so a vector stays a single word in rows whose columns are split
// by spaces.
std::string stormVec(const glm::vec3& v)
{
    return stormFigure(v.x) + "," + stormFigure(v.y) + "," + stormFigure(v.z);
}

// A field with a little of everything a storm treats apart: grass on dirt
// over stone, a planks hut with a chest, a pond, a log and leaves.
void stormField(World& w, int half, int y)
{
    // The range is half open: a half of 40 covers -40 to 39, which is 80 by 80 columns. Three
    // layers are laid with the surface at y, so whatever stands on the ground starts at y + 1.
    for (int z = -half; z < half; ++z)
        for (int x = -half; x < half; ++x) {
            w.setBlock(x, y - 2, z, BlockId::Stone);
            w.setBlock(x, y - 1, z, BlockId::Dirt);
            // Sand falls on one column in every eleven along x, shifted from row to row. Column
            // (1, 5) gives 7 + 15 = 22, which divides by 11, so it is sand. Negative coordinates
            // work too, because the test is only for a zero remainder.
            w.setBlock(x, y, z, (x * 7 + z * 3) % 11 == 0 ? BlockId::Sand : BlockId::Grass);
        }
    // The hut covers 4 to 8 on both axes. Heights 1 and 2 get planks on the outer ring alone,
    // while height 3 is filled right across as the roof, which leaves a closed 3 by 3 room two
    // cells high.
    for (int x = 4; x < 9; ++x)
        for (int z = 4; z < 9; ++z)
            for (int h = 1; h <= 3; ++h)
                if (x == 4 || x == 8 || z == 4 || z == 8 || h == 3)
                    w.setBlock(x, y + h, z, BlockId::Planks);
    // The middle of the hut's floor. With y at 40 this is cell (6, 41, 6), which the tornado runs
    // read back at their end, so the two places must move together.
    w.setBlock(6, y + 1, 6, BlockId::Chest);
    // The pond replaces the surface layer and leaves the dirt under it, so it has to come after
    // the ground loop, which would otherwise write grass and sand over it.
    for (int x = -10; x < -5; ++x)
        for (int z = -3; z < 2; ++z)
            w.setBlock(x, y, z, BlockId::Water);
    // A trunk of four logs, with a 3 by 3 sheet of leaves centred on top of it at y + 5.
    for (int h = 1; h <= 4; ++h)
        w.setBlock(-3, y + h, 9, BlockId::WoodOak);
    for (int dx = -1; dx <= 1; ++dx)
        for (int dz = 8; dz <= 10; ++dz)
            w.setBlock(-3 + dx, y + 5, dz, BlockId::LeavesOak);
}

// Edits folded per stretch of ticks into a count and a position sum, so a
// moved or extra edit shows in the stretch it happened.
struct EditTally {
    // Both fields cover only the edits since the last take().
    int count = 0;
    long long sum = 0;
    // Each axis and the block id has its own weight, so a shift of one cell along x moves the sum
    // by 1009, along y by 31 and along z by 7. An edit at (2, 41, -3) adds 2018 + 1271 - 21 = 3268
    // plus three times the block id. Being a plain sum, it does not show the order of edits within
    // a stretch.
    void add(const glm::ivec3& c, BlockId b)
    {
        ++count;
        sum += 1009LL * c.x + 31LL * c.y + 7LL * c.z + 3LL * static_cast<int>(b);
    }
    // Reading also resets, so call it exactly once per row; a second call in the same stretch
    // would report zero edits.
    std::string take()
    {
        std::string s = std::to_string(count) + " edits sum " + std::to_string(sum);
        count = 0;
        sum = 0;
        return s;
    }
};

// Lists the first six living entities in the manager's own order, whatever their type. The count
// rises only for living ones, because the alive test comes first and cuts the condition short, so
// dead entries do not use up the six places.
void debrisLines(std::ostringstream& out, const EntityManager& em)
{
    int n = 0;
    for (const Entity& e : em.entities())
        if (e.alive && n++ < 6)
            out << "   e" << int(e.type) << " " << stormVec(e.pos) << " item " << e.itemId << "\n";
}

} // namespace

// Change detector: the wind at every sampled point.
TEST(StormFields, TornadoWindOnBothSidesForEveryCategoryAndKindRecord)
{
    std::ostringstream out;
    // Runs one past the highest category sampled for wind below, so the answer of the lookup for 6
    // is held in the record as well.
    for (int cat = 0; cat <= 6; ++cat) {
        const TornadoCategoryDef& c = tornadoCategoryDef(static_cast<uint8_t>(cat));
        out << "cat " << cat << " " << c.name << " " << c.baseRadius << " " << c.height << " " << c.reachMultiplier
            << " " << c.inflowAccel << " " << c.tangentialAccel << " " << c.updraftAccel << " " << c.maxWindSpeed
            << " " << c.terrainRate << " " << c.terrainBudget << " " << c.maxLiftHardness << " " << c.contactDamage
            << " " << c.durationMin << " " << c.durationMax << " " << c.translationMin << " " << c.translationMax
            << "\n";
    }
    // The wind loop below stops at kind 5, while this one also asks for 6 and 7. Printing v.kind
    // beside the number asked for shows when the lookup hands back the entry of another kind.
    for (int kind = 0; kind <= 7; ++kind) {
        const TornadoVariantDef& v = tornadoVariantDef(static_cast<TornadoKind>(kind));
        out << "kind " << kind << " " << int(v.kind) << " " << v.name << " " << v.displayName << " "
            << tornadoKindName(static_cast<TornadoKind>(kind)) << "/"
            << tornadoKindDisplayName(static_cast<TornadoKind>(kind)) << " " << v.radiusScale << " "
            << v.heightScale << " " << v.speedScale << " " << v.reachScale << " " << v.tangentialScale << " "
            << v.updraftScale << " " << v.terrainScale << " " << v.wanderScale << " " << v.funnelDensity << " "
            << int(v.subVortices) << " " << v.rainWrapped << "\n";
    }
    // The words mix upper and lower case, hyphen, underscore and space, shortened and run-together
    // names, a plural, a trailing mark and an empty word, so a change in how words are matched
    // moves a line.
    for (const char* word : {"rope", "Cone", "WEDGE", "multi-vortex", "multi_vortex", "Rain Wrapped", "landspout",
                             "any", "random", "rain", "wrapped", "multi", "multiplevortex", "", "ropes", "cone!"}) {
        // Reset for each word, so a parse that leaves its output alone prints the number of Count
        // and not the kind found by the word before.
        TornadoKind k = TornadoKind::Count;
        const bool ok = parseTornadoKind(word, k);
        out << "word '" << word << "' " << ok << " " << int(k) << "\n";
    }
    // Points on a ring of radii and eight bearings, so a mirrored side or a
    // satellite on the wrong side moves a row.
    for (int cat = 0; cat <= 5; ++cat)
        for (int kind = 0; kind < 6; ++kind)
            for (float spin : {1.0f, -1.0f}) {
                // The state is filled by hand and no system is ticked, so a row depends only on
                // these fields and the sampled point. Seed and age are fixed, which keeps anything
                // worked out from them the same on each run.
                TornadoState s;
                s.phase = TornadoPhase::Active;
                s.category = static_cast<uint8_t>(cat);
                s.kind = static_cast<TornadoKind>(kind);
                s.visualSeed = 777u;
                s.rotation = spin;
                s.radius = s.targetRadius = tornadoMatureRadius(s.category, static_cast<TornadoKind>(kind));
                s.height = tornadoMatureHeight(s.category, static_cast<TornadoKind>(kind));
                s.intensity = 0.9f;
                s.ageSeconds = 3.3f;
                s.pos = {10.0f, 64.0f, -20.0f};
                s.velocity = {3.0f, 0.0f, 1.0f};
                // Taken only once the fields above are set. The sample distances are fractions of
                // it, so they scale with each category and kind.
                const float reach = tornadoReach(s);
                out << "wind cat " << cat << " kind " << kind << " spin " << spin << " reach " << stormFigure(reach)
                    << " radius " << stormFigure(s.radius) << " height " << stormFigure(s.height) << "\n";
                // The last two fractions lie just inside and just outside the reach, so the edge
                // of the field is pinned from both sides. Six fractions by eight bearings give 48
                // rows under each heading.
                for (float f : {0.05f, 0.2f, 0.35f, 0.6f, 0.95f, 1.05f})
                    for (int b = 0; b < 8; ++b) {
                        // Steps of an eighth of a turn, with 0.1 radians added so that no point
                        // lies exactly on an axis and both horizontal parts of the offset count.
                        const float a = 0.785398f * static_cast<float>(b) + 0.1f;
                        const glm::vec3 p = s.pos + glm::vec3(std::cos(a), 0.0f, std::sin(a)) * (reach * f);
                        // Bearing 7 passes 0.5 where the others pass 1, so the effect of the last
                        // argument shows in one row of every eight.
                        const TornadoWindSample w = sampleTornadoWind(s, p, b == 7 ? 0.5f : 1.0f);
                        out << "  " << f << " b" << b << " " << w.affected << " " << stormVec(w.acceleration) << " s"
                            << stormFigure(w.strength) << " c" << stormFigure(w.core) << "\n";
                    }
            }
    // Only radius, intensity and phase are set and the rest keeps its defaults, so the three rows
    // differ by phase alone.
    TornadoState idle;
    idle.radius = 10.0f;
    idle.intensity = 1.0f;
    for (uint8_t phase : {uint8_t(0), uint8_t(1), uint8_t(2)}) {
        idle.phase = static_cast<TornadoPhase>(phase);
        const TornadoWindSample w = sampleTornadoWind(idle, {2.0f, 0.0f, 0.0f}, 1.0f);
        out << "phase " << int(phase) << " " << w.affected << " " << stormVec(w.acceleration) << "\n";
    }
    testsupport::expectMatchesRecord("tornado_wind", out.str());
}

// Change detector: every forced run over the field.
TEST(StormFields, ForcedTornadoesOverABuiltFieldRecord)
{
    // Both registries are filled before the first World is made. The wind test above has no such
    // calls because it builds no world.
    BlockRegistry::init();
    ItemRegistry::init();
    std::ostringstream out;
    struct Run {
        uint8_t category;
        TornadoKind kind;
    };
    // Five pairings and not the full grid of categories and kinds: each run here has a category
    // and a kind that no other run shares.
    for (const Run& r : {Run{5, TornadoKind::Wedge}, Run{3, TornadoKind::MultiVortex}, Run{1, TornadoKind::Rope},
                         Run{4, TornadoKind::RainWrapped}, Run{2, TornadoKind::Landspout}}) {
        // The world, entities, fire and tornado are built anew from the same seeds for each run,
        // so no run sees the damage of the one before. The later objects are built from the
        // earlier ones, which fixes this order of declaration.
        World world;
        EntityManager entities{world, 7u, DimId::Overworld};
        FireSystem fire{world, 7u};
        TornadoSystem tornado{world, entities, fire, 0xC0FFEEu};
        stormField(world, 40, 40);
        EditTally tally;
        // The hook's third argument is dropped, so a change in that byte alone does not move the
        // tally.
        tornado.onBlockChanged = [&](const glm::ivec3& c, BlockId b, uint8_t) { tally.add(c, b); };
        tornado.forceStart({2.0f, 41.0f, -3.0f}, r.category, 0.0f, r.kind, 0.0f);
        const TornadoState& s = tornado.state();
        out << "tornado cat " << int(r.category) << " kind " << int(r.kind) << " seed " << s.visualSeed << " spin "
            << s.rotation << "\n";
        // The player starts 6 blocks along x and 3 along z from the tornado's start, about 6.7
        // blocks away, so the record also covers what the storm does to a player.
        Player p;
        p.mode = GameMode::Survival;
        p.pos = {8.0f, 41.0f, -6.0f};
        // 160 steps of 0.1 make 16 seconds. The clock is worked out from i at each step and not
        // added up, so rounding errors do not build up in it.
        for (int i = 0; i < 160; ++i) {
            tornado.tick(i * 0.1, 0.1f, -1.0f, {}, &p);
            // Rows fall on steps 19, 39 and so on to 159: eight per run, each closing a stretch of
            // 20 steps, or two seconds.
            if (i % 20 == 19) {
                out << " t" << i << " ph" << int(s.phase) << " st" << int(s.stage) << " " << stormVec(s.pos) << " v"
                    << stormVec(s.velocity) << " r" << stormFigure(s.radius) << " i" << stormFigure(s.intensity)
                    << " " << tally.take() << " debris " << entities.tornadoDebrisCount() << " player "
                    << stormVec(p.pos) << " hp " << stormFigure(p.health) << "\n";
                debrisLines(out, entities);
            }
        }
        // The block id left in the chest's cell shows whether the chest outlasted the run.
        out << " chest " << int(world.getBlock(6, 41, 6)) << "\n";
    }
    testsupport::expectMatchesRecord("tornado_runs", out.str());
}

// Change detector: every disaster run and the strike.
TEST(StormFields, DisastersAndAStrikeOverABuiltFieldRecord)
{
    BlockRegistry::init();
    ItemRegistry::init();
    std::ostringstream out;
    for (int which = 0; which < 4; ++which) {
        World world;
        EntityManager entities{world, 5u, DimId::RevavAri};
        FireSystem fire{world, 5u};
        TornadoSystem tornado{world, entities, fire, 0x5EEDu};
        CataclysmSystem cataclysm{world, entities, fire, tornado, 0xCA7Au};
        stormField(world, 48, 40);
        EditTally tally;
        cataclysm.onBlockChanged = [&](const glm::ivec3& c, BlockId b, uint8_t) { tally.add(c, b); };
        // Events are gathered here and joined to the next row, then cleared, so each shows in the
        // stretch it came in. The hook is set before the start calls below, so an event raised by
        // a start lands in the first row.
        std::ostringstream events;
        cataclysm.onEvent = [&](CataclysmKind k, bool started, float m) {
            events << " ev" << int(k) << (started ? "+" : "-") << stormFigure(m);
        };
        const glm::vec3 focus{0.0f, 41.0f, 0.0f};
        // Runs 0 to 2 start one disaster each; run 3 leaves the starting to forceAll.
        if (which == 0)
            cataclysm.startHurricane(focus);
        else if (which == 1)
            cataclysm.startTsunami(focus);
        else if (which == 2)
            cataclysm.startEarthquake(focus);
        else
            cataclysm.forceAll(focus);
        Player p;
        p.mode = GameMode::Survival;
        p.pos = {3.0f, 41.0f, 2.0f};
        // Written before the first tick, so it holds the state as the start calls leave it. All
        // three disasters are printed in each run, including those that were not started.
        out << "disaster " << which << " hurricane " << stormVec(cataclysm.hurricane().eye) << " tsunami "
            << stormVec(cataclysm.tsunami().front) << " dir " << stormVec(cataclysm.tsunami().direction)
            << " quake " << cataclysm.earthquake().active << " " << stormVec(cataclysm.earthquake().epicenter) << " m"
            << stormFigure(cataclysm.earthquake().magnitude) << " d" << stormFigure(cataclysm.earthquake().duration)
            << "\n";
        // The focus stays where it is for all 120 steps, even if the player is carried off, so the
        // player's path does not feed back through that argument.
        for (int i = 0; i < 120; ++i) {
            cataclysm.tick(i * 0.1, 0.1f, focus, &p);
            if (i % 20 == 19) {
                out << " t" << i << " " << tally.take() << " shake " << stormFigure(cataclysm.cameraShake())
                    << " h" << cataclysm.hurricane().active << " " << stormFigure(cataclysm.hurricane().intensity)
                    << " " << stormVec(cataclysm.hurricane().eye) << " ts" << cataclysm.tsunami().active << " "
                    << stormVec(cataclysm.tsunami().front) << " q" << cataclysm.earthquake().active << " tor "
                    << cataclysm.tornadoStates().size() << " player " << stormVec(p.pos) << " v" << stormVec(p.vel)
                    << " hp " << stormFigure(p.health) << events.str() << "\n";
                events.str("");
                debrisLines(out, entities);
            }
        }
    }
    {
        // The strike gets its own ground, eleven layers deep: dirt from 30 to 33, stone from 34 to
        // 39 and weed grass at 40.
        World w;
        for (int z = -40; z < 40; ++z)
            for (int x = -40; x < 40; ++x)
                for (int y = 30; y <= 40; ++y)
                    w.setBlock(x, y, z, y == 40 ? BlockId::WeedGrass : (y < 34 ? BlockId::Dirt : BlockId::Stone));
        EntityManager em(w, 3u, DimId::Weed);
        FireSystem fire(w, 3u);
        AsteroidSystem a(w, em, fire, 0xA57E201Du);
        EditTally tally;
        a.onBlockChanged = [&](const glm::ivec3& c, BlockId b, uint8_t) { tally.add(c, b); };
        // A refused start ends the test here, before the target is used and before any record is
        // compared.
        ASSERT_TRUE(a.forceStart({0.0f, 41.0f, 0.0f}, 1.0f));
        out << "asteroid target " << stormVec(a.state().target) << "\n";
        Player p;
        p.mode = GameMode::Survival;
        // Placed from the target the system chose and not from the point asked for, so the player
        // stands about 6.3 blocks from the strike wherever it lands.
        p.pos = a.state().target + glm::vec3(6.0f, 0.0f, 2.0f);
        for (int i = 0; i < 100; ++i) {
            a.tick(i * 0.1, 0.1f, a.state().target, &p);
            if (i % 10 == 9)
                out << " t" << i << " ph" << int(a.state().phase) << " " << tally.take() << " player "
                    << stormVec(p.pos) << " hp " << stormFigure(p.health) << "\n";
        }
    }
    testsupport::expectMatchesRecord("disaster_runs", out.str());
}

// A rope over a lake lifts its water whatever row the lake lies on, down to
// the lowest one over the bedrock.
TEST(StormFields, ARopeLiftsALakeOnAnyRow)
{
    BlockRegistry::init();
    ItemRegistry::init();
    // Row 1 is the lowest that leaves room for bedrock at 0, row 2 is the one above it, and row 60
    // is an ordinary height for comparison.
    for (int row : {1, 2, 60}) {
        SCOPED_TRACE(row);
        World world;
        EntityManager entities{world, 7u, DimId::Overworld};
        FireSystem fire{world, 7u};
        TornadoSystem tornado{world, entities, fire, 0xC0FFEEu};
        for (int z = -24; z < 24; ++z)
            for (int x = -24; x < 24; ++x) {
                world.setBlock(x, row - 1, z, BlockId::Bedrock);
                world.setBlockWithState(x, row, z, BlockId::Water, 0);
            }
        // The tornado is given a pointer to this local, so the fluid has to outlive the ticks
        // below. It is attached before the start and stepped after the tornado on the same clock,
        // so each fluid step follows that step's lifting.
        Fluid fluid(world);
        tornado.fluid = &fluid;
        tornado.forceStart({0.0f, row + 1.0f, 0.0f}, 1, 0.0f, TornadoKind::Rope, 0.0f);
        int lifted = 0;
        for (int i = 0; i < 60; ++i) {
            lifted += tornado.tick(i * 0.1, 0.1f, -1.0f, {}, nullptr);
            fluid.tick(i * 0.1, 1.0e9);
        }
        // The summed return values of 60 steps, six seconds in all, must reach three.
        EXPECT_GE(lifted, 3);
        // Some water must still be off the ground at the end, whether it is counted as airborne
        // volume or as parcels; either one is enough.
        EXPECT_GT(fluid.airborneVolume(BlockId::Water) + static_cast<int>(fluid.parcels().size()), 0);
    }
}

// A strike aims at the top of the ground from row 3 up to the highest row a
// strike can see; ground lower than that is too shallow to strike.
TEST(StormFields, AStrikeFindsGroundFromRowThreeUp)
{
    BlockRegistry::init();
    ItemRegistry::init();
    // Rows 2 and 3 lie on either side of the lower limit, and 253 and 254 try the upper end. The
    // ground is one layer of stone, so row is the only height a strike can find.
    for (int row : {1, 2, 3, 64, 253, 254}) {
        SCOPED_TRACE(row);
        World w;
        for (int z = -48; z < 48; ++z)
            for (int x = -48; x < 48; ++x)
                w.setBlock(x, row, z, BlockId::Stone);
        EntityManager em(w, 3u, DimId::Weed);
        FireSystem fire(w, 3u);
        AsteroidSystem a(w, em, fire, 0xA57E201Du);
        // Rows 1 and 2 must be refused and the others accepted. A mismatch ends the whole test, so
        // the rows after it are not tried.
        ASSERT_EQ(a.forceStart({0.0f, row + 1.0f, 0.0f}, 1.0f), row >= 3);
        if (row >= 3) {
            // The target lies on the upper face of the block: stone at row 64 gives 65. Whole
            // numbers this small are exact in a float, so plain equality holds.
            EXPECT_EQ(a.state().target.y, row + 1.0f);
        }
    }
}

// The one definition every disaster of the dimension is built from, as its table gives it.
TEST(StormFields, DisastersFollowTheirDefinition)
{
    const CataclysmDef& d = revavAriCataclysmDef();
    const auto& h = d.hurricane;
    const auto& t = d.tsunami;
    const auto& q = d.earthquake;
    // Each entry is a label, the value from the definition and the value expected of it. A
    // deliberate change of the definition has to be made here too, and also moves the record of
    // the fields test below.
    const std::pair<const char*, std::pair<double, double>> values[] = {
        {"hurricane radius", {h.radius, 210}},         {"hurricane tangential", {h.tangentialAccel, 18}},
        {"hurricane inflow", {h.inflowAccel, 8}},      {"hurricane lift", {h.liftAccel, 3}},
        {"hurricane strips", {h.terrainRate, 0.45}},   {"hurricane first", {h.firstDelay, 600}},
        {"hurricane first random", {h.firstRandom, 301}}, {"hurricane duration", {h.duration, 60}},
        {"hurricane re-arm", {h.rearmDelay, 1800}},    {"hurricane re-arm random", {h.rearmRandom, 901}},
        {"hurricane peak", {h.peakIntensity, 0.3}},    {"hurricane warning", {h.warningLead, 45}},
        {"tsunami first", {t.firstDelay, 420}},        {"tsunami first random", {t.firstRandom, 241}},
        {"tsunami re-arm", {t.rearmDelay, 1080}},      {"tsunami re-arm random", {t.rearmRandom, 541}},
        {"tsunami warning", {t.warningLead, 30}},      {"tsunami speed", {t.speed, 28}},
        {"tsunami band", {t.halfDepth, 15}},           {"tsunami half-length", {t.halfWidth, 190}},
        {"tsunami height", {t.height, 11}},            {"tsunami push", {t.pushAccel, 108}},
        {"tsunami backwash", {t.backwashAccel, 28}},   {"tsunami lift", {t.liftAccel, 58}},
        {"tsunami damage", {t.contactDamage, 6}},      {"tsunami duration", {t.duration, 18}},
        {"tsunami columns a second", {t.terrainColumnsPerSecond, 20}}, {"tsunami columns a step", {t.columnsPerStep, 8}},
        {"earthquake radius", {q.radius, 260}},        {"earthquake magnitude", {q.magnitude, 8.8}},
        {"earthquake shake", {q.shakeAccel, 48}},      {"earthquake lift", {q.heaveAccel, 24}},
        {"earthquake fractures", {q.fractureRate, 12}}, {"earthquake damage", {q.contactDamage, 3}},
        {"earthquake duration", {q.duration, 14}},     {"tornadoes", {d.tornadoCount, 1}},
        {"lowest category", {d.minTornadoCategory, 0}}, {"highest category", {d.maxTornadoCategory, 1}},
        {"tornado first", {d.tornadoFirstDelay, 300}}, {"tornado first random", {d.tornadoFirstRandom, 181}},
        {"tornado re-arm", {d.tornadoRearmDelay, 720}}, {"tornado re-arm random", {d.tornadoRearmRandom, 361}},
        {"tornado warning", {d.tornadoWarning, 25}},   {"tornado approach", {d.tornadoApproachDistance, 150}},
    };
    // The tolerance absorbs float rounding: 8.8 held as a float is about 0.0000002 off. Each
    // mismatch is reported under its label and the loop goes on, so one run shows them all.
    for (const auto& [what, v] : values)
        EXPECT_NEAR(v.first, v.second, 1e-6) << what;
}

// The three disasters' fields on a ring of points at every distance, for both
// spins and travel along both axes, with the definition they are built from.
// Change detector: the definitions and every sampled field.
TEST(StormFields, DisasterFieldsOnEverySideRecord)
{
    std::ostringstream out;
    const CataclysmDef& d = revavAriCataclysmDef();
    const auto& h = d.hurricane;
    const auto& t = d.tsunami;
    const auto& q = d.earthquake;
    out << "hurricane " << h.radius << " " << h.tangentialAccel << " " << h.inflowAccel << " " << h.liftAccel << " "
        << h.terrainRate << " " << h.firstDelay << " " << h.firstRandom << " " << h.duration << " " << h.rearmDelay
        << " " << h.rearmRandom << " " << h.peakIntensity << " " << h.warningLead << "\n";
    out << "tsunami " << t.firstDelay << " " << t.firstRandom << " " << t.rearmDelay << " " << t.rearmRandom << " "
        << t.warningLead << " " << t.speed << " " << t.halfDepth << " " << t.halfWidth << " " << t.height << " "
        << t.pushAccel << " " << t.backwashAccel << " " << t.liftAccel << " " << t.contactDamage << " "
        << t.duration << " " << t.terrainColumnsPerSecond << " " << t.columnsPerStep << "\n";
    out << "earthquake " << q.radius << " " << q.magnitude << " " << q.shakeAccel << " " << q.heaveAccel << " "
        << q.fractureRate << " " << q.contactDamage << " " << q.duration << "\n";
    // The int casts make these print as numbers, since a byte-sized integer would be streamed as a
    // character.
    out << "tornadoes " << int(d.tornadoCount) << " " << int(d.minTornadoCategory) << "-" << int(d.maxTornadoCategory) << " "
        << d.tornadoFirstDelay << " " << d.tornadoFirstRandom << " " << d.tornadoRearmDelay << " "
        << d.tornadoRearmRandom << " " << d.tornadoWarning << " " << d.tornadoApproachDistance << "\n";
    for (uint8_t kind = 0; kind < 3; ++kind)
        for (float spin : {1.0f, -1.0f})
            for (const glm::vec3& dir : {glm::vec3(1.0f, 0.0f, 0.0f), glm::vec3(0.0f, 0.0f, -1.0f)}) {
                // Built by hand like the tornado state above, with the same three accelerations
                // for each kind, so the blocks of rows differ only by kind, spin, direction and
                // radius.
                CataclysmForce f;
                f.kind = static_cast<CataclysmKind>(kind);
                f.center = {20.0f, 64.0f, -30.0f};
                f.direction = dir;
                // The distances below straddle both sizes: 30 and 60 lie on either side of 40, and
                // 89 and 95 on either side of 90.
                f.radius = kind == 1 ? 40.0f : 90.0f;
                f.width = 12.0f;
                f.intensity = 0.8f;
                f.spin = spin;
                f.accelA = 30.0f;
                f.accelB = 14.0f;
                f.accelC = 9.0f;
                f.ageSeconds = 2.5f;
                f.seed = 4321u;
                out << "field " << int(kind) << " spin " << spin << " dir " << stormVec(dir) << "\n";
                // At distance 0 the eight bearings fall on the same point, so those rows can
                // differ only through the last argument, which bearing 5 lowers to 0.4.
                for (float r : {0.0f, 3.0f, 10.0f, 30.0f, 60.0f, 89.0f, 95.0f})
                    for (int b = 0; b < 8; ++b) {
                        const float a = 0.785398f * static_cast<float>(b) + 0.2f;
                        // Sampled half a block above the centre's height, so the offset has a
                        // vertical part even at distance 0.
                        const glm::vec3 p = f.center + glm::vec3(std::cos(a) * r, 0.5f, std::sin(a) * r);
                        const CataclysmSample s = sampleCataclysmForce(f, p, b == 5 ? 0.4f : 1.0f);
                        out << "  " << r << " b" << b << " " << s.affected << " " << stormVec(s.acceleration) << " s"
                            << stormFigure(s.strength) << "\n";
                    }
            }
    testsupport::expectMatchesRecord("disaster_fields", out.str());
}
