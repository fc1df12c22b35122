#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "entity/Entity.h"
#include "entity/EntityManager.h"
#include "entity/Player.h"
#include "game/storms/AsteroidSystem.h"
#include "game/storms/CataclysmSystem.h"
#include "game/storms/TornadoSystem.h"
#include "world/DimId.h"
#include "world/World.h"
#include "world/dynamics/FireSystem.h"
#include "world/dynamics/Tornado.h"

#include "support/RecordedText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using namespace tevak2;

namespace {

struct StormRecordWorld {
    World world;
    EntityManager entities{world, 5u, DimId::RevavAri};
    FireSystem fire{world, 5u};
    TornadoSystem tornado{world, entities, fire, 0x5EEDu};
    CataclysmSystem cataclysm{world, entities, fire, tornado, 0xCA7Au};
    AsteroidSystem asteroid{world, entities, fire, 0xA57Eu};
};

// Ground over the chunks [-n, n) squared: stone to y 39, dirt, grass at 41, a
// pond west of the origin, plank posts every 9 blocks to be torn out and tufts
// of tall grass standing on the ground between them.
void stormGround(World& w, int n)
{
    for (int z = -16 * n; z < 16 * n; ++z)
        for (int x = -16 * n; x < 16 * n; ++x) {
            for (int y = 36; y <= 39; ++y)
                w.setBlock(x, y, z, BlockId::Stone);
            const bool pond = x >= -40 && x < -20 && z >= -10 && z < 10;
            w.setBlock(x, 40, z, pond ? BlockId::Water : BlockId::Dirt);
            w.setBlock(x, 41, z, pond ? BlockId::Water : BlockId::Grass);
            if (!pond && x % 9 == 0 && z % 9 == 0)
                for (int y = 42; y <= 44; ++y)
                    w.setBlock(x, y, z, BlockId::Planks);
            else if (!pond && (x + 2 * z) % 5 == 0)
                w.setBlock(x, 42, z, BlockId::TallGrass);
        }
}

// Changed cells folded into a count and a digest, so a step's row moves with
// any cell, block or state written.
struct EditDigest {
    int count = 0;
    uint64_t digest = 0xCBF29CE484222325ull;
    void add(const glm::ivec3& c, BlockId b, uint8_t s)
    {
        ++count;
        for (const uint32_t v : {static_cast<uint32_t>(c.x), static_cast<uint32_t>(c.y), static_cast<uint32_t>(c.z),
                                 static_cast<uint32_t>(b), static_cast<uint32_t>(s)}) {
            digest ^= v;
            digest *= 0x100000001B3ull;
        }
    }
};

std::string v3(const glm::vec3& v)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.3f %.3f %.3f", v.x, v.y, v.z);
    return text;
}

} // namespace

// The wind of each kind and category on a ring of points round the funnel,
// at two ages and both senses of rotation: every satellite vortex, the drag
// along the track and the field's edge show in the samples.
TEST(StormRecords, TornadoWindFieldKeepsItsSamples)
{
    std::ostringstream out;
    for (int kind = 0; kind < static_cast<int>(TornadoKind::Count); ++kind)
        for (const uint8_t category : {uint8_t{0}, uint8_t{3}, uint8_t{5}})
            for (const float rotation : {1.0f, -1.0f}) {
                TornadoState s;
                s.phase = TornadoPhase::Active;
                s.category = category;
                s.kind = static_cast<TornadoKind>(kind);
                s.visualSeed = 12345u;
                s.rotation = rotation;
                s.pos = {10.0f, 60.0f, -20.0f};
                s.velocity = {3.0f, 0.0f, 1.0f};
                s.radius = tornadoMatureRadius(category, static_cast<TornadoKind>(kind));
                s.height = tornadoMatureHeight(category, static_cast<TornadoKind>(kind));
                s.intensity = 0.9f;
                s.ageSeconds = 7.3f;
                const float reach = tornadoReach(s);
                out << "kind " << kind << " category " << int(category) << " rotation " << rotation << " radius "
                    << s.radius << " reach " << reach << "\n";
                for (const float f : {0.1f, 0.3f, 0.6f, 0.95f, 1.05f})
                    for (int a = 0; a < 8; ++a) {
                        const float angle = 0.785398f * static_cast<float>(a) + 0.2f;
                        const glm::vec3 p = s.pos + glm::vec3(std::cos(angle) * f * reach, 3.0f,
                                                              std::sin(angle) * f * reach);
                        const TornadoWindSample w = sampleTornadoWind(s, p, 0.8f);
                        char text[128];
                        std::snprintf(text, sizeof text, "  %.2f/%d: %s s %.4f c %.4f %d\n", f, a,
                                      v3(w.acceleration).c_str(), w.strength, w.core, w.affected ? 1 : 0);
                        out << text;
                    }
            }
    testsupport::expectMatchesRecord("storm_tornado_wind", out.str());
}

// A forced tornado of each kind over fixed ground, step by step: where it
// goes, how it grows, and every block it changes.
TEST(StormRecords, ForcedTornadoRunsKeepTheirTracksAndEdits)
{
    BlockRegistry::init();
    ItemRegistry::init();
    std::ostringstream out;
    for (const TornadoKind kind : {TornadoKind::Rope, TornadoKind::Wedge, TornadoKind::MultiVortex,
                                   TornadoKind::RainWrapped, TornadoKind::Landspout}) {
        StormRecordWorld t;
        stormGround(t.world, 5);
        EditDigest edits;
        t.tornado.onBlockChanged = [&](const glm::ivec3& c, BlockId b, uint8_t s) { edits.add(c, b, s); };
        t.tornado.forceStart({-12.0f, 90.0f, 6.0f}, 3, 0.0f, kind, 0.0f);
        out << "kind " << int(kind) << "\n";
        for (int i = 0; i < 30; ++i) {
            const int changed = t.tornado.tick(1.0 + i * 0.1, 0.1f, -1.0f, {}, nullptr);
            const TornadoState& s = t.tornado.state();
            char text[200];
            std::snprintf(text, sizeof text,
                          "  %d: phase %d stage %d pos %s r %.3f h %.3f i %.3f left %.2f changed %d total %d %016llx "
                          "mobs %zu\n",
                          i, static_cast<int>(s.phase), static_cast<int>(s.stage), v3(s.pos).c_str(), s.radius, s.height, s.intensity,
                          s.secondsRemaining, changed, edits.count, static_cast<unsigned long long>(edits.digest),
                          t.entities.count() + t.entities.pending().size());
            out << text;
        }
    }
    testsupport::expectMatchesRecord("storm_tornado_runs", out.str());
}

// Every disaster forced at once over the same ground, and a falling rock:
// their states, events and edits step by step.
TEST(StormRecords, ForcedDisastersKeepTheirStatesAndEdits)
{
    BlockRegistry::init();
    ItemRegistry::init();
    std::ostringstream out;
    StormRecordWorld d;
    stormGround(d.world, 5);
    EditDigest edits;
    d.cataclysm.onBlockChanged = [&](const glm::ivec3& c, BlockId b, uint8_t s) { edits.add(c, b, s); };
    d.cataclysm.onEvent = [&](CataclysmKind k, bool started, float m) {
        out << "  event " << int(k) << " " << started << " " << m << "\n";
    };
    const glm::vec3 focus{4.0f, 42.0f, -3.0f};
    d.cataclysm.forceAll(focus);
    d.cataclysm.startEarthquake(focus);
    for (int i = 0; i < 30; ++i) {
        const int changed = d.cataclysm.tick(2.0 + i * 0.1, 0.1f, focus, nullptr);
        const HurricaneState& h = d.cataclysm.hurricane();
        const TsunamiState& ts = d.cataclysm.tsunami();
        const EarthquakeState& q = d.cataclysm.earthquake();
        char text[400];
        std::snprintf(text, sizeof text,
                      "%d: eye %s r %.3f i %.3f | tsunami %s dir %s i %.3f | quake %s i %.3f | shake %.4f threat "
                      "%.3f tornadoes %zu | changed %d total %d %016llx\n",
                      i, v3(h.eye).c_str(), h.radius, h.intensity, v3(ts.front).c_str(), v3(ts.direction).c_str(),
                      ts.intensity, v3(q.epicenter).c_str(), q.intensity, d.cataclysm.cameraShake(),
                      d.cataclysm.stormThreat(), d.cataclysm.tornadoes().size(), changed, edits.count,
                      static_cast<unsigned long long>(edits.digest));
        out << text;
        for (const TornadoState& s : d.cataclysm.tornadoes())
            out << "  tornado " << v3(s.pos) << " r " << s.radius << "\n";
    }
    EditDigest rock;
    d.asteroid.onBlockChanged = [&](const glm::ivec3& c, BlockId b, uint8_t s) { rock.add(c, b, s); };
    d.asteroid.onPhase = [&](AsteroidSystem::Phase p, const glm::vec3& target) {
        out << "  rock phase " << int(p) << " at " << v3(target) << "\n";
    };
    out << "rock started " << d.asteroid.forceStart({30.0f, 42.0f, 30.0f}, 1.0f) << "\n";
    int reported = 0;
    size_t queuedAtImpact = 0;
    for (int i = 0; i < 25; ++i) {
        const bool falling = d.asteroid.state().phase != AsteroidSystem::Phase::Impact;
        const int changed = d.asteroid.tick(10.0 + i * 0.1, 0.1f, {30.0f, 42.0f, 30.0f}, nullptr);
        if (falling && d.asteroid.state().phase == AsteroidSystem::Phase::Impact)
            queuedAtImpact = d.asteroid.craterCellsLeft();
        char text[200];
        std::snprintf(text, sizeof text, "rock %d: pos %s left %.2f crater %zu changed %d total %d %016llx\n", i,
                      v3(d.asteroid.state().position).c_str(), d.asteroid.state().secondsRemaining,
                      d.asteroid.craterCellsLeft(), changed, rock.count, static_cast<unsigned long long>(rock.digest));
        out << text;
        reported += changed;
    }
    // Steps answer only the crater cells they hollow: the impact's first pass
    // and the magma and fire of its end reach the hook alone.
    EXPECT_GT(queuedAtImpact, 0u);
    EXPECT_EQ(reported, static_cast<int>(queuedAtImpact));
    EXPECT_GT(rock.count, reported);
    testsupport::expectMatchesRecord("storm_disaster_runs", out.str());
}

// The ground an earthquake fractures and the debris it throws, with where
// each bit of debris starts and how fast.
TEST(StormRecords, EarthquakeFracturesKeepTheirCellsAndDebris)
{
    BlockRegistry::init();
    ItemRegistry::init();
    StormRecordWorld d;
    stormGround(d.world, 5);
    EditDigest edits;
    d.cataclysm.onBlockChanged = [&](const glm::ivec3& c, BlockId b, uint8_t s) { edits.add(c, b, s); };
    d.cataclysm.startEarthquake({-6.0f, 42.0f, 9.0f});
    std::ostringstream out;
    out << "epicentre " << v3(d.cataclysm.earthquake().epicenter) << "\n";
    for (int i = 0; i < 6; ++i) {
        const int removed = d.cataclysm.fractureEarthquakeTerrain(3.0 + i, 1.0f);
        out << "pass " << i << ": removed " << removed << " total " << edits.count << " " << std::hex << edits.digest
            << std::dec << "\n";
    }
    for (const std::vector<Entity>* list : {&d.entities.entities(), &d.entities.pending()})
        for (const Entity& e : *list)
            out << "debris " << int(e.type) << " at " << v3(e.pos) << " moving " << v3(e.vel) << "\n";
    testsupport::expectMatchesRecord("storm_earthquake", out.str());
}

// Natural tornadoes at each weather: the second the first warning comes (one
// in every check interval, after the opening cooldown), or none over an hour.
TEST(StormRecords, NaturalTornadoesComeAtTheirWeathersRate)
{
    BlockRegistry::init();
    ItemRegistry::init();
    std::ostringstream out;
    for (const float storminess : {-1.0f, 0.0f, 0.3f, 0.31f, 0.65f, 0.66f, 1.0f}) {
        StormRecordWorld t;
        stormGround(t.world, 2);
        int warnedAt = -1;
        t.tornado.onPhase = [&](TornadoPhase phase, uint8_t) {
            if (phase == TornadoPhase::Warning && warnedAt < 0)
                warnedAt = 0;
        };
        for (int i = 0; i < 36000 && warnedAt < 0; ++i) {
            t.tornado.tick(i * 0.1, 0.1f, storminess, {0.0f, 42.0f, 0.0f}, nullptr);
            if (warnedAt == 0)
                warnedAt = i;
        }
        out << "storminess " << storminess << ": every " << TornadoSystem::naturalCheckSeconds(storminess)
            << " s, first warning at tick " << warnedAt << "\n";
    }
    testsupport::expectMatchesRecord("storm_natural_tornadoes", out.str());
}

// A disaster edits only loaded cells from height 1 to 255, and answers false
// for a cell it leaves as it was.
TEST(StormRecords, DisasterEditsKeepToTheLoadedHeights)
{
    BlockRegistry::init();
    ItemRegistry::init();
    StormRecordWorld d;
    stormGround(d.world, 1);
    const struct {
        glm::ivec3 cell;
        BlockId block;
        bool changed;
    } cases[] = {
        {{3, 0, 3}, BlockId::Stone, false},    {{3, 1, 3}, BlockId::Stone, true},
        {{3, 255, 3}, BlockId::Stone, true},   {{3, 256, 3}, BlockId::Stone, false},
        {{3, 255, 3}, BlockId::Stone, false},  {{-16, 50, -16}, BlockId::Stone, true},
        {{15, 50, 15}, BlockId::Stone, true},  {{16, 50, 0}, BlockId::Stone, false},
        {{0, 50, -17}, BlockId::Stone, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(d.cataclysm.replaceLoaded(c.cell, c.block, 1.0), c.changed)
            << c.cell.x << " " << c.cell.y << " " << c.cell.z;
}

// How often each category and kind comes first from a natural watch, over many
// seeds, in fair and in stormy weather: every threshold of the category table
// moves a count.
TEST(StormRecords, NaturalTornadoCategoriesKeepTheirShares)
{
    BlockRegistry::init();
    ItemRegistry::init();
    std::ostringstream out;
    for (const float storminess : {0.2f, 1.0f}) {
        std::map<std::string, int> shares;
        for (uint32_t seed = 1; seed <= 3000; ++seed) {
            World world;
            EntityManager entities{world, 5u, DimId::RevavAri};
            FireSystem fire{world, 5u};
            TornadoSystem tornado{world, entities, fire, seed};
            bool warned = false;
            tornado.onPhase = [&](TornadoPhase phase, uint8_t category) {
                if (phase != TornadoPhase::Warning || warned)
                    return;
                warned = true;
                ++shares["category " + std::to_string(category) + " kind " + std::to_string(static_cast<int>(tornado.state().kind))];
            };
            for (int i = 0; i < 40000 && !warned; ++i)
                tornado.tick(i * 0.1, 0.1f, storminess, {0.0f, 42.0f, 0.0f}, nullptr);
        }
        out << "storminess " << storminess << ":";
        for (const auto& [name, count] : shares)
            out << " " << name << " " << count << ";";
        out << "\n";
    }
    testsupport::expectMatchesRecord("storm_natural_categories", out.str());
}

// A disaster's push on a player: how much of the hurricane's reaches a player
// under each sky light, in water, and not at all in the modes it spares; and
// which kinds a system calls active, past the last kind too.
TEST(StormRecords, DisasterPushesFollowCoverAndModes)
{
    BlockRegistry::init();
    ItemRegistry::init();
    StormRecordWorld d;
    stormGround(d.world, 1);
    d.cataclysm.startHurricane({0.0f, 42.0f, 0.0f});
    CataclysmForce force = d.cataclysm.hurricaneForce();
    force.intensity = 1.0f;
    std::ostringstream out;
    for (const int sky : {15, 14, 13, 0})
        for (const bool water : {false, true})
            for (const GameMode mode : {GameMode::Survival, GameMode::Creative, GameMode::Spectator}) {
                Player p;
                p.mode = mode;
                p.pos = force.center + glm::vec3(force.radius * 0.4f, 0.0f, 3.0f);
                p.pos.y = 42.0f;
                const glm::ivec3 head(static_cast<int>(std::floor(p.pos.x)), 43, static_cast<int>(std::floor(p.pos.z)));
                d.world.setBlock(head.x, head.y, head.z, water ? BlockId::Water : BlockId::Air);
                d.world.setSky(head.x, head.y, head.z, static_cast<uint8_t>(sky));
                p.onGround = true;
                const bool pushed = CataclysmSystem::applyPlayerForce(d.world, p, force, 0.1f);
                out << "sky " << sky << " water " << water << " mode " << int(mode) << ": " << pushed << " "
                    << v3(p.vel) << " wind time " << p.tornadoWindTime << " on ground " << p.onGround << "\n";
            }
    for (int kind = 0; kind <= 3; ++kind)
        out << "active " << kind << ": " << d.cataclysm.active(static_cast<CataclysmKind>(kind)) << "\n";
    testsupport::expectMatchesRecord("storm_disaster_pushes", out.str());
}

// The surface a tornado stands on: the topmost solid, water, lava or fire cell
// of a column, never a plant or the air over it; -1 for an empty or unloaded column.
TEST(StormRecords, TornadoSurfaceIsTheTopSolidOrLiquidCell)
{
    BlockRegistry::init();
    ItemRegistry::init();
    StormRecordWorld t;
    stormGround(t.world, 1);
    const struct {
        BlockId top;
        int y;
        int surface;
    } cases[] = {
        {BlockId::Stone, 60, 60}, {BlockId::Water, 61, 61}, {BlockId::Lava, 62, 62},
        {BlockId::Fire, 63, 63},  {BlockId::TallGrass, 64, 41}, {BlockId::Air, 65, 41},
    };
    ASSERT_EQ(t.world.getBlock(2, 42, 4), BlockId::TallGrass);
    int x = 1;
    for (const auto& c : cases) {
        t.world.setBlock(x, c.y, 5, c.top);
        EXPECT_EQ(t.tornado.surfaceY(x, 5), c.surface) << static_cast<int>(c.top);
        x += 2;
    }
    for (int y = 36; y <= 42; ++y)
        t.world.setBlock(13, y, 7, BlockId::Air);
    EXPECT_EQ(t.tornado.surfaceY(13, 7), -1);
    EXPECT_EQ(t.tornado.surfaceY(100, 5), -1);
}

// A hurricane alone over the fixed ground for a minute: what its winds strip
// and throw as they strengthen, every ten seconds.
TEST(StormRecords, HurricaneStripsKeepTheirCellsAndDebris)
{
    BlockRegistry::init();
    ItemRegistry::init();
    StormRecordWorld d;
    stormGround(d.world, 5);
    EditDigest edits;
    d.cataclysm.onBlockChanged = [&](const glm::ivec3& c, BlockId b, uint8_t s) { edits.add(c, b, s); };
    const glm::vec3 focus{4.0f, 42.0f, -3.0f};
    d.cataclysm.startHurricane(focus);
    std::ostringstream out;
    for (int i = 1; i <= 600; ++i) {
        d.cataclysm.tick(i * 0.1, 0.1f, focus, nullptr);
        if (i % 100 != 0)
            continue;
        char text[200];
        std::snprintf(text, sizeof text, "%d: eye %s i %.3f edits %d %016llx debris %zu\n", i,
                      v3(d.cataclysm.hurricane().eye).c_str(), d.cataclysm.hurricane().intensity, edits.count,
                      static_cast<unsigned long long>(edits.digest),
                      d.entities.count() + d.entities.pending().size());
        out << text;
    }
    testsupport::expectMatchesRecord("storm_hurricane", out.str());
}

// The schedule a new disaster system starts with for a few seeds, a hurricane
// starting once its countdown runs out, the threat as each countdown nears its
// lead, a tornado's wind on a player at points round it, a tornado running
// into its mature stage, and a rock striking ground that is loaded only east
// of the origin.
TEST(StormRecords, SchedulesPlayerWindAndLongRunsKeepTheirValues)
{
    BlockRegistry::init();
    ItemRegistry::init();
    std::ostringstream out;
    for (const uint32_t seed : {1u, 0xCA7Au, 99999u}) {
        World world;
        EntityManager entities{world, 5u, DimId::RevavAri};
        FireSystem fire{world, 5u};
        TornadoSystem tornado{world, entities, fire, 0x5EEDu};
        CataclysmSystem c{world, entities, fire, tornado, seed};
        char text[128];
        std::snprintf(text, sizeof text, "seed %u: hurricane %.2f tsunami %.2f quake %.2f threat %.4f\n", seed,
                      c.countdown(CataclysmKind::Hurricane), c.countdown(CataclysmKind::Tsunami),
                      c.countdown(CataclysmKind::Earthquake), c.stormThreat());
        out << text;
    }
    StormRecordWorld d;
    stormGround(d.world, 3);
    int started = 0;
    d.cataclysm.onEvent = [&](CataclysmKind k, bool s, float) { started += k == CataclysmKind::Hurricane && s; };
    d.cataclysm.setCountdown(CataclysmKind::Tsunami, 900.0f);
    for (const float left : {44.0f, 30.0f, 10.0f})
        for (const CataclysmKind k : {CataclysmKind::Hurricane, CataclysmKind::Tsunami}) {
            d.cataclysm.setCountdown(CataclysmKind::Hurricane, 900.0f);
            d.cataclysm.setCountdown(CataclysmKind::Tsunami, 900.0f);
            d.cataclysm.setCountdown(k, left);
            out << "threat kind " << int(k) << " at " << left << ": " << d.cataclysm.stormThreat() << "\n";
        }
    d.cataclysm.setCountdown(CataclysmKind::Tsunami, 900.0f);
    d.cataclysm.setCountdown(CataclysmKind::Hurricane, 0.3f);
    for (int i = 0; i < 10; ++i)
        d.cataclysm.tick(i * 0.1, 0.1f, {0.0f, 42.0f, 0.0f}, nullptr);
    out << "hurricane started " << started << " active " << d.cataclysm.active(CataclysmKind::Hurricane) << "\n";

    TornadoState s;
    s.phase = TornadoPhase::Active;
    s.category = 3;
    s.kind = TornadoKind::Cone;
    s.pos = {0.0f, 42.0f, 0.0f};
    s.radius = tornadoMatureRadius(3, TornadoKind::Cone);
    s.height = tornadoMatureHeight(3, TornadoKind::Cone);
    s.intensity = 1.0f;
    s.ageSeconds = 4.0f;
    for (const glm::vec3 at :
         {glm::vec3(6.0f, 42.0f, 0.0f), glm::vec3(-12.0f, 42.0f, 5.0f), glm::vec3(0.0f, 50.0f, -20.0f)}) {
        Player p;
        p.pos = at;
        p.onGround = true;
        const bool pushed = TornadoSystem::applyPlayerWind(d.world, p, s, 0.1f);
        out << "player wind at " << v3(at) << ": " << pushed << " " << v3(p.vel) << " wind time "
            << p.tornadoWindTime << " on ground " << p.onGround << "\n";
        // Contact hits for steps of each length, a clock half run out.
        for (const float dt : {0.1f, 0.0f, -0.5f, NAN}) {
            float clock = 0.5f;
            const int hits = TornadoSystem::contactDamagePulses(s, at, true, true, dt, clock);
            out << "  hits for step " << dt << ": " << hits << " clock " << clock << "\n";
        }
    }

    StormRecordWorld t;
    stormGround(t.world, 5);
    t.tornado.forceStart({0.0f, 90.0f, 0.0f}, 2, 0.0f, TornadoKind::Cone, 0.0f);
    for (int i = 0; i < 900; ++i) {
        t.tornado.tick(1.0 + i * 0.1, 0.1f, -1.0f, {}, nullptr);
        if (i % 60 == 59) {
            char text[160];
            std::snprintf(text, sizeof text, "long run %d: phase %d stage %d pos %s r %.3f i %.4f\n", i,
                          static_cast<int>(t.tornado.state().phase), static_cast<int>(t.tornado.state().stage), v3(t.tornado.state().pos).c_str(),
                          t.tornado.state().radius, t.tornado.state().intensity);
            out << text;
        }
    }

    World east;
    for (int z = 0; z < 32; ++z)
        for (int x = 64; x < 96; ++x)
            for (int y = 36; y <= 41; ++y)
                east.setBlock(x, y, z, BlockId::Stone);
    EntityManager entities{east, 5u, DimId::RevavAri};
    FireSystem fire{east, 5u};
    AsteroidSystem rock{east, entities, fire, 0xA57Eu};
    EditDigest edits;
    rock.onBlockChanged = [&](const glm::ivec3& c, BlockId b, uint8_t st) { edits.add(c, b, st); };
    out << "east rock " << rock.forceStart({80.0f, 42.0f, 16.0f}, 0.5f) << " at " << v3(rock.state().target) << "\n";
    for (int i = 0; i < 40; ++i)
        rock.tick(1.0 + i * 0.1, 0.1f, {80.0f, 42.0f, 16.0f}, nullptr);
    out << "east rock edits " << edits.count << " " << std::hex << edits.digest << std::dec << "\n";
    testsupport::expectMatchesRecord("storm_schedules_and_runs", out.str());
}
