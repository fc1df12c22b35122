// What each dimension keeps besides its chunks (containers, graves, pollution,
// vaults, machine orders, mobs and airborne fluids), between the live stores and
// the level record.

#include "server/WorldFiles.h"
#include "level/SavedMachineControl.h"

#include "entity/EntityManager.h"
#include "server/DimensionRestore.h"
#include "server/DimensionTable.h"
#include "util/Log.h"
#include "world/ChunkManager.h"
#include "world/dynamics/Fluid.h"
#include "level/LevelData.h"
#include "level/SavedMobRecord.h"
#include "world/RegionManager.h"
#include "world/machines/VoroRadeveve.h"

#include <algorithm>
#include <tuple>

namespace tevak2 {

namespace {

constexpr int kDungeon = static_cast<int>(DimId::Dungeon);
constexpr int kJorv = static_cast<int>(DimId::JorvPocket);
// Highest mob type kept when the records of a dimension without live entities are carried over:
// 156 stays, 157 is dropped.
constexpr uint8_t kLastStoredKind = 156;

bool holdsStack(const ItemStack& s)
{
    return s.count > 0 && s.id != ITEM_NONE;
}

// Null for an id outside the table as well as for a dimension that is not loaded, so callers need
// one test.
Dimension* loadedDim(WorldRefs& w, int id)
{
    return id >= 0 && id < kDimCount ? w.dimensions[static_cast<size_t>(id)].get() : nullptr;
}

// Orders by height, then z, then x: (5, 64, 1) comes before (0, 64, 2), and both before (0, 65,
// 0).
template <typename R>
bool byBlock(const R& a, const R& b)
{
    return std::tie(a.y, a.z, a.x) < std::tie(b.y, b.z, b.x);
}

// Walks a store into records of one dimension, sorted by position so that saves
// of an unchanged world are the same file.
template <typename R, typename Walk>
void appendSorted(std::vector<R>& out, Walk&& walk)
{
    // Only the records added by this walk are sorted, which leaves those of earlier dimensions in
    // place ahead of them.
    const size_t first = out.size();
    walk(out);
    std::sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(),
              [](const R& a, const R& b) { return byBlock(a, b); });
}

// The airborne parcels of one dimension replace its earlier records; a Jorv
// pocket keeps its own in its state file.
void collectFlyingFluids(WorldRefs& w, const Dimension& d, uint32_t instance)
{
    // Returning before the erase matters for a dimension without fluid: its earlier records stay
    // as they are.
    if (d.id == DimId::JorvPocket || !d.fluid)
        return;
    auto& list = w.level.flyingFluids;
    const auto dim = static_cast<uint32_t>(d.id);
    // Dimension and instance must both match, so that storing one dungeon run leaves the parcels
    // of the others alone.
    std::erase_if(list, [&](const LevelData::FlyingFluid& f) { return f.dimension == dim && f.instance == instance; });
    for (const FluidParcel& p : d.fluid->parcels())
        list.push_back({dim, instance, p});
    auto& flowing = w.level.flowingCells;
    std::erase_if(flowing, [&](const LevelData::FlowingCell& f) { return f.dimension == dim && f.instance == instance; });
    for (const glm::ivec3& c : d.fluid->scheduledCells())
        flowing.push_back({dim, instance, c});
    // Cells still waiting for their chunks are not scheduled yet, so they are written from here; a
    // save before those chunks load would otherwise lose them.
    for (const glm::ivec3& c : d.resumeFlow)
        flowing.push_back({dim, instance, c});
}

// The saved cells whose chunks are already here wait no longer.
void resumeLoadedFlow(Dimension& d)
{
    std::erase_if(d.resumeFlow, [&](const glm::ivec3& c) {
        // The shift rounds down, giving the right chunk for negative cells: x = -1 is in chunk -1,
        // where division by 16 would give 0.
        if (!d.world.getChunk(ChunkPos{c.x >> 4, c.z >> 4}))
            return false;
        d.fluid->scheduleAroundAt(c, d.fluid->lastTickTime());
        return true;
    });
}

// Every open run with a dimension, by run id, the running one among them even
// once the dungeons closed it; a dimension shared by runs counts for its first.
std::vector<std::pair<uint32_t, const Dimension*>> runDimensions(WorldRefs& w)
{
    std::vector<std::pair<uint32_t, const Dimension*>> out;
    auto add = [&](uint32_t id, const Dimension* d) {
        // Compares dimensions, not run ids, so no dimension is collected twice under different
        // ids. The table's own dungeon is left out too, since storeFlyingFluids handles it in its
        // loop over the table.
        const bool seen = std::any_of(out.begin(), out.end(), [&](const auto& r) { return r.second == d; });
        if (d != nullptr && d != loadedDim(w, kDungeon) && !seen)
            out.emplace_back(id, d);
    };
    for (const VoroRadeveve::Run& r : w.dungeons.runs())
        add(r.id, r.dimension.get());
    // Added last, so a current run already found in the list above keeps the id it got there.
    if (w.runs)
        add(w.runs->dungeonGroup, w.runs->dungeonRun.get());
    return out;
}

void storeFlyingFluids(WorldRefs& w)
{
    // Records of the table's dimensions use instance 0, except a dungeon with runs present, which
    // gets the id of its run. Dimensions that are not loaded are passed over and keep their
    // records.
    for (int id = 0; id < kDimCount; ++id)
        if (const Dimension* d = loadedDim(w, id))
            collectFlyingFluids(w, *d, id == kDungeon && w.runs ? dimensionInstanceId(*w.runs, *d) : 0);
    if (w.runs) {
        // Pocket worlds save their own state; a failure shows at the next visit.
        const Dimension* slotPocket = loadedDim(w, kJorv);
        for (auto& [address, pocket] : w.runs->pockets)
            if (pocket && pocket.get() != slotPocket)
                (void)pocket->saveJorvState();
    }
    for (const auto& [run, d] : runDimensions(w))
        collectFlyingFluids(w, *d, run);
}

// Empty containers are recorded as well, unlike empty graves and vaults, which the collectors
// below leave out.
void collectChests(const Dimension& d, int dim, std::vector<LevelData::Chest>& out)
{
    appendSorted(out, [&](std::vector<LevelData::Chest>& o) {
        d.containers.forEach([&](const glm::ivec3& p, const ContainerStore::Slots& slots) {
            o.push_back({dim, p.x, p.y, p.z, slots});
        });
    });
}

// Stores only real stacks, so gaps close up: a stack, an empty slot and a stack become two slots.
// A grave with nothing left in it gets no record.
void collectGraves(const Dimension& d, int dim, std::vector<LevelData::Grave>& out)
{
    appendSorted(out, [&](std::vector<LevelData::Grave>& o) {
        d.graves.forEach([&](const glm::ivec3& p, const std::vector<ItemStack>& items) {
            LevelData::Grave g{dim, p.x, p.y, p.z, {}};
            for (const ItemStack& s : items)
                if (holdsStack(s))
                    g.slots.push_back(s);
            if (!g.slots.empty())
                o.push_back(std::move(g));
        });
    });
}

// Sorted by chunk z and then x, since pollution is kept per chunk and has no height.
void collectPollution(const Dimension& d, int dim, std::vector<LevelData::SavedPollution>& out)
{
    const size_t first = out.size();
    d.pollution.forEach([&](const ChunkPos& c, int32_t points) { out.push_back({dim, c.x, c.z, points}); });
    std::sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(),
              [](const auto& a, const auto& b) { return std::tie(a.z, a.x) < std::tie(b.z, b.x); });
}

void collectVaults(const Dimension& d, int dim, std::vector<LevelData::SavedAutomationVault>& out)
{
    appendSorted(out, [&](std::vector<LevelData::SavedAutomationVault>& o) {
        d.automationVaults.forEach([&](const glm::ivec3& p, const std::vector<AutomationVaultStore::Entry>& entries) {
            if (entries.empty())
                return;
            LevelData::SavedAutomationVault v{dim, p.x, p.y, p.z, {}};
            for (const auto& e : entries)
                v.items.push_back({e.item, static_cast<uint64_t>(e.count)});
            o.push_back(std::move(v));
        });
    });
}

// Flattens each hub's list into one record per order, with the hub's position repeated in each.
// Orders of one hub therefore compare equal, and only a stable sort keeps them in sequence.
void collectControls(const Dimension& d, int dim, std::vector<LevelData::SavedMachineControl>& out)
{
    const size_t first = out.size();
    d.automationVaults.forEachControls(
        [&](const glm::ivec3& hub, const std::vector<AutomationVaultStore::MachineControl>& controls) {
            for (const auto& c : controls) {
                out.push_back(savedMachineControl(dim, hub, c));
            }
        });
    // Hubs in position order; a hub's orders keep their own order.
    std::stable_sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(), [](const auto& a, const auto& b) {
        return std::tie(a.hubY, a.hubZ, a.hubX) < std::tie(b.hubY, b.hubZ, b.hubX);
    });
}

// The caller must check that the dimension has an entity store. Dead mobs, kinds that are not
// persistable and kinds that cannot exist in this dimension are left out; the rest keep the order
// of the live list.
void collectMobs(const Dimension& d, int dim, std::vector<LevelData::SavedMob>& out)
{
    for (const Entity& e : d.entities->entities()) {
        const auto type = static_cast<uint8_t>(e.type);
        if (!e.alive || !persistableMobKind(type) || !EntityManager::canExistInDimension(e.type, static_cast<DimId>(dim)))
            continue;
        if (e.type == EntityType::Wolfinia && e.variant == 255)
            continue;
        out.push_back(savedMobRecord(e, dim));
    }
}

// Each list is rebuilt dimension by dimension: a loaded dimension from its live
// store, any other from what the record held.
void storeStores(WorldRefs& w)
{
    LevelData& l = w.level;
    std::vector<LevelData::Chest> chests;
    std::vector<LevelData::Grave> graves;
    std::vector<LevelData::SavedPollution> pollution;
    std::vector<LevelData::SavedAutomationVault> vaults;
    std::vector<LevelData::SavedMachineControl> controls;
    std::vector<LevelData::SavedMob> mobs;
    // Copies the old records of one dimension that pass the keep test. It reads the level's lists,
    // so these must stay untouched until the loop is done.
    const auto carry = [](const auto& from, auto& to, int dim, auto&& keep) {
        for (const auto& r : from)
            if (r.dim == dim && keep(r))
                to.push_back(r);
    };
    const auto all = [](const auto&) { return true; };
    for (int dim = 0; dim < kDimCount; ++dim) {
        // Dungeon records are never carried over. Its chests are collected anew after the loop,
        // and the other lists get nothing for it.
        if (dim == kDungeon)
            continue;
        if (const Dimension* d = loadedDim(w, dim)) {
            collectChests(*d, dim, chests);
            collectGraves(*d, dim, graves);
            collectPollution(*d, dim, pollution);
            collectVaults(*d, dim, vaults);
            collectControls(*d, dim, controls);
        } else {
            carry(l.chests, chests, dim, all);
            carry(l.graves, graves, dim, all);
            // Carried pollution without points is dropped here, so spent chunks do not stay in the
            // record.
            carry(l.pollution, pollution, dim, [](const LevelData::SavedPollution& p) { return p.points > 0; });
            carry(l.automationVaults, vaults, dim, all);
            carry(l.machineControls, controls, dim, all);
        }
        // Mobs are decided apart from the other stores: a dimension can be loaded without an
        // entity store, and its saved mobs must then be carried over instead of vanishing.
        const Dimension* d = loadedDim(w, dim);
        if (d && d->entities) {
            collectMobs(*d, dim, mobs);
        } else {
            carry(l.mobs, mobs, dim, [dim](const LevelData::SavedMob& m) {
                return m.type <= kLastStoredKind &&
                       EntityManager::canExistInDimension(static_cast<EntityType>(m.type), static_cast<DimId>(dim));
            });
        }
    }
    // A dungeon run's chests last only as long as its dimension, which lives
    // beside the table while the run is current.
    const Dimension* dungeon = w.runs && w.runs->dungeonRun ? w.runs->dungeonRun.get() : loadedDim(w, kDungeon);
    // With no dungeon loaded, the chests of an earlier run drop out of the record at this save.
    if (dungeon)
        collectChests(*dungeon, kDungeon, chests);
    // The new lists replace the old ones together, after the last carry has read from them.
    l.chests = std::move(chests);
    l.graves = std::move(graves);
    l.pollution = std::move(pollution);
    l.automationVaults = std::move(vaults);
    l.machineControls = std::move(controls);
    l.mobs = std::move(mobs);
}

} // namespace

// Brings the level record up to date with the live dimensions. Fluid records are replaced in place
// per dimension and instance, while the other lists are rebuilt whole.
void storeDimensionContents(WorldRefs& w)
{
    storeFlyingFluids(w);
    storeStores(w);
}

// The counterpart of storeDimensionContents for one loaded dimension; it does nothing when the
// dimension is not loaded.
void restoreDimensionContents(WorldRefs& w, DimId id)
{
    const int dim = static_cast<int>(id);
    Dimension* d = loadedDim(w, dim);
    if (!d)
        return;
    const LevelData& l = w.level;
    restoreDimensionState(l, *d);
    // The flag lets the fluids through once per live dimension; a second call would launch the
    // same parcels again on top of those in flight.
    if (d->fluid && !d->flyingFluidRestored && dim != kJorv) {
        // Only instance 0 is read back, so parcels stored under a dungeon run's id are not
        // launched here, and parcels that fail validParcel are skipped.
        for (const LevelData::FlyingFluid& f : l.flyingFluids)
            if (f.dimension == static_cast<uint32_t>(dim) && f.instance == 0 && Fluid::validParcel(f.parcel))
                d->fluid->launchAt(f.parcel, d->fluid->lastTickTime());
        for (const LevelData::FlowingCell& f : l.flowingCells)
            if (f.dimension == static_cast<uint32_t>(dim) && f.instance == 0)
                d->resumeFlow.push_back(f.cell);
        // Cells whose chunks are present are scheduled at once; the others stay in resumeFlow.
        resumeLoadedFlow(*d);
        d->flyingFluidRestored = true;
    }
}

// Works in two passes, dirty chunks first and then the region files, which it waits for. A failure
// in one dimension does not stop the rest, so as much as possible is stored, and the result is
// false if anything failed.
bool saveDimensionChunks(WorldRefs& w, std::string* why)
{
    // A dungeon run's chunks are saved only while the player is inside it.
    bool ok = true;
    for (int id = 0; id < kDimCount; ++id) {
        Dimension* d = loadedDim(w, id);
        // saveDirty does its work inside this condition, and a true result means there is nothing
        // to report for the dimension.
        if (!d || id == kDungeon || !d->cm || d->cm->saveDirty())
            continue;
        logWarn("save: edits ahead of the terrain in dimension %d could not be stored", id);
        // Written only while ok still holds, so why keeps the first failure; later ones appear in
        // the log alone.
        if (why && ok)
            *why = "region files: the land under edits made ahead of it could not be made";
        ok = false;
    }
    for (int id = 0; id < kDimCount; ++id) {
        Dimension* d = loadedDim(w, id);
        if (!d || id == kDungeon || !d->regions)
            continue;
        if (!d->regions->flushAndWait()) {
            // Fetched right after the failed flush and used for both the log line and the caller's
            // message.
            const std::string reason = d->regions->lastWriteFailure();
            logWarn("save: the region files of dimension %d could not all be written: %s", id, reason.c_str());
            if (why && ok)
                *why = "region files: " + reason;
            ok = false;
        }
    }
    return ok;
}

} // namespace tevak2
