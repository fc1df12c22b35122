// Travel of the local player to every dimension and back, in its three forms
// (landing, following the host, silent), over hand-laid ground: where the
// player stands, what the level and the travel state keep, the lines said, the
// hooks called and every cell the landing changed, recorded whole per step.
// Beside it what a session wires into its dimensions: portal crossings, the
// kills heard, the reactions of each kind of dimension and its fixed steps.

#include "support/EntityTestWorld.h"

#include "collision/PortalMotion.h"
#include "dimension/ScatlingSystem.h"
#include "entity/ActiveEffect.h"
#include "entity/EntityManager.h"
#include "entity/Player.h"
#include "game/explosives/TntSystem.h"
#include "game/storms/AsteroidSystem.h"
#include "game/storms/CataclysmSystem.h"
#include "game/storms/TornadoSystem.h"
#include "inventory/Inventory.h"
#include "level/LevelData.h"
#include "server/DimensionDynamics.h"
#include "server/DimensionReactions.h"
#include "server/DimensionTable.h"
#include "server/DimensionTravel.h"
#include "server/DimensionWiring.h"
#include "server/PlayerTravel.h"
#include "server/PortalCrossing.h"
#include "server/RemoteWorlds.h"
#include "server/WorldEvents.h"
#include "server/WorldSession.h"
#include "server/WorldStepFacts.h"
#include "world/dynamics/FireSystem.h"
#include "world/dynamics/Fluid.h"
#include "world/gen/WorldGen.h"
#include "world/machines/VoroRadeveve.h"
#include "world/themed/LatteIslands.h"

#include "../support/RecordedText.h"
#include "../support/TempDir.h"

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

// Three fixed decimals keep the records stable: a difference below about 0.0005 vanishes, so
// 61.0004 is written as 61.000. A tiny negative keeps its sign and reads -0.000, which the records
// count as different from 0.000. The buffer is bounded by snprintf, so a huge value is cut short
// instead of overrunning it.
std::string f3(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    return buf;
}

// No blanks between the parts, so a vector stays one word in a recorded row; (8.5, 61, 8.5) reads
// 8.500,61.000,8.500.
std::string v3(const glm::vec3& v)
{
    return f3(v.x) + "," + f3(v.y) + "," + f3(v.z);
}

// Cells are written as whole numbers, which keeps them distinct from positions in the records:
// cell 8,61,8 against position 8.500,61.000,8.500. The Jade gate test builds its expected strings
// with this same function, so the format may change here without breaking that search.
std::string i3(const glm::ivec3& v)
{
    return std::to_string(v.x) + "," + std::to_string(v.y) + "," + std::to_string(v.z);
}

// The ground laid under a dimension's first warm-up: a slab with its top at
// 60, a step, a post and two fires near the middle; of the Zodazed's own stone
// there, whose return gateway may replace nothing else.
constexpr int kPadReach = 20;
// The highest full layer of the slab. A block at y 60 reaches up to 61, so feet standing on it are
// at kPadTop + 1, the height that the start position, kHome and the expected landing cells share.
constexpr int kPadTop = 60;

// The centre is a column of the world: its x is the world's x, but its y holds the world's z.
struct Pad {
    glm::ivec2 centre;
    bool zodazed;
};

// What the pad holds at one cell, worked out from the position alone. lay() writes the ground from
// it and changes() compares the world against it later, so it must give the same answer both
// times; anything random or stateful here would show up as changed cells. With the centre at 8,8
// the step is at 8,61,11, the post at 9,61,6 and 9,62,6, and the fires at 10,61,9 and 6,61,7.
BlockId padBlock(int x, int y, int z, const Pad& pad)
{
    const int dx = x - pad.centre.x, dz = z - pad.centre.y;
    // Both edges belong to the pad, which makes it 41 cells wide: for a centre of 8 it runs from
    // -12 to 28. Outside it the expected block is Air.
    if (std::abs(dx) > kPadReach || std::abs(dz) > kPadReach)
        return BlockId::Air;
    const BlockId ground = pad.zodazed ? BlockId::ZodazedStone : BlockId::Stone;
    // Four layers under the top one, y 56 to 59.
    if (y >= kPadTop - 4 && y < kPadTop)
        return ground;
    if (y == kPadTop)
        return pad.zodazed ? BlockId::ZodazedTurf : BlockId::Stone;
    if (y == kPadTop + 1 && dx == 0 && dz == 3)
        return ground;
    // The post is two blocks high, so this is the tallest thing on the pad; lay() stops at kPadTop
    // + 2 for that reason and would have to reach higher if the post grew.
    if ((y == kPadTop + 1 || y == kPadTop + 2) && dx == 1 && dz == -2)
        return pad.zodazed ? BlockId::ZodazedBark : BlockId::Glass;
    if (y == kPadTop + 1 && ((dx == 2 && dz == 1) || (dx == -2 && dz == -1)))
        return BlockId::Fire;
    return BlockId::Air;
}

// One world for a run of travel steps, with each hook of the travel replaced by one that writes
// into a shared log. Members are initialised in the order they are declared, and the table and the
// refs are built from the members above them, so moving those below would hand out objects not yet
// constructed. The hooks capture this, so a Rig must stay where it was made: a copy's hooks would
// still write into the first one.
struct Rig {
    std::array<std::unique_ptr<Dimension>, kDimCount> slots;
    DimensionRuns runs;
    LevelData level;
    SuperflatConfig superflat;
    DimensionTable table{slots, runs, level, 4242u, "", GenMode::Overworld, superflat, DimId::Overworld, false, {}, {}};
    // The current dimension is held twice, here and in table.activeDim. step() prints both, so a
    // travel that moves only one of them shows as a pair like 4/0, and a test that puts the player
    // somewhere by hand has to set both.
    DimId active = DimId::Overworld;
    Player player;
    WorldEvents events;
    TravelState travel;
    DimensionTravelRefs refs{table, active, level, player, nullptr, events, travel};
    // One pad for each Dimension object, keyed by its address. That order can differ from run to
    // run, so nothing may be recorded straight from iterating this map.
    std::map<const Dimension*, Pad> pads;
    // Shared by the hooks below, so the record holds the order in which they were called as well
    // as their arguments. Each entry brings its own leading blank.
    std::string calls;
    // Not cleared by step(), so the number in a row is the total for this Rig up to then; a search
    // during one step is seen as a rise against the row before.
    int searches = 0;

    Rig()
    {
        testsupport::initBlockTables();
        // A test that replaces the whole TravelState loses this and has to set it again, as the
        // silent one does.
        travel.arkOfferingsReady = true;
        // A fixed time, so that the start time and the banner time in the records come out equal
        // on every run.
        refs.now = 100.0;
        // The status is appended as a C string and must therefore not be null.
        refs.drawScreen = [this](float progress, const char* status) {
            calls += " screen(" + f3(progress) + " " + status + ")";
            return true;
        };
        // The ground appears at the moment the travel warms up, not before it. It goes into
        // whatever dimension the table calls current at that time, so the travel must have
        // switched dimensions already, and that dimension must exist. Flooring comes before the
        // cast because a cast alone rounds towards zero: x -3.25 belongs to cell -4, where the
        // cast would give -3.
        refs.warmUp = [this](const glm::vec3& pos) {
            calls += " warm(" + v3(pos) + ")";
            lay(*currentDimension(table), static_cast<int>(std::floor(pos.x)), static_cast<int>(std::floor(pos.z)));
            return true;
        };
        refs.refusalSound = [this] { calls += " refusal"; };
        refs.music = [this] { calls += " music"; };
        refs.achievement = [this](int id) { calls += " achievement " + std::to_string(id); };
        // Only logs the edit and puts no block into the world. The cells that changes() lists are
        // therefore written by the travel itself, and an edit that is reported but not made, or
        // made but not reported, shows as a mismatch between the two.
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
        // Answers with the same found site each time, at 30,61,-6. That column lies two cells past
        // the eastern edge, x 28, of a pad centred on 8,8, so a block put exactly there would not
        // be listed by changes().
        refs.locateArkReturn = [this](Dimension&) {
            ++searches;
            return ArkProgression::Site{true, glm::ivec3(30, kPadTop + 1, -6)};
        };
        // Stores the state as well as logging it, because later steps of the same Rig must find
        // the progress the earlier ones saved; step() prints its revision from the level.
        refs.saveArkProgression = [this](const ArkProgression::State& s) {
            level.progression = s;
            calls += " ark-saved " + std::to_string(s.revision);
            return true;
        };
        refs.ensureScatlingDock = [this] { calls += " dock"; };
        // The slot has to be filled before the next line dereferences it. The Overworld is slot 0.
        getOrCreateDimension(table, DimId::Overworld, false);
        lay(*slots[0], 8, 8);
        player.pos = glm::vec3(8.5f, kPadTop + 1.0f, 8.5f);
        // A look other than zero, so that a landing which resets or turns the view can be told
        // from one that leaves it alone.
        player.camera.yaw = 30.0f;
        player.camera.pitch = -10.0f;
    }

    // Lays the pad once per dimension, around the column asked for first.
    void lay(Dimension& d, int cx, int cz)
    {
        // A later warm-up must leave the ground as it is. Laying again would put blocks over what
        // a landing built, and the repeated trips are there to find exactly that; the centre also
        // stays the first one, so changes() keeps comparing against the right ground.
        if (pads.count(&d) > 0)
            return;
        const Pad c{{cx, cz}, d.id == DimId::Zodazed};
        pads[&d] = c;
        // Only solid cells are written. Whatever a dimension already held in a cell the pad wants
        // empty stays there, and changes() would then list it.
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
        // Sorted by dimension number before anything is printed, since the pads come out in order
        // of address and that would shuffle the rows between runs.
        std::map<int, std::string> byId;
        for (const auto& [d, c] : pads) {
            std::string cells;
            // The box looked at is the pad from y 56 to 68, eight cells above its top, which
            // leaves room for what a landing builds on the ground. A change outside that box goes
            // unrecorded, so a taller structure needs a taller box.
            for (int y = kPadTop - 4; y <= kPadTop + 8; ++y)
                for (int z = c.centre.y - kPadReach; z <= c.centre.y + kPadReach; ++z)
                    for (int x = c.centre.x - kPadReach; x <= c.centre.x + kPadReach; ++x) {
                        const BlockId b = d->world.getBlock(x, y, z);
                        // Works both ways: a block added where the pad has Air, and a block taken
                        // away, which is listed with the number of Air.
                        if (b != padBlock(x, y, z, c))
                            cells += " " + i3({x, y, z}) + "=" + std::to_string(static_cast<int>(b));
                    }
            // A dimension whose ground is untouched gets no row at all.
            if (!cells.empty())
                byId[static_cast<int>(d->id)] = ":" + cells + "\n";
        }
        std::string out;
        for (const auto& [id, row] : byId)
            out += "  changed in " + std::to_string(id) + row;
        return out;
    }

    // Living creatures counted per slot, in slot order: " 0:2" means two alive in dimension 0.
    // Slots that are empty or have no creature manager are skipped, and a dimension with nobody
    // alive prints nothing.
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
        // The log and the lines said start empty, so a row holds only what this step caused. The
        // player, level, travel state and worlds are carried over on purpose: a chain of steps is
        // a journey.
        calls.clear();
        events.pending.clear();
        // A leashed cow is put 1.5 cells east of the player in the dimension about to be left. The
        // mob counts printed at the end then show whether it came along: the count falls on one
        // side and rises on the other if it did. The null check covers a dimension made current by
        // hand before it has a slot.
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
        // A refused travel is written out in full like a successful one, so a refusal that still
        // moved the player or touched the level shows in the record.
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
        // This row mixes two owners: the warp belongs to the level, which is saved, while the
        // first arrival, the Fractal's return and the banner belong to the travel state.
        out += "  travel warp " + std::to_string(l.infernoWarpValid) + " " + i3(l.infernoWarp) + " first " +
               std::to_string(travel.firstInfernoArrivalSet) + " " + i3(travel.firstInfernoArrival) + " fractal " +
               std::to_string(fr.valid) + " " + std::to_string(fr.dim) + " " + v3(fr.pos) + " " +
               std::to_string(fr.flying) + " " + f3(fr.yaw) + "," + f3(fr.pitch) + " banner " +
               f3(travel.scatlingBannerUntil) + " searches " + std::to_string(searches) + "\n";
        out += "  calls" + calls + "\n";
        // Reads the pending lines without taking them; the clearing at the start of the next step
        // removes them.
        for (const WorldEvent& line : events.pending)
            out += "  says " + line.text + "\n";
        out += "  mobs" + mobs() + "\n";
        return out;
    }
};

// Nine cells above where feet stand on the pad, so a landing has to come down to the ground
// itself. The Jade gate test shows the result: asked for y 70, it lands in cell 8,61,8.
const glm::vec3 kThere(8.5f, 70.0f, 8.5f);
// Not the default world seed: the landmark answers a session's generator
// leaves behind are kept per world, and other tests ask that one cold.
constexpr uint32_t kSessionSeed = 4242u;
// The same spot the player starts from, already at standing height on the Overworld's pad.
const glm::vec3 kHome(8.5f, 61.0f, 8.5f);

} // namespace

// A landing trip to every id (and one past), back home, and the same trip
// again: the second finds what the first built.
// A change detector: the whole output as it was recorded, right or wrong.
TEST(TravelLandings, EveryDimensionThereBackAndAgainRecord)
{
    Rig r;
    std::string text;
    // Runs one further than the last valid id on purpose; the cast gives a DimId that has no slot,
    // and the travel must answer for it as well.
    for (int t = 0; t <= kDimCount; ++t) {
        const auto target = static_cast<DimId>(t);
        const std::string name = "to " + std::to_string(t);
        // Flags an earlier landing may have set are taken back, so each id starts alike. The rest
        // of the player is carried over.
        r.player.flying = false;
        r.player.fallDamageNegated = false;
        text += r.step(name, target, kThere, false, Cause::Ordinary, false, true);
        // Still at home, either because the target was home or because the travel was refused, so
        // there is no way back to record.
        if (r.active == DimId::Overworld)
            continue;
        text += r.step(name + " back", DimId::Overworld, kHome, false, Cause::Ordinary, false, true);
        // No companion this time, and the worlds keep what the first trip left in them: a gate or
        // portal built then is found now instead of being built twice.
        text += r.step(name + " again", target, kThere, false, Cause::Ordinary, false, false);
        // Goes home as a respawn, whereas the first return was an ordinary one, so both causes are
        // recorded from each dimension.
        text += r.step(name + " home", DimId::Overworld, kHome, false, Cause::Respawn, false, true);
    }
    // From here on the player is bound to Jade, and the steps must stay in this order, since each
    // starts where the one before left the player. The last two ask for the same place and differ
    // only in their cause, which puts the effect of being released side by side with an ordinary
    // attempt.
    r.level.jadeBound = true;
    text += r.step("bound into jade", DimId::Jade, kThere, false, Cause::Ordinary, false, false);
    text += r.step("bound within jade", DimId::Jade, kThere + glm::vec3(3.0f, 0.0f, 0.0f), false, Cause::Release,
                   false, false);
    text += r.step("bound to the maze", DimId::Dungeon, kThere, false, Cause::DungeonGate, false, false);
    text += r.step("maze to jade", DimId::Jade, kThere, false, Cause::DungeonGate, false, false);
    text += r.step("bound ordinary", DimId::Overworld, kHome, false, Cause::Ordinary, false, false);
    text += r.step("released", DimId::Overworld, kHome, false, Cause::Release, false, false);
    // Taken once, at the end, so the list is the sum of what all the trips above left in the
    // ground.
    text += r.changes();
    testsupport::expectMatchesRecord("travel_landings", text);
}

// The host's answer for every id, from home and from the Fractal with its
// return kept; and the request a client sends first.
// A change detector: the whole output as it was recorded, right or wrong.
TEST(TravelLandings, EveryDimensionFollowingTheHostRecord)
{
    Rig r;
    r.refs.client = true;
    std::string text;
    for (int t = 0; t <= kDimCount; ++t) {
        const auto target = static_cast<DimId>(t);
        const std::string name = "to " + std::to_string(t);
        // The client asks first, with follow off; the row after it is the same id with follow on,
        // as when the host has answered.
        text += r.step(name + " asked", target, kThere, false, Cause::Ordinary, false, false);
        // Flying on odd ids and silent on multiples of three, so the combinations meet within a
        // few ids: 1 flies and is told, 2 does neither, 3 does both, 6 is silent on foot.
        r.player.flying = t % 2 == 1;
        // The target shifts a quarter cell per id, so id 5 is sent to x 9.75; a row that shows
        // another id's position is then easy to spot.
        text += r.step(name + " followed", target, kThere + glm::vec3(0.25f * t, 0.0f, 0.0f), true, Cause::Ordinary,
                       t % 3 == 0, true);
        text += r.step(name + " home", DimId::Overworld, kHome, true, Cause::Ordinary, false, false);
    }
    // A return already kept before the Fractal is left. Its values differ from each other and from
    // anything else in this test, so the row shows whether they were kept, used or cleared; they
    // appear in the same order in the fractal part of step()'s output.
    r.travel.fractalReturn = FractalReturn{true, 4, glm::vec3(1.0f, 2.0f, 3.0f), true, 45.0f, 12.0f};
    // Moved by hand, without a travel, so no arrival has touched the return set just above.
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
// A change detector: the whole output as it was recorded, right or wrong.
TEST(TravelLandings, EveryDimensionSilentlyRecord)
{
    Rig r;
    std::string text;
    for (DimId from : {DimId::Overworld, DimId::Jade, DimId::Dungeon, DimId::Fractal}) {
        for (int t = 0; t <= kDimCount; ++t) {
            // Each case starts from a clean level, travel state and position, so a row depends on
            // its own start and target. The worlds are not cleared: creatures from earlier cases
            // stay, and the mob counts add up across the whole test.
            r.active = from;
            r.table.activeDim = from;
            // Assigned into the existing object, whose address stays the same, so whatever refers
            // to the Rig's level sees the fresh one. The travel state below is replaced in the
            // same way.
            r.level = LevelData{};
            r.travel = TravelState{};
            // The fresh TravelState has lost what the constructor set.
            r.travel.arkOfferingsReady = true;
            r.player.pos = kHome;
            r.player.flying = false;
            const std::string name = "from " + std::to_string(static_cast<int>(from)) + " to " + std::to_string(t);
            // A negative and a fractional coordinate, far above the ground: a travel that snapped
            // to a cell, rounded or searched for ground would show at once against
            // -3.250,90.500,17.750. Jade alone is reached as a respawn, and only the trip to id 1
            // has a companion.
            text += r.step(name, static_cast<DimId>(t), glm::vec3(-3.25f, 90.5f, 17.75f), false,
                           t == 4 ? Cause::Respawn : Cause::Ordinary, true, t == 1);
        }
    }
    testsupport::expectMatchesRecord("travel_silent", text);
}

namespace {

// Kinds and sounds are written as the numbers of their enums, so inserting or reordering an
// enumerator changes the records even when the behaviour is the same. New ones are cheapest at the
// end.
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
// A change detector: the whole output as it was recorded, right or wrong.
TEST(TravelLandings, PortalCrossingsThroughTheSessionRecord)
{
    testsupport::initBlockTables();
    auto w = std::make_unique<WorldSession>();
    w->seed = kSessionSeed;
    getOrCreateDimension(*w, DimId::Overworld, false);
    // Builds the table anew from the session at each call, so the crossing gets the session's
    // dimensions as they are at that moment.
    const auto table = [&w] { return dimensionTable(*w); };
    // An exit of -1 stands for no crossing pending, and a destination of -1 for staying within the
    // same world; other destinations are dimension ids.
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
        // The player is put back for each case, because a crossing moves and turns it; without
        // this a row would depend on the ones before.
        w->player.pos = glm::vec3(4.5f, 70.0f, -2.5f);
        w->player.vel = glm::vec3(0.5f, 0.0f, 0.0f);
        w->player.camera.yaw = 10.0f;
        w->player.camera.pitch = 5.0f;
        Physics::PortalMotion m;
        m.dimension = static_cast<int>(w->activeDim);
        m.exit = c.exit;
        m.instance = 3;
        // Differs from the destination's look, so the row tells which of the two the motion ends
        // with.
        m.look = glm::vec3(1.0f, 0.0f, 0.0f);
        // glm takes the three vectors as columns, so each is where an axis goes: x to 0,0,1, y to
        // itself and z to -1,0,0. That is a quarter turn about the upright axis; a look along
        // 0,0,-1 becomes 1,0,0.
        m.rotation = glm::mat3(glm::vec3(0.0f, 0.0f, 1.0f), glm::vec3(0.0f, 1.0f, 0.0f), glm::vec3(-1.0f, 0.0f, 0.0f));
        m.destinationDimension = c.destination;
        m.destinationInstance = 0;
        m.destinationPosition = glm::vec3(-7.25f, 81.0f, 12.5f);
        m.destinationVelocity = glm::vec3(0.0f, -2.0f, 3.0f);
        m.destinationLook = c.look;
        // Two entries, so that a list emptied by the crossing can be told from one left alone.
        m.crossings.resize(2);
        const bool ok = applyPortalCrossing(*w, m, table, c.joined);
        const Player& p = w->player;
        // Only the first and last columns of the rotation are printed, the two the quarter turn
        // moves; the middle one is the upright axis.
        text += std::string(c.what) + ": " + (ok ? "crossed" : "stayed") + " in " +
                std::to_string(static_cast<int>(w->activeDim)) + " player " + v3(p.pos) + " vel " + v3(p.vel) +
                " look " + f3(p.camera.yaw) + "," + f3(p.camera.pitch) + "\n  motion exit " + std::to_string(m.exit) +
                " dim " + std::to_string(m.dimension) + " instance " + std::to_string(m.instance) + " look " +
                v3(m.look) + " rot " + v3(m.rotation[0]) + "|" + v3(m.rotation[2]) + " dest " +
                std::to_string(m.destinationDimension) + "/" + std::to_string(m.destinationInstance) + " " +
                v3(m.destinationPosition) + " " + v3(m.destinationVelocity) + " " + v3(m.destinationLook) +
                " crossings " + std::to_string(m.crossings.size()) + "\n";
        text += eventsText(w->events);
        // Back to the Overworld by hand, so the next case starts there even if this one led
        // elsewhere. The dimensions made on the way remain.
        w->activeDim = DimId::Overworld;
    }

    // The session's own travel: the cause read as given inside the table and as
    // ordinary outside it, the refusal heard, and the level's travel kept.
    DimensionTable t = dimensionTable(*w);
    for (int cause = -1; cause <= 6; ++cause) {
        // Player bound and in Jade again for each cause, since a travel that went through would
        // otherwise start the next one from the maze.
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
    // Set before the refs are made, as they carry the time along with them. The clock given
    // further down reads 7.5, so the status start printed after the last travel shows which of the
    // two times was used.
    w->now = 42.0;
    const DimensionTravelRefs refs = dimensionTravelRefs(*w, t, true);
    text += "refs now " + f3(refs.now) + " client " + std::to_string(refs.client) + "\n";
    w->clock = [] { return 7.5; };
    // A cause outside the table again, this time following and not silent. The assertion ends the
    // test on a refusal, since the rows after it describe the arrival.
    ASSERT_TRUE(travelToDimension(*w, t, DimId::Zodazed, glm::vec3(0.5f, 90.0f, 0.5f), true, 9, false, true));
    text += "followed into the zodazed: zodazed return " + std::to_string(w->level.zodazedReturnValid) + " " +
            std::to_string(w->level.zodazedReturnDim) + " status start " + f3(w->travel.status.startTime) + "\n";
    text += eventsText(w->events);
    testsupport::expectMatchesRecord("travel_session_crossings", text);
}

// A joined player followed into the Zodazed keeps where it came from for its
// return portal's ask, but not when it comes back from the Latte islands by
// their gate: the way home it had stands, as its host keeps it.
TEST(TravelLandings, AFollowedTripBackFromTheIslandsKeepsTheZodazedsWayHome)
{
    auto w = std::make_unique<WorldSession>();
    DimensionTable t = dimensionTable(*w);
    w->activeDim = DimId::Overworld;
    // These coordinates are what the return must remember; 41 is checked again after the detour.
    w->player.pos = glm::vec3(41.0f, 70.0f, 40.0f);
    ASSERT_TRUE(travelToDimension(*w, t, DimId::Zodazed, glm::vec3(0.5f, 55.0f, 0.5f), true, 0, true, true));
    EXPECT_TRUE(w->level.zodazedReturnValid);
    EXPECT_EQ(w->level.zodazedReturnDim, 0);
    // The detour: the player enters the islands from the Zodazed and comes back to it. If the
    // second arrival stored its origin like the first, the return would now name the islands
    // instead of dimension 0.
    ASSERT_TRUE(travelToDimension(*w, t, DimId::Latte, glm::vec3(0.5f, 106.0f, 0.5f), true, 0, true, true));
    ASSERT_TRUE(travelToDimension(*w, t, DimId::Zodazed, glm::vec3(0.5f, 59.0f, 0.5f), true, 0, true, true));
    EXPECT_EQ(w->level.zodazedReturnDim, 0) << "home, not the islands";
    // An exact comparison is fine here, as 41 is a whole number that a float holds without
    // rounding.
    EXPECT_EQ(w->level.zodazedReturnX, 41.0);
}

// A Jade landing adds its gate home two cells east unless one already stands
// within six cells across and three up or down; one past each edge counts as
// none. The gate is recorded as an edit, and the landing says where it is.
TEST(TravelLandings, AJadeGateIsAddedOnlyWhereNoneStandsNear)
{
    // Each pair lies on either side of one edge: 6 and 7 cells along x and z in both directions,
    // then 3 and 4 cells up and down with a sideways offset well within reach, so only the height
    // decides.
    const struct {
        glm::ivec3 offset;
        bool near;
    } cases[] = {{{6, 0, 0}, true},   {{7, 0, 0}, false},  {{-6, 0, 0}, true},  {{-7, 0, 0}, false},
                 {{0, 0, 6}, true},   {{0, 0, 7}, false},  {{0, 0, -6}, true},  {{0, 0, -7}, false},
                 {{3, 3, 0}, true},   {{3, 4, 0}, false},  {{-3, -3, 2}, true}, {{-3, -4, 2}, false}};
    for (const auto& c : cases) {
        // A new world per case, because a gate added for one offset would stand near the landing
        // of the next.
        Rig r;
        Dimension& jade = *getOrCreateDimension(r.table, DimId::Jade, false);
        // Laid by hand before the old gate is placed. The warm-up then finds the pad there and
        // leaves it, whereas a first laying during the travel would cover a gate inside the slab:
        // offset -3,-3,2 is cell 5,58,10, which would turn to ground.
        r.lay(jade, 8, 8);
        // The column of kThere brought down to the first free cell above the slab.
        const glm::ivec3 landing(8, kPadTop + 1, 8);
        const glm::ivec3 old = landing + c.offset;
        jade.world.setBlock(old.x, old.y, old.z, BlockId::JadeDimensionalGate);
        const std::string text = r.step("old gate at " + i3(c.offset), DimId::Jade, kThere, false, Cause::Ordinary,
                                        false, false);
        SCOPED_TRACE(text);
        // Written exactly as the recordEdit hook logs it, with Jade's id and the gate's block
        // number. For this landing it reads "edit(4 10,61,8 120)", so a change of either number
        // has to be made here too.
        const std::string gateEdit = "edit(4 " + i3(landing + glm::ivec3(2, 0, 0)) + " 120)";
        // Two cells east is free on the laid pad, the fire being one further along z, so a gate
        // there can only come from this landing.
        EXPECT_EQ(jade.world.getBlock(landing.x + 2, landing.y, landing.z),
                  c.near ? BlockId::Air : BlockId::JadeDimensionalGate);
        EXPECT_EQ(text.find(gateEdit) != std::string::npos, !c.near);
        // Said in both cases, whether the gate was added or an older one was found.
        EXPECT_NE(text.find("says [JADE] A Jade Dimensional Gate stands beside you. Use it to go home whenever you like."),
                  std::string::npos);
        // The closing blank belongs to the search: it keeps 8,61,8 from also matching a longer
        // number such as 8,61,80.
        EXPECT_NE(text.find("jade 1 " + i3(landing) + " "), std::string::npos) << "the Jade spawn is the landing cell";
    }
}

// The hooks every dimension of a session gets as it is created, and where each
// kill is heard: the player's own dimension only, the watched creature and
// Vantosh's cage (both edges of its reach), a maze run of its own and one past.
TEST(DimensionWiringRecords, KillsHeardFromEveryDimension)
{
    testsupport::initBlockTables();
    auto w = std::make_unique<WorldSession>();
    w->seed = kSessionSeed;
    std::string heard;
    // Set on the session before any dimension is made, because the view hook is called while one
    // is being created and its entry is part of the row for that dimension.
    w->playerDimensionKill = [&](EntityType t, const glm::vec3& at, int killer) {
        heard += " heard " + std::to_string(static_cast<int>(t)) + "@" + v3(at) + " by " + std::to_string(killer);
    };
    w->attachView = [&](Dimension& d, DimId id, bool run, uint32_t group) {
        heard += " view " + std::to_string(static_cast<int>(id)) + "/" + std::to_string(d.seed) + " run " +
                 std::to_string(run) + " group " + std::to_string(group);
    };
    // A flowing cell saved for dimension 1, in the level before the dimensions exist, so the
    // waiting counts below show which of them picked it up.
    LevelData::FlowingCell waiting;
    waiting.dimension = 1;
    waiting.cell = glm::ivec3(3, 64, 3);
    w->level.flowingCells = {waiting};
    std::string text;
    for (int id = 0; id < kDimCount; ++id) {
        heard.clear();
        Dimension* d = getOrCreateDimension(*w, static_cast<DimId>(id), false);
        text += "made " + std::to_string(id) + ":" + heard + " killed-hook " +
                std::to_string(static_cast<bool>(d->entities->onMobKilled)) + " quest " +
                std::to_string(static_cast<bool>(d->entities->winterQuestReady)) +
                std::to_string(static_cast<bool>(d->entities->winterQuestOpenAt)) + " waiting " +
                std::to_string(d->resumeFlow.size()) + " routes " +
                std::to_string(static_cast<bool>(d->fluid->cellPortal)) + "\n";
    }
    // Safe to dereference only after the loop above has filled every slot. The lock and the cage
    // follow from this dimension's seed, so they have to be asked with that seed.
    Dimension& latte = *w->dimensions[static_cast<size_t>(DimId::Latte)];
    const glm::ivec3 lock = latte::cageLockPos(latte.seed);
    const glm::vec3 cage = glm::vec3(latte::cageCenter(latte.seed));
    for (int id = 0; id < kDimCount; ++id) {
        Dimension& d = *w->dimensions[static_cast<size_t>(id)];
        // Two viewpoints per dimension: the player inside it, and the player elsewhere, which is
        // the Inferno for the Overworld and the Overworld for the rest. A kill in a dimension the
        // player is not in shows in the second.
        for (DimId active : {static_cast<DimId>(id), id == 0 ? DimId::Inferno : DimId::Overworld}) {
            w->activeDim = active;
            for (int killer : {-1, 0, 2})
                for (EntityType type : {EntityType::Cow, EntityType::Vezava, EntityType::Vantosh}) {
                    heard.clear();
                    w->level.journalSignals = 0;
                    // One cell from the cage centre, so distance never holds back a Vantosh kill
                    // here; the dimension, the type and the killer decide.
                    d.entities->onMobKilled(type, cage + glm::vec3(1.0f, 0.0f, 0.0f), killer);
                    // The lines are thrown away here; what the cage says is recorded in the block
                    // that follows.
                    w->events.pending.clear();
                    // Kills that did nothing leave no row, which keeps the record short: of the 18
                    // kills tried per dimension only those heard or signalled appear, and a kill
                    // that begins to be heard adds a row.
                    if (!heard.empty() || w->level.journalSignals != 0)
                        text += "kill in " + std::to_string(id) + " from " + std::to_string(static_cast<int>(active)) +
                                " type " + std::to_string(static_cast<int>(type)) + " by " + std::to_string(killer) +
                                ":" + heard + " signals " + std::to_string(w->level.journalSignals) + "\n";
                }
        }
    }
    // The middle of the cage and two distances that straddle nothing but the edge at 96.
    for (float reach : {0.0f, 95.9f, 96.0f}) {
        for (DimId active : {DimId::Latte, DimId::Overworld}) {
            // The lock is put back to state 0 before each kill, so the state printed afterwards
            // belongs to this one and not to an earlier opening.
            latte.world.setBlockWithState(lock.x, lock.y, lock.z, BlockId::VantoshCageLock, 0);
            w->activeDim = active;
            w->level.journalSignals = 0;
            latte.entities->onMobKilled(EntityType::Vantosh, cage + glm::vec3(0.0f, 0.0f, reach), 0);
            text += "vantosh at " + f3(reach) + " from " + std::to_string(static_cast<int>(active)) + ": signals " +
                    std::to_string(w->level.journalSignals) + " lock " +
                    std::to_string(static_cast<int>(latte.world.getBlockState(lock.x, lock.y, lock.z))) + "\n";
            for (const WorldEvent& e : w->events.take())
                text += "  says " + e.text + "\n";
        }
    }

    // A handler is put back only where the current dimension lost its own.
    w->activeDim = DimId::Weed;
    Dimension& weed = *w->dimensions[static_cast<size_t>(DimId::Weed)];
    // The hook is taken away to show that it is restored. The call below goes through whatever
    // ensureKillHandler() put there, which works only because Weed was made the active dimension
    // first.
    weed.entities->onMobKilled = nullptr;
    ensureKillHandler(*w);
    heard.clear();
    weed.entities->onMobKilled(EntityType::Cow, glm::vec3(1.0f), 0);
    text += "handler again:" + heard + "\n";

    // Maze runs: a run's kills are heard only inside the maze that is running.
    auto run = std::make_shared<Dimension>(DimId::Dungeon, 77u, "", false, GenMode::Overworld, SuperflatConfig{});
    // A second maze with another seed, so the view entries can be told apart. In the kills below
    // the run loses a cow and this one a pig, which shows at a glance whose kill was heard.
    auto other = std::make_shared<Dimension>(DimId::Dungeon, 78u, "", false, GenMode::Overworld, SuperflatConfig{});
    for (uint32_t group : {0u, 4u}) {
        heard.clear();
        wireDungeonDimension(*w, run, group);
        wireDungeonDimension(*w, other, group);
        text += "run group " + std::to_string(group) + ":" + heard + "\n";
        for (bool running : {false, true})
            for (DimId active : {DimId::Dungeon, DimId::Jade})
                for (int killer : {-1, 0, 1}) {
                    // Whether the maze is the one running is set directly, without entering it, so
                    // that running and being in the Dungeon can be varied independently.
                    w->dimensionRuns.dungeonRun = running ? run : nullptr;
                    w->activeDim = active;
                    heard.clear();
                    run->entities->onMobKilled(EntityType::Cow, glm::vec3(2.0f), killer);
                    other->entities->onMobKilled(EntityType::Pig, glm::vec3(3.0f), killer);
                    text += "  running " + std::to_string(running) + " in " + std::to_string(static_cast<int>(active)) +
                            " by " + std::to_string(killer) + ":" + heard + "\n";
                }
    }
    // Lets go of the run before the session is torn down, leaving the local pointers as the
    // owners.
    w->dimensionRuns.dungeonRun = nullptr;
    testsupport::expectMatchesRecord("dimension_wiring_kills", text);
}

// A saved flowing cell waits only in the instance it was saved in: a pocket's
// in the pocket of its address, a run's in that run's maze (also a run reopened
// from the level under a new id), a plain slot's under key 0. Every cell is
// saved under each key, far from any loaded chunk, so each stays waiting.
TEST(DimensionWiringRecords, SavedFlowWaitsOnlyInItsOwnInstance)
{
    testsupport::initBlockTables();
    const std::filesystem::path dir = testsupport::freshTempDir("tevak2_flow_instances");
    auto w = std::make_unique<WorldSession>();
    w->seed = kSessionSeed;
    // The registry needs its folder before it restores the runs below.
    w->dungeons.setFolder(dir.string());
    const uint32_t address = levelPocketAddress(w->level, w->seed);
    const VoroRadeveve::CreateResult first = w->dungeons.restore({12, 70, -30}, 3, 0xBEE0u, "abcdefghij0123456789");
    const VoroRadeveve::CreateResult second = w->dungeons.restore({52, 70, -30}, 3, 0xBEE1u, "ABCDEFGHJK2345678923");
    ASSERT_TRUE(first.ok && second.ok);
    // The two runs must have different ids, or their saved cells would share a key and the rest of
    // the test would prove nothing.
    ASSERT_NE(first.runId, second.runId);
    // The reopened run comes back as the registry's next run; the level saved it as run 7.
    const uint32_t reopened = second.runId + 1;
    // Different from the id the run gets when it is reopened, so the test shows the saved cells
    // being carried from the old id to the new one.
    const uint32_t savedRun = 7;
    w->level.activeDim = static_cast<int32_t>(DimId::Dungeon);
    w->level.dungeonResumeValid = true;
    w->level.dungeonElement = 3;
    w->level.dungeonSeed = 0xBEE2u;
    w->level.dungeonInstanceId = "zyxwvutsrq9876543222";
    w->level.dungeonSourceX = 92;
    w->level.dungeonSourceY = 70;
    w->level.dungeonSourceZ = -30;
    w->level.dungeonRunId = savedRun;

    // The Inferno as a plain slot, the Dungeon and the Jorv pocket: the three ways an instance
    // gets its key.
    const uint32_t dims[] = {1, 10, 13};
    // The last key is the seed given to the first run. No instance below expects it, so a seed
    // taken for an instance key would bring in a cell that belongs to nobody.
    const uint32_t keys[] = {0, first.runId, second.runId, savedRun, address, address + 1, 0xBEE0u};
    // Each pair of dimension and key gets a cell of its own, 21 in all. The Dungeon, 10, with the
    // saved run, the fourth key, is at 5010,64,3120, so a cell found in the wrong place tells
    // which dimension and key it was saved under.
    for (const uint32_t dim : dims)
        for (size_t k = 0; k < std::size(keys); ++k)
            w->level.flowingCells.push_back(
                {dim, keys[k], glm::ivec3(5000 + static_cast<int>(dim), 64, 3000 + 40 * static_cast<int>(k))});
    // Copies the cells out, so the lists stay as they were when the level's own records are moved.
    const auto waitingFor = [&](uint32_t dim, uint32_t key) {
        std::vector<glm::ivec3> out;
        for (const LevelData::FlowingCell& f : w->level.flowingCells)
            if (f.dimension == dim && f.instance == key)
                out.push_back(f.cell);
        return out;
    };
    // Each instance's own cell, taken before the reopening moves the level's
    // records of the saved run to its new id (and drops the other runs').
    const std::vector<glm::ivec3> plainCell = waitingFor(1, 0), mazeCell = waitingFor(10, 0);
    const std::vector<glm::ivec3> pocketCell = waitingFor(13, address), otherCell = waitingFor(13, address + 1);
    const std::vector<glm::ivec3> firstCell = waitingFor(10, first.runId), secondCell = waitingFor(10, second.runId);
    const std::vector<glm::ivec3> reopenedCell = waitingFor(10, savedRun);

    Dimension* inferno = getOrCreateDimension(*w, DimId::Inferno, false);
    Dimension* maze = getOrCreateDimension(*w, DimId::Dungeon, false);
    Dimension* pocket = getOrCreateDimension(*w, DimId::JorvPocket, false);
    ASSERT_TRUE(inferno && maze && pocket);
    // A pocket is told apart by its seed, which must equal the address its cells were saved under.
    ASSERT_EQ(pocket->seed, address);
    // Has no slot in the session, so nothing hands it its cells by itself; the next line does,
    // with the key the session works out for it.
    Dimension other(DimId::JorvPocket, address + 1, "", false, GenMode::Overworld, SuperflatConfig{});
    onDimensionReady(*w, other, instanceKeyOf(*w, other));
    // This run is given its key outright, while the second one below has its key looked up by the
    // session. Both ways must lead to the run's own cell.
    wireDungeonDimension(*w, first.dimension, first.runId);
    onDimensionReady(*w, *second.dimension, instanceKeyOf(*w, *second.dimension));
    // Comes after the other instances have taken their cells, because reopening changes the
    // level's flow records.
    ASSERT_TRUE(restoreDungeonRun(*w));
    ASSERT_TRUE(w->dimensionRuns.dungeonRun);
    EXPECT_EQ(w->dimensionRuns.dungeonGroup, reopened);

    // Holds references only, so the dimensions and lists named in the table must outlive the loop.
    struct Case {
        const char* what;
        const Dimension& d;
        uint32_t key;
        const std::vector<glm::ivec3>& waiting;
    };
    const Case cases[] = {
        {"a plain slot", *inferno, 0, plainCell},
        {"the maze of the gates", *maze, 0, mazeCell},
        {"the pocket of the slot", *pocket, address, pocketCell},
        {"another pocket", other, address + 1, otherCell},
        {"a run wired by its id", *first.dimension, first.runId, firstCell},
        {"a run found in the registry", *second.dimension, second.runId, secondCell},
        {"the run reopened from the level", *w->dimensionRuns.dungeonRun, reopened, reopenedCell},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(instanceKeyOf(*w, c.d), c.key);
        // Also guards the setup: if two keys happened to be the same number, two cells would be
        // found here and the comparison below would no longer tell the instances apart.
        ASSERT_EQ(c.waiting.size(), 1u);
        // Compares whole lists, so a missing cell and a foreign one both fail.
        EXPECT_EQ(c.d.resumeFlow, c.waiting);
    }
    std::filesystem::remove_all(dir);
}

namespace {

// Type and strength only, with the type as its enum number. The time left on an effect is not part
// of the record.
std::string effectsText(const Player& p)
{
    std::string out;
    for (const ActiveEffect& e : p.effects)
        out += " " + std::to_string(static_cast<int>(e.type)) + "/" + std::to_string(e.amplifier);
    return out;
}

} // namespace

// Every reaction a dimension's systems report, fired once each through the
// hooks the game installs, in the four dimensions whose optional systems
// differ: the sounds, dust and lines told, the edits replicated, the blocks
// handed to the break handler, and what the hits and curses did to the player.
TEST(DimensionReactionRecords, EveryHookOfEveryKindOfDimension)
{
    testsupport::initBlockTables();
    std::string text;
    for (DimId id : {DimId::Overworld, DimId::RevavAri, DimId::Poop, DimId::Weed}) {
        // Made directly, without a session, so the reactions come from setupDimCallbacks() and the
        // game below alone.
        Dimension d{id, 21u, "", false, GenMode::Overworld, SuperflatConfig{}};
        Player player;
        player.pos = glm::vec3(4.5f, 70.0f, 4.5f);
        Inventory inventory;
        WorldEvents events;
        std::string calls;
        DimHookGame game;
        GameRules rules;
        game.rules = &rules;
        game.player = &player;
        game.inventory = &inventory;
        game.events = &events;
        // A constant time keeps whatever a hook derives from the clock the same on each run.
        game.clock = [] { return 5.0; };
        game.replicate = [&](const glm::ivec3& p, BlockId b, uint8_t s) {
            calls += " replicate " + i3(p) + "=" + std::to_string(static_cast<int>(b)) + "/" + std::to_string(s);
        };
        game.breakHandler = [&](Dimension& in, const glm::ivec3& p, BlockId b, uint8_t s, bool drop) {
            calls += " break " + std::to_string(in.seed) + " " + i3(p) + "=" + std::to_string(static_cast<int>(b)) +
                     "/" + std::to_string(s) + (drop ? " drop" : "");
        };
        // Prints whether the manager handed over is this dimension's own instead of its address,
        // which would differ on every run.
        game.openPouch = [&](EntityManager* em, uint32_t netId, const ItemStack& s) {
            calls += " pouch " + std::to_string(em == d.entities.get()) + " " + std::to_string(netId) + " " +
                     std::to_string(s.id) + "x" + std::to_string(s.count);
        };
        game.debrisCheck = [&](const EntityManager::DebrisImpact&) {
            calls += " debris";
            return true;
        };
        setupDimCallbacks(d, game);
        // Compares addresses, not values: the manager must look at the game's own rule, so that
        // changing the rule later takes effect.
        text += "dim " + std::to_string(static_cast<int>(id)) + " spawning rule " +
                std::to_string(d.entities->mobSpawningRule == &rules.spawnMobs) + "\n";
        // Runs one hook and records the direct calls first and the events after them. Hooks that
        // do nothing still leave their name, so a reaction that disappears shows as an emptied
        // row.
        const auto fire = [&](const std::string& what, const std::function<void()>& f) {
            calls.clear();
            f();
            text += " " + what + ":" + calls + "\n" + eventsText(events);
        };
        EntityManager& em = *d.entities;
        const glm::ivec3 cell(3, 65, -2);
        fire("blasted", [&] { em.onBlockBlasted(cell, BlockId::Stone, 2); });
        fire("mob broke", [&] { em.onMobBrokeBlock(cell, BlockId::Glass); });
        fire("mob placed", [&] { em.onMobPlacedBlock(cell, BlockId::Planks); });
        fire("mob cracked", [&] { em.onMobBlockCrack(cell, BlockId::Dirt, 0.5f); });
        fire("explosion", [&] { em.onExplosion(glm::vec3(1.0f, 2.0f, 3.0f)); });
        fire("pickup", [&] { em.onPickupSound(); });
        fire("affection", [&] { em.onAffectionParticles(glm::vec3(1.0f), 7); });
        fire("chat", [&] { em.onChatLine("a line"); });
        // Each sound is made by a zombie and then by a cow from the same spot, so any difference
        // within a row is due to the type of creature.
        for (int s = 0; s <= 6; ++s)
            fire("mob sound " + std::to_string(s), [&] {
                em.onMobSound(static_cast<MobSound>(s), EntityType::Zombie, glm::vec3(2.0f));
                em.onMobSound(static_cast<MobSound>(s), EntityType::Cow, glm::vec3(2.0f));
            });
        // The hook may be left unset and is asked for before it is called. When it runs, the
        // check's own entry is logged before the returned value, as the right side is worked out
        // before it is appended.
        fire("debris", [&] { calls += em.onDebrisImpact ? std::to_string(em.onDebrisImpact({})) : "unset"; });
        fire("ignite", [&] { calls += std::to_string(em.onIgniteTnt(cell)); });
        fire("pouch", [&] { em.onOpenPouch(9, ItemStack(items::Compass, 2)); });
        fire("backlash", [&] { em.onLeafBacklash(1, 3.0f, glm::vec3(0.0f)); });
        // Dimensions without this system skip the rows, so their absence in the record is itself
        // part of what is recorded. The same goes for the cataclysm, scatling and asteroid blocks
        // below.
        if (d.tnt) {
            fire("tnt destroyed", [&] {
                d.tnt->onBlockDestroyed(cell, BlockId::Stone, 1, true);
                d.tnt->onBlockChanged(cell, BlockId::Air);
            });
            fire("tnt edits", [&] {
                // An empty list first, then two edits forty cells apart, so the record shows both
                // nothing to tell and a spread to tell of.
                d.tnt->onEdits({});
                d.tnt->onEdits({{{0, 60, 0}, BlockId::Air, false}, {{40, 61, -20}, BlockId::Dirt, true}});
            });
            fire("fuse", [&] { d.tnt->onFuseTick(glm::vec3(1.0f), glm::vec3(0.5f)); });
            for (int n : {8, 48, 200})
                fire("flash " + std::to_string(n), [&] { d.tnt->onFlash(glm::vec3(1.0f), glm::vec3(0.9f), n, 2.0f); });
            fire("boom", [&] { d.tnt->onBoom(glm::vec3(3.0f), 4.0f, 10.0f); });
        }
        fire("fluid edit", [&] { d.fluid->onEdit(cell, BlockId::Water, 3); });
        fire("fire changed", [&] { d.fire->onBlockChanged(cell, BlockId::Fire, 1); });
        // Distances just inside and just outside 14 and 32, each with and without the crackle.
        for (float away : {0.0f, 13.9f, 14.1f, 31.9f, 32.1f})
            for (bool crackle : {false, true})
                fire("flicker " + f3(away) + (crackle ? " crackle" : ""), [&] {
                    // The hook takes a cell, so the distance is turned into one. With the eye at x
                    // 4.5, 13.9 gives floor(17.9), cell 17, and 14.1 gives cell 18: neighbouring
                    // cells on either side of the edge. Half a cell is taken off along x and z
                    // because a cell's centre lies that far from its corner.
                    d.fire->onFlicker(glm::ivec3(glm::floor(player.eyePos() + glm::vec3(away, -0.65f, 0.0f) -
                                                            glm::vec3(0.5f, 0.0f, 0.5f))),
                                      crackle);
                });
        fire("tornado changed", [&] { d.tornado->onBlockChanged(cell, BlockId::Air, 0); });
        if (d.cataclysm) {
            fire("cataclysm changed", [&] { d.cataclysm->onBlockChanged(cell, BlockId::Water, 0); });
            for (int k = 0; k <= 2; ++k)
                fire("cataclysm " + std::to_string(k), [&] {
                    d.cataclysm->onEvent(static_cast<CataclysmKind>(k), false, 2.0f);
                    d.cataclysm->onEvent(static_cast<CataclysmKind>(k), true, 2.0f);
                    d.cataclysm->onWarning(static_cast<CataclysmKind>(k), 30.0f);
                });
        }
        if (d.scatling) {
            fire("scatling edit", [&] { d.scatling->editHook(cell, BlockId::Water, 0); });
            for (int e = 0; e <= 4; ++e)
                for (bool announce : {false, true})
                    fire("scatling event " + std::to_string(e) + (announce ? " told" : ""), [&] {
                        d.scatling->eventHook(static_cast<ScatlingSystem::Event>(e), announce, glm::vec3(1.0f));
                    });
            fire("scatling hurt", [&] { d.scatling->hurtHook(2.0f, glm::vec3(0.0f, 70.0f, 4.5f)); });
        }
        if (d.asteroids) {
            fire("asteroid changed", [&] { d.asteroids->onBlockChanged(cell, BlockId::Air, 0); });
            for (int ph = 0; ph <= 2; ++ph)
                fire("asteroid phase " + std::to_string(ph),
                     [&] { d.asteroids->onPhase(static_cast<AsteroidSystem::Phase>(ph), glm::vec3(5.0f)); });
            // Closely spaced around 160, measured from the eye along z; the distance is exact
            // here, since this hook takes a position and not a cell.
            for (float away : {159.0f, 160.0f, 160.2f, 161.0f})
                for (uint8_t effect : {0, 1})
                    fire("asteroid effect " + f3(away) + " " + std::to_string(effect), [&] {
                        d.asteroids->onEffect(player.eyePos() + glm::vec3(0.0f, 0.0f, away), effect);
                    });
        }
        // The sum of all the hooks fired for this dimension, as the player is not restored between
        // them; moving or adding one that hurts or pushes changes this row.
        text += "  player after " + v3(player.pos) + " vel " + v3(player.vel) + " health " + f3(player.health) + "\n";
    }
    testsupport::expectMatchesRecord("dimension_reaction_hooks", text);
}

// Hits and curses on the local player through the installed hooks: every mode,
// blocking, armour of resistance, an unblockable blow, a blow from the
// player's own cell, on the ground and in the air, the boots' lightning and
// the charm held in either hand.
TEST(DimensionReactionRecords, HitsAndCursesOnThePlayer)
{
    testsupport::initBlockTables();
    Dimension d{DimId::Overworld, 5u, "", false, GenMode::Overworld, SuperflatConfig{}};
    Player player;
    Inventory inventory;
    WorldEvents events;
    DimHookGame game;
    game.player = &player;
    game.inventory = &inventory;
    game.events = &events;
    setupDimCallbacks(d, game);
    EntityManager& em = *d.entities;
    // One blow and the state of the player it meets. The position it comes from matters relative
    // to 4.5,70,4.5, where the player is put each time.
    struct Hit {
        const char* what;
        GameMode mode;
        bool blocking, ground, resistance, boots, unblockable;
        float amount;
        glm::vec3 from;
    };
    // The blow from the player's own position is the edge case for the push: the difference of the
    // two points is zero and gives no direction. The one of amount 0 shows what is left of a hit
    // that does no harm.
    const Hit hits[] = {
        {"plain", GameMode::Survival, false, false, false, false, false, 4.0f, {0.5f, 70.0f, 0.5f}},
        {"on the ground", GameMode::Survival, false, true, false, false, false, 4.0f, {6.5f, 70.0f, 4.5f}},
        {"blocking", GameMode::Survival, true, true, false, false, false, 4.0f, {6.5f, 70.0f, 4.5f}},
        {"resisting", GameMode::Survival, false, false, true, false, false, 4.0f, {4.5f, 70.0f, 0.5f}},
        {"creative", GameMode::Creative, false, false, false, false, false, 4.0f, {0.5f, 70.0f, 0.5f}},
        {"from its own cell", GameMode::Survival, false, true, false, false, false, 3.0f, {4.5f, 70.0f, 4.5f}},
        {"unblockable", GameMode::Survival, true, true, false, false, true, 5.0f, {6.5f, 70.0f, 4.5f}},
        {"nothing", GameMode::Survival, false, false, false, false, false, 0.0f, {0.5f, 70.0f, 0.5f}},
    };
    std::string text;
    for (const Hit& h : hits)
        for (int round = 0; round < (h.boots ? 6 : 1); ++round) {
            // Overwrites the same object, since the game holds a pointer to it; a new variable
            // would leave the hooks acting on the old player.
            player = Player{};
            player.pos = glm::vec3(4.5f, 70.0f, 4.5f);
            player.mode = h.mode;
            player.blocking = h.blocking;
            player.onGround = h.ground;
            if (h.resistance)
                player.addEffect(EffectType::Resistance, 10.0f, 1);
            inventory.slot(39) = h.boots ? ItemStack(items::BootsOfTheThunderHeart, 1) : ItemStack();
            if (h.unblockable)
                em.onPlayerHitUnblockable(h.amount, h.from);
            else
                em.onPlayerHurt(h.amount, h.from);
            text += std::string(h.what) + ": health " + f3(player.health) + " vel " + v3(player.vel) + " hurt " +
                    f3(player.hurtTime) + " from " + v3(player.hitFrom) + "\n" + eventsText(events);
        }
    // The player is new in each round but the dimension and its hooks are not, so anything kept
    // from blow to blow shows over the eight rounds. The last blow is 15 where the others are 4,
    // to set a heavy hit beside the light ones.
    for (int round = 0; round < 8; ++round) {
        player = Player{};
        player.pos = glm::vec3(4.5f, 70.0f, 4.5f);
        inventory.slot(39) = ItemStack(items::BootsOfTheThunderHeart, 1);
        em.onPlayerHurt(round == 7 ? 15.0f : 4.0f, glm::vec3(0.5f, 70.0f, 0.5f));
        text += "booted " + std::to_string(round) + ": health " + f3(player.health) + "\n" + eventsText(events);
    }
    // The boots come off, so the curses below meet only the charm.
    inventory.slot(39) = ItemStack();
    // Hand 0 holds nothing, 1 has the charm in the selected hotbar slot and 2 has it in slot 40.
    // Both slots are written each time, or the charm of one round would still be held in the next.
    for (int hand = 0; hand < 3; ++hand)
        for (int element = 0; element <= 10; ++element) {
            player = Player{};
            inventory.slot(inventory.selectedHotbar()) =
                hand == 1 ? ItemStack(items::CharmOfTheShinyHeart, 1) : ItemStack();
            inventory.slot(40) = hand == 2 ? ItemStack(items::CharmOfTheShinyHeart, 1) : ItemStack();
            em.onElementalCurse(static_cast<uint8_t>(element), glm::vec3(0.0f));
            text += "curse " + std::to_string(element) + " charm " + std::to_string(hand) + ":" + effectsText(player) +
                    " burn " + f3(player.burnTime) + "\n";
        }
    testsupport::expectMatchesRecord("dimension_reaction_hits", text);
}

// The session's hook game: its clock, edits recorded for the dimension's id,
// no host to hear debris; and the village standing told only in the
// dimension the player stands in.
TEST(DimensionReactionRecords, TheSessionsHookGame)
{
    testsupport::initBlockTables();
    auto w = std::make_unique<WorldSession>();
    w->seed = kSessionSeed;
    Dimension* inferno = getOrCreateDimension(*w, DimId::Inferno, false);
    getOrCreateDimension(*w, DimId::Overworld, false);
    const DimHookGame game = worldHookGame(*w, DimId::Inferno);
    // Checks that the game points at the session's own rules, player, inventory and events, not at
    // copies that would go stale.
    std::string text = "rules " + std::to_string(game.rules == &w->level.gameRules) + " player " +
                       std::to_string(game.player == &w->player) + " inventory " +
                       std::to_string(game.inventory == &w->inventory) + " events " +
                       std::to_string(game.events == &w->events) + " clock " + f3(static_cast<float>(game.clock()));
    // Changed after the game was made. The second reading, beside the first one taken without a
    // clock, shows whether the game follows the session's clock or froze it at the start.
    w->clock = [] { return 12.5; };
    text += "," + f3(static_cast<float>(game.clock())) + " debris " + std::to_string(game.debrisCheck({})) + "\n";
    setupDimCallbacks(*inferno, game);
    inferno->entities->onMobPlacedBlock(glm::ivec3(1, 2, 3), BlockId::Planks);
    text += eventsText(w->events);
    // Besides the Inferno, the hook is asked for an id past the table and for a dimension that was
    // not made; both calls have to return without one to install into.
    installReputationHook(*w, DimId::Inferno);
    installReputationHook(*w, static_cast<DimId>(15));
    installReputationHook(*w, DimId::Second);
    // Standing and thefts are not reset between rows, so each builds on the ones before and the
    // order of the loops is part of the record. The reasons run through small gains and large
    // losses, first with the player in the Inferno and then away from it.
    for (DimId active : {DimId::Inferno, DimId::Overworld})
        for (const char* reason : {"trade", "caught", "theft", "hit"})
            for (int change : {3, -40}) {
                w->activeDim = active;
                inferno->entities->onReputationChange(change, reason);
                text += "standing " + std::to_string(static_cast<int>(active)) + " " + reason + " " +
                        std::to_string(change) + ": " + std::to_string(w->level.villagerReputation) + " thefts " +
                        std::to_string(w->level.villagerThefts) + "\n" + eventsText(w->events);
            }
    // The largest number sixteen bits can hold; one more theft would wrap round to 0 if it were
    // simply added, and the row shows which happens.
    w->level.villagerThefts = 0xFFFF;
    w->activeDim = DimId::Inferno;
    inferno->entities->onReputationChange(-1, "theft");
    text += "thefts at the cap " + std::to_string(w->level.villagerThefts) + "\n";
    testsupport::expectMatchesRecord("dimension_reaction_session", text);
}

// A fixed run of the active dimension's step in each kind of dimension on laid
// ground, with a raid that ends halfway: the lines, sounds and shakes told,
// the mobs there, the player's state and the clocks the step keeps.
TEST(DimensionDynamicsRecords, FixedStepsOfEachKindOfDimension)
{
    testsupport::initBlockTables();
    std::string text;
    for (DimId id : {DimId::Overworld, DimId::Weed, DimId::RevavAri, DimId::Poop, DimId::Inferno}) {
        for (GameMode mode : {GameMode::Survival, GameMode::Creative}) {
            auto w = std::make_unique<WorldSession>();
            w->seed = kSessionSeed;
            Dimension& d = *getOrCreateDimension(*w, id, false);
            w->activeDim = id;
            // A floor three blocks thick reaching 32 cells to each side of the player's column,
            // which leaves ground under the player and the raider 12 cells away.
            for (int z = -24; z <= 40; ++z)
                for (int x = -24; x <= 40; ++x)
                    for (int y = kPadTop - 2; y <= kPadTop; ++y)
                        d.world.setBlock(x, y, z, BlockId::Stone);
            testsupport::markGenerated(d.world);
            w->player.mode = mode;
            w->player.pos = glm::vec3(8.5f, kPadTop + 1.0f, 8.5f);
            w->player.syncCamera();
            w->stepLength = 0.05f;
            Entity& raider = d.entities->spawn(EntityType::HomeroomRaider, glm::vec3(20.5f, kPadTop + 1.0f, 8.5f));
            // Only the id is kept. Creatures come and go during the steps, so the raider is looked
            // up again when its time comes instead of trusting a reference taken now.
            const uint32_t raiderId = raider.netId;
            WorldStepFacts facts;
            RemoteStandIns standIns;
            // Equal lines are counted over the whole run, so the record tells how often something
            // was said but not at which step.
            std::map<std::string, int> told;
            for (int step = 0; step < 240; ++step) {
                // The time and the clock step must agree: step 0 runs from 99.95 to 100.00. In all
                // 240 steps of 0.05 make 12 seconds.
                w->now = 100.0 + 0.05 * step;
                w->clockStep = WorldClock::Step{w->now - 0.05, w->now, 0.0, 0.05f, 1, 0.05f, 0.05f};
                // Six seconds in, the only raider put there is marked dead by its flag, without
                // going through a kill hook, so the raid's end is noticed by the step itself. The
                // lookup may find nothing if the raider is already gone.
                if (step == 120)
                    if (Entity* e = d.entities->entityByNetId(raiderId))
                        e->alive = false;
                std::vector<TornadoState> tornadoes;
                stepActiveDimension(*w, d, facts, standIns, nullptr, tornadoes);
                for (const WorldEvent& e : w->events.take())
                    ++told[std::to_string(static_cast<int>(e.kind)) + " " + e.text + " " +
                           std::to_string(static_cast<int>(e.sound))];
            }
            std::map<int, int> mobs;
            // The entry is made even for a dead creature, so a type whose members have all died
            // but are still listed prints as x0, while a type not listed at all is missing.
            for (const Entity& e : d.entities->entities())
                mobs[static_cast<int>(e.type)] += e.alive ? 1 : 0;
            // The car's clocks, the raid and the shard are printed for each dimension, so one that
            // should not touch them shows that as well.
            text += "dim " + std::to_string(static_cast<int>(id)) + " mode " + std::to_string(static_cast<int>(mode)) +
                    ": player " + v3(w->player.pos) + " health " + f3(w->player.health) + " difficulty " +
                    std::to_string(static_cast<int>(w->player.difficulty)) + " car still " +
                    f3(w->dynamics.weedCar.still) + " last " + f3(w->dynamics.weedCar.lastCar) + " raid " +
                    std::to_string(w->dynamics.raid.running) + " shard " +
                    std::to_string(w->inventory.count(items::ZuvovozShardOverworld)) + "\n  mobs";
            for (const auto& [type, n] : mobs)
                text += " " + std::to_string(type) + "x" + std::to_string(n);
            text += "\n";
            for (const auto& [line, n] : told)
                text += "  told " + line + " x" + std::to_string(n) + "\n";
        }
    }
    testsupport::expectMatchesRecord("dimension_dynamics_steps", text);
}

// The raid's end gives the shard only to a player who has none anywhere in
// the pack: a shard on a later storage page or in the offhand counts.
TEST(DimensionDynamicsRecords, TheRaidsEndGivesNoSecondShard)
{
    testsupport::initBlockTables();
    // A plain function pointer is enough, as the lambdas in the table capture nothing; one that
    // captured would no longer convert.
    struct Case {
        const char* where;
        void (*place)(Inventory&, const ItemStack&);
    };
    const Case cases[] = {
        {"none", [](Inventory&, const ItemStack&) {}},
        {"hotbar", [](Inventory& inv, const ItemStack& st) { inv.slot(4) = st; }},
        {"first storage page", [](Inventory& inv, const ItemStack& st) { inv.storageSlot(3) = st; }},
        {"later storage page", [](Inventory& inv, const ItemStack& st) { inv.storageSlot(40) = st; }},
        {"offhand", [](Inventory& inv, const ItemStack& st) { inv.offhand() = st; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        auto w = std::make_unique<WorldSession>();
        w->seed = kSessionSeed;
        Dimension& d = *getOrCreateDimension(*w, DimId::Overworld, false);
        w->activeDim = DimId::Overworld;
        for (int z = -8; z <= 24; ++z)
            for (int x = -8; x <= 24; ++x)
                d.world.setBlock(x, kPadTop, z, BlockId::Stone);
        testsupport::markGenerated(d.world);
        w->player.pos = glm::vec3(8.5f, kPadTop + 1.0f, 8.5f);
        w->player.syncCamera();
        w->stepLength = 0.05f;
        // The shard is in place before the raid begins, except in the case that places none.
        c.place(w->inventory, ItemStack(items::ZuvovozShardOverworld, 1));
        Entity& raider = d.entities->spawn(EntityType::HomeroomRaider, glm::vec3(12.5f, kPadTop + 1.0f, 8.5f));
        const uint32_t raiderId = raider.netId;
        WorldStepFacts facts;
        RemoteStandIns standIns;
        bool said = false;
        for (int step = 0; step < 40; ++step) {
            w->now = 100.0 + 0.05 * step;
            w->clockStep = WorldClock::Step{w->now - 0.05, w->now, 0.0, 0.05f, 1, 0.05f, 0.05f};
            // At 101.0, one second in; the twenty steps left give the raid time to end.
            if (step == 20)
                if (Entity* e = d.entities->entityByNetId(raiderId))
                    e->alive = false;
            std::vector<TornadoState> tornadoes;
            stepActiveDimension(*w, d, facts, standIns, nullptr, tornadoes);
            // Once heard it stays set, so the line may come at any step.
            for (const WorldEvent& e : w->events.take())
                said = said || e.text.find("[HOMEROOM] The last raider drops.") != std::string::npos;
        }
        const ItemStack& off = w->inventory.offhand();
        // The offhand is added separately, because count() does not include it: the offhand case
        // makes 0 + 1 and the hotbar case 1 + 0, and only in the empty case does the 1 come from
        // the raid.
        const int held = w->inventory.count(items::ZuvovozShardOverworld) +
                         (off.id == items::ZuvovozShardOverworld ? off.count : 0);
        EXPECT_EQ(held, 1);
        // The line goes with the gift, so a player who already had a shard must not hear it
        // either.
        EXPECT_EQ(said, std::string(c.where) == "none");
    }
}

// A relic counts once for the campaign wherever the player carries it.
TEST(DimensionDynamicsRecords, ACarriedRelicCountsOnceForTheCampaign)
{
    testsupport::initBlockTables();
    struct Case {
        const char* where;
        void (*place)(Inventory&, const ItemStack&);
    };
    const Case cases[] = {
        {"hotbar", [](Inventory& inv, const ItemStack& st) { inv.slot(2) = st; }},
        {"first storage page", [](Inventory& inv, const ItemStack& st) { inv.storageSlot(5) = st; }},
        {"later storage page", [](Inventory& inv, const ItemStack& st) { inv.storageSlot(50) = st; }},
        {"offhand", [](Inventory& inv, const ItemStack& st) { inv.offhand() = st; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        auto w = std::make_unique<WorldSession>();
        w->seed = kSessionSeed;
        Dimension& d = *getOrCreateDimension(*w, DimId::Poop, false);
        w->activeDim = DimId::Poop;
        w->player.pos = glm::vec3(8.5f, 70.0f, 8.5f);
        c.place(w->inventory, ItemStack(items::PreFlushRelic, 1));
        // One step is enough to find the relic. The two storage cases differ in the page, so a
        // search of the first page alone would miss slot 50.
        stepSeaAround(*w, d, w->player, w->inventory, {}, true);
        EXPECT_EQ(static_cast<int>(w->level.scatlingCampaign.relicsRecovered), 1);
    }
}

// A harpoon raft against hostiles placed all around it, on it and at the edge
// of its reach, ridden or not, and a ridden raft without the harpoon: what
// each one keeps of health and push after a step.
TEST(ScatlingRaftRecords, HarpoonPushesOverAGridOfHostiles)
{
    testsupport::initBlockTables();
    // Variant 4 is the raft with the harpoon and 0 one without. The three rafts below change one
    // thing at a time from the first: the rider, then the variant.
    struct Raft {
        uint8_t variant;
        bool ridden;
    };
    std::string text;
    for (const Raft& r : {Raft{4, true}, Raft{4, false}, Raft{0, true}}) {
        // The creatures are built on the world, and the sea on all three before it, so this order
        // has to stay: objects are destroyed in reverse, and the sea must go first.
        World world;
        WorldGen gen{77u, GenMode::Poop};
        EntityManager entities{world, 77u, DimId::Poop};
        ScatlingSystem sea{world, entities, gen, 0x5CA771E5u};
        Player player;
        // More than 300 cells away along both axes, so the player takes no part in what happens
        // round the raft.
        player.pos = glm::vec3(-300.5f, 90.0f, -300.5f);
        Inventory inventory;
        const glm::vec3 at(30.5f, 62.5f, 30.5f);
        for (int z = -5; z <= 5; ++z)
            for (int x = -5; x <= 5; ++x)
                world.setBlock(30 + x, 62, 30 + z, BlockId::WateryStool);
        Entity& raft = entities.spawn(EntityType::ScatlingRaft, at);
        // Set before anything else is spawned, while the reference to the raft is fresh.
        raft.variant = r.variant;
        raft.ridden = r.ridden;
        // Chosen round a distance of 3.2. Along an axis 3.19 and 3.21 straddle it; on the diagonal
        // 2.2 is about 3.11 away and 2.3 about 3.25. The last two tell a flat distance from a full
        // one: 3,1.5,0 is 3 away across the water but about 3.35 in space, and 1.5,2.5,1.5 is
        // about 2.12 against 3.28.
        const glm::vec3 offsets[] = {
            {0.0f, 0.0f, 0.0f},   {1.0f, 0.0f, 0.0f},   {-1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f},
            {0.0f, 0.0f, -1.0f},  {0.0f, 1.0f, 0.0f},   {2.2f, 0.0f, 2.2f},  {2.3f, 0.0f, 2.3f},
            {-3.19f, 0.0f, 0.0f}, {0.0f, 0.0f, 3.21f},  {0.0f, 3.3f, 0.0f},  {0.0f, -3.3f, 0.0f},
            {3.0f, 1.5f, 0.0f},   {1.5f, 2.5f, 1.5f}};
        // Started at rest, so the speed recorded after the step is what the step gave it.
        for (const glm::vec3& o : offsets)
            entities.spawn(EntityType::Zombie, at + o).vel = glm::vec3(0.0f);
        // A cow well within reach, about 1.41 away, to show what happens to a creature that is not
        // hostile.
        entities.spawn(EntityType::Cow, at + glm::vec3(1.0f, 0.0f, 1.0f)).vel = glm::vec3(0.0f);
        // A single step of a tenth of a second, so the record holds one round of pushes and not
        // their build-up.
        sea.applyMotion(30.0, 0.1f, player, inventory);
        text += "raft " + std::to_string(r.variant) + (r.ridden ? " ridden" : "") + "\n";
        for (const Entity& e : entities.entities())
            text += "  " + std::to_string(static_cast<int>(e.type)) + " at " + v3(e.pos - at) + ": health " +
                    f3(e.health) + " vel " + v3(e.vel) + "\n";
    }
    testsupport::expectMatchesRecord("scatling_harpoon_grid", text);
}

} // namespace tevak2::travel_landings
