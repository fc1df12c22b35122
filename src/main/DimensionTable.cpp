/*
 * Finds or builds the Dimension behind an id, and keeps at most one per slot. A running dungeon or
 * an entered pocket takes precedence over the slot of the same id. A new dimension is stored
 * first, then wired, then optionally restored from saved data. The session overloads at the end
 * build a table on each call and supply the wiring and restoring steps.
 */
#include "main/DimensionTable.h"

#include "game/JorvPocket.h"
#include "main/DimensionRenders.h"
#include "main/SessionGlue.h"
#include "main/SessionHooks.h"
#include "main/Startup.h"
#include "util/Log.h"
#include "world/Lighting.h"
#include "world/LevelData.h"

namespace tevak2 {

namespace {

// A pocket address is searched with a rising counter; bounded so that an address
// source that never answers cannot stall the frame.
constexpr int kPocketAddressTries = 1024;

uint32_t pocketAddress(DimensionTable& t)
{
    return levelPocketAddress(t.level, t.worldSeed);
}

} // namespace

// Address 0 means "not chosen yet", so a found address is kept in the level and later calls skip
// the search. If serial 1 yields 0 and serial 2 yields 77, the level keeps serial 2 and address
// 77. After 1024 failures the serial has advanced too, so the next call goes on from there.
uint32_t levelPocketAddress(LevelData& level, uint32_t worldSeed)
{
    if (level.jorvPocketSerial == 0)
        level.jorvPocketSerial = 1;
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
        d = DimId::Overworld;
    }
    // The run replaces the slot only while the player is in the Dungeon, whereas a set pocket
    // below does so from any active dimension.
    if (d == DimId::Dungeon && t.activeDim == DimId::Dungeon && t.runs.dungeonRun)
        return t.runs.dungeonRun.get();
    if (d == DimId::JorvPocket && t.runs.pocket != nullptr)
        return t.runs.pocket;
    std::unique_ptr<Dimension>& slot = t.slots[static_cast<size_t>(d)];
    if (slot)
        return slot.get();

    uint32_t seed = dimSeed(t.worldSeed, d);
    std::string folder = dimDir(t.worldFolder, d);
    if (d == DimId::JorvPocket) {
        seed = pocketAddress(t);
        folder = jorvPocketDirectory(t.worldFolder, seed);
    }
    // A dungeon never keeps files, whatever the table says.
    const bool keepsFiles = d != DimId::Dungeon && t.keepsFiles;
    slot.reset(); // the previous occupant's threads stop before the new one starts
    slot = std::make_unique<Dimension>(d, seed, folder, keepsFiles, t.genMode, t.superflat);
    // The session's wiring looks the dimension up in its slot by id, so the slot must be filled
    // before this call.
    if (t.wire)
        t.wire(d);
    // Reached only on creation: a dimension first made with restore false is returned early by
    // later calls and is not restored by them.
    if (restore && t.restore)
        t.restore(d);
    return slot.get();
}

// Never creates anything, so the result is null while the active dimension's slot is empty or its
// id is out of range.
Dimension* currentDimension(const DimensionTable& t)
{
    if (t.activeDim == DimId::JorvPocket && t.runs.pocket != nullptr)
        return t.runs.pocket;
    if (t.activeDim == DimId::Dungeon && t.runs.dungeonRun)
        return t.runs.dungeonRun.get();
    const auto i = static_cast<size_t>(t.activeDim);
    return i < t.slots.size() ? t.slots[i].get() : nullptr;
}

uint32_t dimensionInstanceId(const DimensionRuns& runs, const Dimension& d)
{
    // Matching by address gives the group number only to the run in progress; another Dungeon
    // dimension gets 0, like the shared worlds.
    if (d.id == DimId::Dungeon)
        return runs.dungeonRun.get() == &d ? runs.dungeonGroup : 0;
    if (d.id == DimId::JorvPocket)
        return d.seed;
    return 0;
}

} // namespace tevak2

// ---- The session's table ----

namespace tevak2 {

DimensionTable dimensionTable(Session& s)
{
    // Positional initialisation: the order must follow the fields of DimensionTable, with the two
    // empty callbacks last.
    DimensionTable t{s.dimensions, s.dimensionRuns, s.level,         s.seed, s.worldFolder, s.genMode,
                     s.superflat,  s.frame.activeDim, s.interactiveRun, {},     {}};
    Session* session = &s;
    t.wire = [session](DimId d) {
        ensureChunkRenders(*session->dimensions[static_cast<size_t>(d)]);
        installDimensionHooks(*session, d);
        wireDimension(*session, d);
    };
    t.restore = [session](DimId d) {
        restoreChests(*session, d);
        restoreItemLists(*session, d);
        restorePollution(*session, d);
        restoreVaults(*session, d);
        restoreMobs(*session, d);
    };
    return t;
}

Dimension* getOrCreateDimension(Session& s, DimId d, bool restore)
{
    DimensionTable t = dimensionTable(s);
    return getOrCreateDimension(t, d, restore);
}

Dimension* currentDimension(Session& s)
{
    return currentDimension(dimensionTable(s));
}

// Takes block coordinates: x 35 lies in chunk 2. Without a current dimension nothing happens.
void relightRegion(Session& s, int x, int z)
{
    if (Dimension* d = currentDimension(s))
        Lighting::computeRegion(d->world, ChunkPos{x >> 4, z >> 4}, 1);
}

} // namespace tevak2
