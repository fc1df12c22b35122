#include "server/DimensionTable.h"

#include "game/portalguns/JorvPocket.h"
#include "level/LevelData.h"
#include "net/Host.h"
#include "server/DimensionRestore.h"
#include "server/DimensionWiring.h"
#include "server/WorldSession.h"
#include "util/Log.h"
#include "world/Lighting.h"
#include "world/machines/VoroRadeveve.h"

#include <algorithm>

namespace tevak2 {

namespace {

// A pocket address is searched with a rising counter; bounded so that an address
// source that never answers cannot stall the frame.
constexpr int kPocketAddressTries = 1024;
constexpr int32_t kDungeon = static_cast<int32_t>(DimId::Dungeon);

uint32_t pocketAddress(DimensionTable& t)
{
    return levelPocketAddress(t.level, t.worldSeed);
}

Dimension* currentIn(const std::array<std::unique_ptr<Dimension>, kDimCount>& slots, const DimensionRuns& runs, DimId id)
{
    // The held pocket and the running dungeon stand in for their slots.
    if (id == DimId::JorvPocket && runs.pocket != nullptr)
        return runs.pocket;
    if (id == DimId::Dungeon && runs.dungeonRun)
        return runs.dungeonRun.get();
    // An id past the table reads as the overworld, as get-or-create makes it.
    const int index = static_cast<int>(id);
    Dimension* d = index >= 0 && index < kDimCount ? slots[static_cast<size_t>(index)].get() : nullptr;
    return d != nullptr ? d : slots[0].get();
}

// The fluid records of the dungeon runs name ids of the session that saved
// them: those of run `from` move to `to`, the others go with their runs, so
// that no later run of this session takes them.
template <typename R>
void rekeyRunRecords(std::vector<R>& records, uint32_t from, uint32_t to)
{
    const auto dungeon = static_cast<uint32_t>(kDungeon);
    // Erasing has to come before renaming, or the renamed records would be taken for another
    // run's. With from 3 and to 1, records of run 5 vanish, those of run 3 become 1, and instance
    // 0 is left as it is. With from 0, every record that names a run goes.
    std::erase_if(records, [&](const R& r) { return r.dimension == dungeon && r.instance != 0 && r.instance != from; });
    for (R& r : records)
        if (r.dimension == dungeon && r.instance != 0)
            r.instance = to;
}

void rekeyRunFluids(LevelData& l, uint32_t from, uint32_t to)
{
    rekeyRunRecords(l.flyingFluids, from, to);
    rekeyRunRecords(l.flowingCells, from, to);
}

// The portal openings placed inside the reopened run name it by the same id;
// those in runs that closed with the session that saved them close too.
void rekeyRunOpenings(LevelData& l, uint32_t from, uint32_t to)
{
    // Each opening is looked at once, so one moved to the new id cannot be mistaken for another
    // run's afterwards. Address 0 names no run and is left open.
    for (PortalPair& pair : l.portals.gun)
        for (PortalOpening& o : pair.p) {
            if (o.dim != kDungeon || o.address == 0)
                continue;
            if (o.address == from)
                o.address = to;
            else
                o = PortalOpening{};
        }
}

} // namespace

void moveRunRecords(LevelData& level, uint32_t reopened)
{
    // Files that did not keep the run's id reopened it as run 1 with the records of 1.
    const uint32_t saved = reopened == 0 ? 0 : level.dungeonRunId != 0 ? level.dungeonRunId : 1;
    rekeyRunFluids(level, saved, reopened);
    rekeyRunOpenings(level, saved, reopened);
    // Storing the new id keeps level and records in step, so a second call with the same id
    // changes nothing.
    level.dungeonRunId = reopened;
}

uint32_t levelPocketAddress(LevelData& level, uint32_t worldSeed)
{
    // Serial 0 means the counter was never set; counting starts at 1.
    if (level.jorvPocketSerial == 0)
        level.jorvPocketSerial = 1;
    // Address 0 stands for none, so the serial moves on until the result is nonzero and stays at
    // the one that worked. If serial 1 gives 0 and serial 2 gives 77, the level keeps serial 2 and
    // address 77. After a failure the next call goes on from the advanced serial.
    for (int tries = 0; level.jorvPocketSeed == 0 && tries < kPocketAddressTries; ++tries) {
        level.jorvPocketSeed = jorvPocketAddress(worldSeed, level.jorvPocketSerial);
        if (level.jorvPocketSeed == 0)
            ++level.jorvPocketSerial;
    }
    if (level.jorvPocketSeed == 0)
        logWarn("dimension: no pocket address after %d tries; the pocket uses address 0", kPocketAddressTries);
    return level.jorvPocketSeed;
}

Dimension* getOrCreateDimension(DimensionTable& t, DimId d, bool restore)
{
    if (static_cast<int>(d) >= kDimCount) {
        logWarn("dimension: no slot for id %d; using the overworld", static_cast<int>(d));
        // Changing d itself makes the seed, folder, slot and callbacks below all agree on the
        // overworld.
        d = DimId::Overworld;
    }
    // The run answers only while the table's active id is the dungeon; asked from elsewhere, the
    // dungeon id means slot 10. The held pocket has no such condition.
    if (d == DimId::Dungeon && t.activeDim == DimId::Dungeon && t.runs.dungeonRun)
        return t.runs.dungeonRun.get();
    if (d == DimId::JorvPocket && t.runs.pocket != nullptr)
        return t.runs.pocket;
    std::unique_ptr<Dimension>& slot = t.slots[static_cast<size_t>(d)];
    if (slot)
        return slot.get();

    uint32_t seed = dimSeed(t.worldSeed, d);
    std::string folder = dimDir(t.worldFolder, d);
    // A pocket's seed is its address and its folder is derived from it, so pockets with different
    // addresses do not share a seed.
    if (d == DimId::JorvPocket) {
        seed = pocketAddress(t);
        folder = jorvPocketDirectory(t.worldFolder, seed);
    }
    const bool keepsFiles = d != DimId::Dungeon && t.keepsFiles;
    slot.reset(); // the previous occupant's threads stop before the new one starts
    slot = std::make_unique<Dimension>(d, seed, folder, keepsFiles, t.genMode, t.superflat);
    // Wiring runs before restoring, so the hooks are already installed when saved state goes in.
    if (t.wire)
        t.wire(d);
    if (restore && t.restore)
        t.restore(d);
    return slot.get();
}

DimensionTable dimensionTable(WorldSession& w)
{
    // Slots, runs, level and superflat settings are references into the session, while seed,
    // folder, generator mode and active id are copies. A table is therefore built for the moment
    // and not kept across a change of dimension.
    DimensionTable t{w.dimensions, w.dimensionRuns, w.level,     w.seed, w.worldFolder, w.genMode,
                     w.superflat,  w.activeDim,     w.interactiveRun, {},     {}};
    // The callbacks capture the session's address and not the local table, which is gone once it
    // is returned; the session must outlive them.
    WorldSession* world = &w;
    t.wire = [world](DimId d) {
        Dimension& made = *world->dimensions[static_cast<size_t>(d)];
        if (world->edits.joined())
            made.cm->clientWorld = true;
        wireDimension(*world, d);
    };
    t.restore = [world](DimId d) { restoreDimension(*world, d); };
    return t;
}

Dimension* getOrCreateDimension(WorldSession& w, DimId d, bool restore)
{
    DimensionTable t = dimensionTable(w);
    return getOrCreateDimension(t, d, restore);
}

Dimension* currentDimension(const DimensionTable& t)
{
    return currentIn(t.slots, t.runs, t.activeDim);
}

Dimension* currentDimension(WorldSession& w)
{
    return currentIn(w.dimensions, w.dimensionRuns, w.activeDim);
}

void relightRegion(WorldSession& w, int x, int z)
{
    // The shift rounds down for negative columns too: x 37 lies in chunk 2 and x -5 in chunk -1,
    // where a division by 16 would give 0.
    if (Dimension* d = currentDimension(w))
        Lighting::computeRegion(d->world, ChunkPos{x >> 4, z >> 4}, 1);
}

// Knows just the current dungeon run; any other dungeon dimension gets 0. worldGroup searches all
// open runs instead.
uint32_t dimensionInstanceId(const DimensionRuns& runs, const Dimension& d)
{
    if (d.id == DimId::Dungeon)
        return runs.dungeonRun.get() == &d ? runs.dungeonGroup : 0;
    if (d.id == DimId::JorvPocket)
        return d.seed;
    return 0;
}

bool restoreDungeonRun(DimensionTable& t, VoroRadeveve& runs,
                       const std::function<void(const std::shared_ptr<Dimension>&, uint32_t)>& wireDungeon)
{
    LevelData& level = t.level;
    if (level.activeDim != static_cast<int32_t>(DimId::Dungeon) || !level.dungeonResumeValid)
        return false;
    const glm::ivec3 entrance(level.dungeonSourceX, level.dungeonSourceY, level.dungeonSourceZ);
    const VoroRadeveve::CreateResult run =
        runs.restore(entrance, level.dungeonElement, level.dungeonSeed, level.dungeonInstanceId);
    // All changes to table and level come after this check, which is what leaves them untouched on
    // failure.
    if (!run.ok || !run.dimension)
        return false;
    t.runs.dungeonRun = run.dimension;
    t.runs.dungeonGroup = run.runId;
    // Records are moved before wiring, so whatever wireDungeon installs finds them under the new
    // run id.
    moveRunRecords(level, run.runId);
    if (wireDungeon)
        wireDungeon(run.dimension, run.runId);
    // Sets the table's own copy of the active id; the runs and the level are changed through
    // references.
    t.activeDim = DimId::Dungeon;
    for (const LevelData::Chest& c : level.chests)
        if (c.dim == static_cast<int32_t>(DimId::Dungeon))
            run.dimension->containers.set(glm::ivec3(c.x, c.y, c.z), c.slots);
    return true;
}

uint32_t dungeonRunOf(const WorldSession& w, uint8_t player)
{
    const auto it = w.hostPlayers.dungeonGroupOfPlayer.find(player);
    return it == w.hostPlayers.dungeonGroupOfPlayer.end() ? 0 : it->second;
}

// The pointers are borrowed from the runs' owners and hold only while those runs stay open.
std::vector<std::pair<uint32_t, Dimension*>> dungeonRunDimensions(WorldSession& w)
{
    std::vector<uint32_t> ids = w.dungeons.openRunIds();
    const uint32_t current = w.dimensionRuns.dungeonGroup;
    // The current run is added when the open list lacks it: open runs 2 and 5 with current 7 give
    // 2, 5, 7. Nothing is listed twice.
    if (current != 0 && std::find(ids.begin(), ids.end(), current) == ids.end())
        ids.push_back(current);
    std::vector<std::pair<uint32_t, Dimension*>> out;
    for (const uint32_t id : ids) {
        Dimension* d = id == current && w.dimensionRuns.dungeonRun ? w.dimensionRuns.dungeonRun.get()
                                                                   : w.dungeons.dimensionForRun(id).get();
        if (d != nullptr)
            out.push_back({id, d});
    }
    return out;
}

std::vector<GuestWorld> guestInstanceWorlds(WorldSession& w)
{
    std::vector<GuestWorld> out;
    if (!w.host)
        return out;
    // Finds the entry of a world or adds it, so several guests in one run share a single entry.
    // The reference is good only until the next call, because adding an entry can move the vector.
    const auto at = [&out](Dimension* d, uint32_t group) -> GuestWorld& {
        for (GuestWorld& g : out)
            if (g.world == d)
                return g;
        return out.emplace_back(GuestWorld{d, group, {}});
    };
    const std::vector<net::PlayerState> states = w.host->clientStates();
    for (const auto& [run, d] : dungeonRunDimensions(w))
        for (const net::PlayerState& p : states)
            if (dungeonRunOf(w, p.id) == run)
                at(d, run).guests.push_back(p.pos);
    // Where the host has put the owner; its own state may still name the world
    // it came from, and its place there is none of the pocket's.
    for (const auto& [owner, pocket] : w.hostPlayers.pockets) {
        if (!pocket || w.host->clientDimension(owner) != static_cast<uint8_t>(DimId::JorvPocket))
            continue;
        // The entry is made before the owner's position is known. While the owner's state still
        // names another dimension, the pocket is listed with an empty guest list.
        GuestWorld& g = at(pocket.get(), pocket->seed);
        for (const net::PlayerState& p : states)
            if (p.id == owner && p.dimension == static_cast<uint8_t>(DimId::JorvPocket))
                g.guests.push_back(p.pos);
    }
    return out;
}

// The inverse of worldOfGroup. Dungeon worlds are matched by pointer, so a dungeon dimension that
// belongs to no listed run gives 0.
uint32_t worldGroup(WorldSession& w, const Dimension& d)
{
    if (d.id == DimId::JorvPocket)
        return d.seed;
    if (d.id != DimId::Dungeon)
        return 0;
    for (const auto& [run, world] : dungeonRunDimensions(w))
        if (world == &d)
            return run;
    return 0;
}

Dimension* worldOfGroup(WorldSession& w, DimId dim, uint32_t group)
{
    const auto index = static_cast<size_t>(dim);
    Dimension* slot = index < static_cast<size_t>(kDimCount) ? w.dimensions[index].get() : nullptr;
    // Group 0 means the shared dimension, so it returns before any run or pocket is searched; the
    // slot may be empty, giving null.
    if (group == 0)
        return slot;
    if (dim == DimId::Dungeon) {
        for (const auto& [run, world] : dungeonRunDimensions(w))
            if (run == group)
                return world;
        return nullptr;
    }
    // Other dimensions exist once, so a nonzero group is ignored for them.
    if (dim != DimId::JorvPocket)
        return slot;
    // Pockets are matched by seed because the host's map is keyed by player, not by address. The
    // held pocket is tried first, then the players' pockets, then the ones kept loaded for
    // openings.
    const auto named = [group](const Dimension* d) { return d != nullptr && d->seed == group; };
    if (named(w.dimensionRuns.pocket))
        return w.dimensionRuns.pocket;
    for (const auto& [owner, pocket] : w.hostPlayers.pockets)
        if (named(pocket.get()))
            return pocket.get();
    if (const auto it = w.dimensionRuns.pockets.find(group); it != w.dimensionRuns.pockets.end() && named(it->second.get()))
        return it->second.get();
    // Slot 13 counts only if it holds the pocket asked for; returning it regardless would send
    // edits into a different pocket.
    return named(slot) ? slot : nullptr;
}

} // namespace tevak2
