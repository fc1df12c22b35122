// Travel of the local player to every dimension and back, in its three forms
// (landing, following the host, silent), over hand-laid ground: where the
// player stands, what the level and the travel state keep, the lines said, the
// hooks called and every cell the landing changed, recorded whole per step.

#include "support/EntityTestWorld.h"

#include "entity/EntityManager.h"
#include "entity/Player.h"
#include "level/LevelData.h"
#include "collision/PortalMotion.h"
#include "server/DimensionTravel.h"
#include "server/PlayerTravel.h"
#include "server/PortalCrossing.h"
#include "server/WorldSession.h"
#include "server/WorldEvents.h"
#include "world/gen/WorldGen.h"

#include "../support/RecordedText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace tevak2::travel_landings {

namespace {

using Cause = JadeTravel::Cause;

std::string f3(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    return buf;
}

std::string v3(const glm::vec3& v)
{
    return f3(v.x) + "," + f3(v.y) + "," + f3(v.z);
}

std::string i3(const glm::ivec3& v)
{
    return std::to_string(v.x) + "," + std::to_string(v.y) + "," + std::to_string(v.z);
}

// The ground laid under a dimension's first warm-up: a slab with its top at
// 60, a step, a post and two fires near the middle; of the Zodazed's own stone
// there, whose return gateway may replace nothing else.
constexpr int kPadReach = 20;
constexpr int kPadTop = 60;

struct Pad {
    glm::ivec2 centre;
    bool zodazed;
};

BlockId padBlock(int x, int y, int z, const Pad& pad)
{
    const int dx = x - pad.centre.x, dz = z - pad.centre.y;
    if (std::abs(dx) > kPadReach || std::abs(dz) > kPadReach)
        return BlockId::Air;
    const BlockId ground = pad.zodazed ? BlockId::ZodazedStone : BlockId::Stone;
    if (y >= kPadTop - 4 && y < kPadTop)
        return ground;
    if (y == kPadTop)
        return pad.zodazed ? BlockId::ZodazedTurf : BlockId::Stone;
    if (y == kPadTop + 1 && dx == 0 && dz == 3)
        return ground;
    if ((y == kPadTop + 1 || y == kPadTop + 2) && dx == 1 && dz == -2)
        return pad.zodazed ? BlockId::ZodazedBark : BlockId::Glass;
    if (y == kPadTop + 1 && ((dx == 2 && dz == 1) || (dx == -2 && dz == -1)))
        return BlockId::Fire;
    return BlockId::Air;
}

struct Rig {
    std::array<std::unique_ptr<Dimension>, kDimCount> slots;
    DimensionRuns runs;
    LevelData level;
    SuperflatConfig superflat;
    DimensionTable table{slots, runs, level, 4242u, "", GenMode::Overworld, superflat, DimId::Overworld, false, {}, {}};
    DimId active = DimId::Overworld;
    Player player;
    WorldEvents events;
    TravelState travel;
    DimensionTravelRefs refs{table, active, level, player, nullptr, events, travel};
    std::map<const Dimension*, Pad> pads;
    std::string calls;
    int searches = 0;

    Rig()
    {
        testsupport::initBlockTables();
        travel.arkOfferingsReady = true;
        refs.now = 100.0;
        refs.drawScreen = [this](float progress, const char* status) {
            calls += " screen(" + f3(progress) + " " + status + ")";
            return true;
        };
        refs.warmUp = [this](const glm::vec3& pos) {
            calls += " warm(" + v3(pos) + ")";
            lay(*currentDimension(table), static_cast<int>(std::floor(pos.x)), static_cast<int>(std::floor(pos.z)));
            return true;
        };
        refs.refusalSound = [this] { calls += " refusal"; };
        refs.music = [this] { calls += " music"; };
        refs.achievement = [this](int id) { calls += " achievement " + std::to_string(id); };
        refs.recordEdit = [this](DimId d, const glm::ivec3& c, BlockId b) {
            calls += " edit(" + std::to_string(static_cast<int>(d)) + " " + i3(c) + " " +
                     std::to_string(static_cast<int>(b)) + ")";
        };
        refs.freshJourney = [this] { calls += " journey"; };
        refs.endMushroomTrip = [this] { calls += " trip-ends"; };
        refs.resetClientChunks = [this](bool silent) { calls += std::string(" chunks-reset ") + (silent ? "1" : "0"); };
        refs.requestTravel = [this](DimId d) {
            calls += " request " + std::to_string(static_cast<int>(d));
            return true;
        };
        refs.arkUnlocked = [] { return true; };
        refs.locateArkReturn = [this](Dimension&) {
            ++searches;
            return ArkProgression::Site{true, glm::ivec3(30, kPadTop + 1, -6)};
        };
        refs.saveArkProgression = [this](const ArkProgression::State& s) {
            level.progression = s;
            calls += " ark-saved " + std::to_string(s.revision);
            return true;
        };
        refs.ensureScatlingDock = [this] { calls += " dock"; };
        getOrCreateDimension(table, DimId::Overworld, false);
        lay(*slots[0], 8, 8);
        player.pos = glm::vec3(8.5f, kPadTop + 1.0f, 8.5f);
        player.camera.yaw = 30.0f;
        player.camera.pitch = -10.0f;
    }

    void lay(Dimension& d, int cx, int cz)
    {
        if (pads.count(&d) > 0)
            return;
        const Pad c{{cx, cz}, d.id == DimId::Zodazed};
        pads[&d] = c;
        for (int z = cz - kPadReach; z <= cz + kPadReach; ++z)
            for (int x = cx - kPadReach; x <= cx + kPadReach; ++x)
                for (int y = kPadTop - 4; y <= kPadTop + 2; ++y)
                    if (const BlockId b = padBlock(x, y, z, c); b != BlockId::Air)
                        d.world.setBlock(x, y, z, b);
        testsupport::markGenerated(d.world);
    }

    // Every cell of a laid dimension that differs from its ground.
    std::string changes() const
    {
        std::map<int, std::string> byId;
        for (const auto& [d, c] : pads) {
            std::string cells;
            for (int y = kPadTop - 4; y <= kPadTop + 8; ++y)
                for (int z = c.centre.y - kPadReach; z <= c.centre.y + kPadReach; ++z)
                    for (int x = c.centre.x - kPadReach; x <= c.centre.x + kPadReach; ++x) {
                        const BlockId b = d->world.getBlock(x, y, z);
                        if (b != padBlock(x, y, z, c))
                            cells += " " + i3({x, y, z}) + "=" + std::to_string(static_cast<int>(b));
                    }
            if (!cells.empty())
                byId[static_cast<int>(d->id)] = ":" + cells + "\n";
        }
        std::string out;
        for (const auto& [id, row] : byId)
            out += "  changed in " + std::to_string(id) + row;
        return out;
    }

    std::string mobs() const
    {
        std::string out;
        for (const auto& s : slots) {
            if (!s || !s->entities)
                continue;
            int alive = 0;
            for (const Entity& e : s->entities->entities())
                alive += e.alive ? 1 : 0;
            if (alive > 0)
                out += " " + std::to_string(static_cast<int>(s->id)) + ":" + std::to_string(alive);
        }
        return out;
    }

    // One travel, recorded with everything it left.
    std::string step(const std::string& what, DimId target, glm::vec3 pos, bool follow, Cause cause, bool silent,
                     bool companion)
    {
        calls.clear();
        events.pending.clear();
        if (companion) {
            Dimension* here = currentDimension(table);
            if (here != nullptr && here->entities)
                here->entities->spawn(EntityType::Cow, player.pos + glm::vec3(1.5f, 0.0f, 0.0f)).leashed = true;
        }
        const bool ok = travelToDimension(refs, target, pos, follow, cause, silent);
        const Player& p = player;
        const TravelStatus& s = travel.status;
        const FractalReturn& fr = travel.fractalReturn;
        const LevelData& l = level;
        std::string out = what + ": " + (ok ? "ok" : "refused") + " in " + std::to_string(static_cast<int>(active)) +
                          "/" + std::to_string(static_cast<int>(table.activeDim)) + "\n";
        out += "  player " + v3(p.pos) + " vel " + v3(p.vel) + " fly " + std::to_string(p.flying) + " ground " +
               std::to_string(p.onGround) + " fall " + f3(p.fallStartY) + " safe-fall " +
               std::to_string(p.fallDamageNegated) + " look " + f3(p.camera.yaw) + "," + f3(p.camera.pitch) + "\n";
        out += "  level inferno " + std::to_string(l.infernoReturnValid) + " " + f3(l.infernoReturnX) + "," +
               f3(l.infernoReturnY) + "," + f3(l.infernoReturnZ) + " zodazed " + std::to_string(l.zodazedReturnValid) +
               " " + std::to_string(l.zodazedReturnDim) + " " + f3(l.zodazedReturnX) + "," + f3(l.zodazedReturnY) +
               "," + f3(l.zodazedReturnZ) + " jade " + std::to_string(l.jadeSpawnValid) + " " +
               i3({l.jadeSpawnX, l.jadeSpawnY, l.jadeSpawnZ}) + " bound " + std::to_string(l.jadeBound) +
               " crucible " + std::to_string(l.crucibleReturnValid) + " " + std::to_string(l.crucibleReturnDim) + " " +
               v3(l.crucibleReturnPoint) + " ark " + std::to_string(l.progression.arkReturn.valid) + " " +
               i3(l.progression.arkReturn.pos) + " rev " + std::to_string(l.progression.revision) + "\n";
        out += "  status req " + std::to_string(s.requested) + " screen " + std::to_string(s.screenVisible) +
               " start " + f3(s.startTime) + " progress " + f3(s.progress) + " label " + s.label + " travelling " +
               std::to_string(s.travelling) + "\n";
        out += "  travel warp " + std::to_string(travel.infernoWarpValid) + " " + i3(travel.infernoWarp) + " first " +
               std::to_string(travel.firstInfernoArrivalSet) + " " + i3(travel.firstInfernoArrival) + " fractal " +
               std::to_string(fr.valid) + " " + std::to_string(fr.dim) + " " + v3(fr.pos) + " " +
               std::to_string(fr.flying) + " " + f3(fr.yaw) + "," + f3(fr.pitch) + " banner " +
               f3(travel.scatlingBannerUntil) + " searches " + std::to_string(searches) + "\n";
        out += "  calls" + calls + "\n";
        for (const WorldEvent& line : events.pending)
            out += "  says " + line.text + "\n";
        out += "  mobs" + mobs() + "\n";
        return out;
    }
};

const glm::vec3 kThere(8.5f, 70.0f, 8.5f);
const glm::vec3 kHome(8.5f, 61.0f, 8.5f);

} // namespace

// A landing trip to every id (and one past), back home, and the same trip
// again: the second finds what the first built.
TEST(TravelLandings, EveryDimensionThereBackAndAgain)
{
    Rig r;
    std::string text;
    for (int t = 0; t <= kDimCount; ++t) {
        const auto target = static_cast<DimId>(t);
        const std::string name = "to " + std::to_string(t);
        r.player.flying = false;
        r.player.fallDamageNegated = false;
        text += r.step(name, target, kThere, false, Cause::Ordinary, false, true);
        if (r.active == DimId::Overworld)
            continue;
        text += r.step(name + " back", DimId::Overworld, kHome, false, Cause::Ordinary, false, true);
        text += r.step(name + " again", target, kThere, false, Cause::Ordinary, false, false);
        text += r.step(name + " home", DimId::Overworld, kHome, false, Cause::Respawn, false, true);
    }
    r.level.jadeBound = true;
    text += r.step("bound into jade", DimId::Jade, kThere, false, Cause::Ordinary, false, false);
    text += r.step("bound within jade", DimId::Jade, kThere + glm::vec3(3.0f, 0.0f, 0.0f), false, Cause::Release,
                   false, false);
    text += r.step("bound to the maze", DimId::Dungeon, kThere, false, Cause::DungeonGate, false, false);
    text += r.step("maze to jade", DimId::Jade, kThere, false, Cause::DungeonGate, false, false);
    text += r.step("bound ordinary", DimId::Overworld, kHome, false, Cause::Ordinary, false, false);
    text += r.step("released", DimId::Overworld, kHome, false, Cause::Release, false, false);
    text += r.changes();
    testsupport::expectMatchesRecord("travel_landings", text);
}

// The host's answer for every id, from home and from the Fractal with its
// return kept; and the request a client sends first.
TEST(TravelLandings, EveryDimensionFollowingTheHost)
{
    Rig r;
    r.refs.client = true;
    std::string text;
    for (int t = 0; t <= kDimCount; ++t) {
        const auto target = static_cast<DimId>(t);
        const std::string name = "to " + std::to_string(t);
        text += r.step(name + " asked", target, kThere, false, Cause::Ordinary, false, false);
        r.player.flying = t % 2 == 1;
        text += r.step(name + " followed", target, kThere + glm::vec3(0.25f * t, 0.0f, 0.0f), true, Cause::Ordinary,
                       t % 3 == 0, true);
        text += r.step(name + " home", DimId::Overworld, kHome, true, Cause::Ordinary, false, false);
    }
    r.travel.fractalReturn = FractalReturn{true, 4, glm::vec3(1.0f, 2.0f, 3.0f), true, 45.0f, 12.0f};
    r.active = DimId::Fractal;
    r.table.activeDim = DimId::Fractal;
    text += r.step("fractal kept return", DimId::Jade, kThere, true, Cause::Ordinary, true, false);
    r.active = DimId::Dungeon;
    r.table.activeDim = DimId::Dungeon;
    text += r.step("maze to jade", DimId::Jade, kThere, true, Cause::Ordinary, false, false);
    testsupport::expectMatchesRecord("travel_following", text);
}

// Silent travel to every id keeps the exact position; from Jade and the maze
// the Jade spawn is not moved.
TEST(TravelLandings, EveryDimensionSilently)
{
    Rig r;
    std::string text;
    for (DimId from : {DimId::Overworld, DimId::Jade, DimId::Dungeon, DimId::Fractal}) {
        for (int t = 0; t <= kDimCount; ++t) {
            r.active = from;
            r.table.activeDim = from;
            r.level = LevelData{};
            r.travel = TravelState{};
            r.travel.arkOfferingsReady = true;
            r.player.pos = kHome;
            r.player.flying = false;
            const std::string name = "from " + std::to_string(static_cast<int>(from)) + " to " + std::to_string(t);
            text += r.step(name, static_cast<DimId>(t), glm::vec3(-3.25f, 90.5f, 17.75f), false,
                           t == 4 ? Cause::Respawn : Cause::Ordinary, true, t == 1);
        }
    }
    testsupport::expectMatchesRecord("travel_silent", text);
}

namespace {

std::string eventsText(WorldEvents& events)
{
    std::string out;
    for (const WorldEvent& e : events.take())
        out += "  event " + std::to_string(static_cast<int>(e.kind)) + " " + e.text + " sound " +
               std::to_string(static_cast<int>(e.sound)) + " vol " + f3(e.volume) + " at " + v3(e.at) + " colour " +
               v3(e.colour) + " n " + std::to_string(e.count) + " amount " + f3(e.amount) + "\n";
    return out;
}

} // namespace

// A crossing through a portal-gun pair applied to the session's player: none
// pending, within one world (the view turned by the pair), into another world
// (the exact far side, a travel that keeps it), refused (the motion cleared),
// and a joined game's crossing; every field of player and motion after it.
TEST(TravelLandings, PortalCrossingsThroughTheSession)
{
    testsupport::initBlockTables();
    auto w = std::make_unique<WorldSession>();
    getOrCreateDimension(*w, DimId::Overworld, false);
    const auto table = [&w] { return dimensionTable(*w); };
    struct Case {
        const char* what;
        int exit, destination;
        glm::vec3 look;
        bool joined;
    };
    const Case cases[] = {
        {"none pending", -1, -1, {0.0f, 0.0f, -1.0f}, false},
        {"same world, blue exit", 2, -1, {0.0f, 0.0f, -1.0f}, false},
        {"same world, orange exit", 5, -1, {0.0f, 0.0f, -1.0f}, false},
        {"into the inferno", 3, 1, {1.0f, 0.0f, 0.0f}, false},
        {"looking straight up", 4, 12, {0.0f, 1.0f, 0.0f}, false},
        {"no look given", 1, 0, {0.0f, 0.0f, 0.0f}, false},
        {"a retired world", 0, 6, {0.0f, 0.0f, 1.0f}, false},
        {"past the table", 7, 15, {0.0f, 0.0f, 1.0f}, false},
        {"joined", 6, 2, {0.0f, 0.0f, -1.0f}, true},
    };
    std::string text;
    for (const Case& c : cases) {
        w->player.pos = glm::vec3(4.5f, 70.0f, -2.5f);
        w->player.vel = glm::vec3(0.5f, 0.0f, 0.0f);
        w->player.camera.yaw = 10.0f;
        w->player.camera.pitch = 5.0f;
        Physics::PortalMotion m;
        m.dimension = static_cast<int>(w->activeDim);
        m.exit = c.exit;
        m.instance = 3;
        m.look = glm::vec3(1.0f, 0.0f, 0.0f);
        m.rotation = glm::mat3(glm::vec3(0.0f, 0.0f, 1.0f), glm::vec3(0.0f, 1.0f, 0.0f), glm::vec3(-1.0f, 0.0f, 0.0f));
        m.destinationDimension = c.destination;
        m.destinationInstance = 0;
        m.destinationPosition = glm::vec3(-7.25f, 81.0f, 12.5f);
        m.destinationVelocity = glm::vec3(0.0f, -2.0f, 3.0f);
        m.destinationLook = c.look;
        m.crossings.resize(2);
        const bool ok = applyPortalCrossing(*w, m, table, c.joined);
        const Player& p = w->player;
        text += std::string(c.what) + ": " + (ok ? "crossed" : "stayed") + " in " +
                std::to_string(static_cast<int>(w->activeDim)) + " player " + v3(p.pos) + " vel " + v3(p.vel) +
                " look " + f3(p.camera.yaw) + "," + f3(p.camera.pitch) + "\n  motion exit " + std::to_string(m.exit) +
                " dim " + std::to_string(m.dimension) + " instance " + std::to_string(m.instance) + " look " +
                v3(m.look) + " rot " + v3(m.rotation[0]) + "|" + v3(m.rotation[2]) + " dest " +
                std::to_string(m.destinationDimension) + "/" + std::to_string(m.destinationInstance) + " " +
                v3(m.destinationPosition) + " " + v3(m.destinationVelocity) + " " + v3(m.destinationLook) +
                " crossings " + std::to_string(m.crossings.size()) + "\n";
        text += eventsText(w->events);
        w->activeDim = DimId::Overworld;
    }

    // The session's own travel: the cause read as given inside the table and as
    // ordinary outside it, the refusal heard, and the level's travel kept.
    DimensionTable t = dimensionTable(*w);
    for (int cause = -1; cause <= 6; ++cause) {
        w->activeDim = DimId::Jade;
        w->level.jadeBound = true;
        w->level.jadeSpawnValid = false;
        const bool ok = travelToDimension(*w, t, DimId::Dungeon, glm::vec3(1.5f, 70.0f, 2.5f), false, cause, true,
                                          false);
        text += "bound cause " + std::to_string(cause) + ": " + (ok ? "went" : "held") + " in " +
                std::to_string(static_cast<int>(w->activeDim)) + "\n";
        text += eventsText(w->events);
    }
    w->activeDim = DimId::Overworld;
    w->level.jadeBound = false;
    w->now = 42.0;
    const DimensionTravelRefs refs = dimensionTravelRefs(*w, t, true);
    text += "refs now " + f3(refs.now) + " client " + std::to_string(refs.client) + "\n";
    w->clock = [] { return 7.5; };
    ASSERT_TRUE(travelToDimension(*w, t, DimId::Zodazed, glm::vec3(0.5f, 90.0f, 0.5f), true, 9, false, true));
    text += "followed into the zodazed: zodazed return " + std::to_string(w->level.zodazedReturnValid) + " " +
            std::to_string(w->level.zodazedReturnDim) + " status start " + f3(w->travel.status.startTime) + "\n";
    text += eventsText(w->events);
    testsupport::expectMatchesRecord("travel_session_crossings", text);
}

} // namespace tevak2::travel_landings
