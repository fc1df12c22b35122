#include "server/WorldFiles.h"

#include "entity/EntityManager.h"
#include "entity/UpdateContext.h"
#include "world/gen/Dodivuv.h"
#include "game/sidemodes/Cars.h"
#include "game/portalguns/PortalGun.h"
#include "game/sidemodes/FractalJourney.h"
#include "game/portalguns/JorvPocket.h"
#include "server/Args.h"
#include "server/DimensionTable.h"
#include "server/HeistWorld.h"
#include "server/HostState.h"
#include "server/HostWorld.h"
#include "server/WorldEvents.h"
#include "server/Superflat.h"
#include "server/TravelStatus.h"
#include "net/Client.h"
#include "entity/Player.h"
#include "player/PlayerController.h"
#include "inventory/Inventory.h"
#include "util/Log.h"
#include "world/ByteIO.h"
#include "world/ChunkManager.h"
#include "world/crucible/CrucibleChambers.h"
#include "level/LevelData.h"
#include "world/themed/TutorialWorld.h"
#include "world/dynamics/Weather.h"
#include "world/machines/VoroRadeveve.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace tevak2 {

namespace {

constexpr int32_t kDungeonDim = 10;

int floorInt(double v)
{
    return static_cast<int>(std::floor(v));
}

bool holdsItems(const ItemStack& s)
{
    return s.count > 0 && s.id != ITEM_NONE;
}

// The dimension the player is in: a running dungeon lives beside its slot.
Dimension* currentDimensionOf(WorldRefs& w)
{
    if (w.currentDim == DimId::Dungeon && w.runs && w.runs->dungeonRun)
        return w.runs->dungeonRun.get();
    return w.dimensions[static_cast<size_t>(w.currentDim)].get();
}

// Save

void storeIdentity(WorldRefs& w)
{
    LevelData& l = w.level;
    l.seed = w.seed;
    l.crucibleLayoutRevision = kLayoutRevision;
    l.worldGenMode = static_cast<uint32_t>(w.genMode);
    l.superflatLayers = serializeSuperflatLayers(w.superflat.layers);
    l.superflatBiome = static_cast<uint32_t>(w.superflat.biome);
}

// The test chambers keep their chamber's start and the fractal dimension its
// way back, since neither is a place to wake up in.
void storePlace(WorldRefs& w)
{
    LevelData& l = w.level;
    const Camera& cam = w.player.camera;
    glm::vec3 pos = w.player.pos;
    float yaw = cam.yaw, pitch = cam.pitch;
    int32_t dim = static_cast<int32_t>(w.currentDim);
    if (w.currentDim == DimId::Crucible) {
        int index = crucible::chamberAtX(pos.x);
        if (index < 0)
            index = l.crucibleChamberReached;
        const crucible::Chamber& c = crucible::chamber(index);
        pos = c.start;
        yaw = c.startYaw;
        pitch = 0.0f;
    } else if (w.currentDim == DimId::Fractal) {
        if (w.travel && w.travel->fractalReturn.valid) {
            const FractalReturn& back = w.travel->fractalReturn;
            dim = back.dim;
            pos = back.pos;
            yaw = back.yaw;
            pitch = back.pitch;
        } else {
            dim = 0;
            pos = {0.5f, 92.0f, 0.5f};
        }
    }
    l.activeDim = dim;
    l.px = pos.x;
    l.py = pos.y;
    l.pz = pos.z;
    l.yaw = yaw;
    l.pitch = pitch;
}

void storePlayer(WorldRefs& w)
{
    LevelData& l = w.level;
    const Player& p = w.player;
    const bool alive = p.health > 0.0f;
    l.health = alive ? p.health : p.maxHealth;
    l.hunger = alive ? p.hunger : p.maxHunger;
    l.gamemode = static_cast<int32_t>(p.mode);
    l.difficulty = static_cast<int32_t>(p.difficulty);
    l.xp = p.xp;
    l.saturation = p.saturation;
    l.air = p.air;
    l.armorLube = p.lubricantCoat;
    l.attributes = p.attributes;
    l.solLives = static_cast<uint32_t>(std::max(p.solLives, 0));
    l.solKills = static_cast<uint32_t>(std::max(p.solKills, 0));
    l.attackStat = p.attackStat;
    l.defenseStat = p.defenseStat;
    l.speedStat = p.speedStat;
    l.healthStat = p.healthStat;
    l.miningStat = p.miningStat;
}

// The biome the world list shows; themed dimensions have fixed ones.
void storeLastBiome(WorldRefs& w)
{
    const int dim = static_cast<int>(w.currentDim);
    static constexpr struct {
        int dim;
        int32_t biome;
    } kFixed[] = {{1, 100}, {2, 101}, {7, 26}, {8, 106}, {9, 107}};
    for (const auto& f : kFixed) {
        if (f.dim == dim) {
            w.level.lastBiome = f.biome;
            return;
        }
    }
    if (const Dimension* d = currentDimensionOf(w))
        w.level.lastBiome = static_cast<int32_t>(
            d->generator().biomeAt(floorInt(w.player.pos.x), floorInt(w.player.pos.z)));
}

void storeInventory(WorldRefs& w)
{
    storeCarriedStacks(w.inventory, w.level);
}

} // namespace

void storeCarriedStacks(const Inventory& inv, LevelData& l)
{
    for (int i = 0; i < Inventory::kSlotCount; ++i)
        l.inv[static_cast<size_t>(i)] = inv.slot(i);
    l.booty = inv.booty();
    l.compass = inv.compass();
    l.selectedHotbar = static_cast<uint8_t>(std::clamp(inv.selectedHotbar(), 0, Inventory::kHotbarSize - 1));
    l.backpack.clear();
    for (const ItemStack& s : inv.storage())
        if (holdsItems(s))
            l.backpack.push_back(s);
    l.favorites.clear();
    for (const auto& [id, tier] : inv.favorites()) {
        ItemStack s;
        s.id = id;
        s.count = static_cast<int32_t>(tier);
        l.favorites.push_back(s);
    }
}

namespace {

// Bus, cars, and the time and rain of the weather.
void storeVehiclesAndWeather(WorldRefs& w)
{
    LevelData& l = w.level;
    if (w.bus) {
        l.busActive = w.bus->active;
        l.busX = w.bus->pos.x;
        l.busY = w.bus->pos.y;
        l.busZ = w.bus->pos.z;
        l.busYaw = w.bus->yaw;
    }
    if (w.cars) {
        l.cars.clear();
        for (const Car& c : *w.cars)
            l.cars.push_back({static_cast<uint8_t>(c.model), c.slot, c.pos.x, c.pos.y, c.pos.z, c.yaw});
    }
    if (w.weather) {
        l.timeOfDay = w.weather->timeOfDay;
        l.rainLevel = w.weather->rainIntensity;
    }
}

// A pocket that cannot keep its contents says so in the chat; the save goes on.
// Kill counts, and the run to resume when the player is inside a dungeon; its
// chunks are saved only then.
void storeDungeons(WorldRefs& w)
{
    LevelData& l = w.level;
    for (int slot = 0; slot < 32; ++slot)
        l.dungeonKills[static_cast<size_t>(slot)] = w.dungeons.playerKills(slot);
    l.dungeonResumeValid = false;
    l.dungeonRunId = 0;
    if (w.currentDim != DimId::Dungeon || !w.runs || !w.runs->dungeonRun)
        return;
    const VoroRadeveve::Run* run = w.dungeons.runById(w.runs->dungeonGroup);
    if (!run)
        return;
    Dimension& d = *w.runs->dungeonRun;
    l.dungeonResumeValid = true;
    l.dungeonElement = run->element;
    l.dungeonSeed = d.seed;
    l.dungeonInstanceId = run->instanceId;
    l.dungeonRunId = run->id;
    l.dungeonSourceX = run->sourceGate.x;
    l.dungeonSourceY = run->sourceGate.y;
    l.dungeonSourceZ = run->sourceGate.z;
    if (d.cm)
        d.cm->saveDirty();
}

void saveJorvPocket(WorldRefs& w)
{
    Dimension* jorv = w.dimensions[static_cast<size_t>(DimId::JorvPocket)].get();
    if (!jorv || jorv->saveJorvState())
        return;
    logWarn("save: Jorv dimension %08X could not be saved", jorv->seed);
    if (w.events)
        w.events->say("[SAVE] Jorv dimension contents could not be saved. Check free disk space.");
}

// The Jorv dimensions of a hosted game's players; each failure is told in the chat.
void savePlayerJorv(WorldRefs& w)
{
    if (!w.runs)
        return;
    for (auto& [player, dim] : w.runs->playerJorv) {
        if (!dim || dim->saveJorvState())
            continue;
        logWarn("save: Jorv dimension of player %u could not be saved", static_cast<unsigned>(player));
        if (w.events)
            w.events->say("[SAVE] A multiplayer Jorv dimension could not be saved. Check free disk space.");
    }
}

void storeJournal(WorldRefs& w)
{
    LevelData& l = w.level;
    const AdventureJournalState& j = w.state.journal;
    l.journalCompleted = j.completed;
    // Witnessing systems write their signals straight into the level record.
    l.journalSignals |= j.signals;
    l.journalObserved = j.observed;
    l.journalCompletedHi = j.completedHi;
    l.journalObservedHi = j.observedHi;
}

void applyJournal(WorldRefs& w)
{
    const LevelData& l = w.level;
    AdventureJournalState& j = w.state.journal;
    j.completed = l.journalCompleted;
    j.signals = l.journalSignals;
    j.observed = l.journalObserved;
    j.completedHi = l.journalCompletedHi;
    j.observedHi = l.journalObservedHi;
    w.state.noQuestCompletedYet = adventureQuestsCompleted(j) == 0;
    w.state.journalPendingTimer = -1.0f;
}

// The shotgun, the bullet holes, the robbery and the radio start afresh with a world.
void resetSideModes(WorldRefs& w)
{
    w.state.shotgun = ShotgunState{};
    w.state.radioStation = 0;
    if (w.bulletHoles)
        w.bulletHoles->clear();
}

// The radio's stations from the music library, the dealership of the new
// overworld, the boss announcements and the music choice.
void rebuildWorldServices(WorldRefs& w)
{
    static const std::vector<std::string> kNoMusic;
    w.state.radio = buildRadioBank(w.musicFiles ? *w.musicFiles : kNoMusic);
    w.state.radioStation = 0;
    w.state.dealershipFound = false;
    w.state.dealershipSite = glm::ivec3(0);
    w.state.dealershipGenerator = nullptr;
    if (const Dimension* overworld = w.dimensions[0].get())
        heistDealershipSite(w.state, *overworld);
    w.state.bossAnnounced = false;
    w.state.bossAnnouncementShown = false;
    if (w.state.restartMusicSelection)
        w.state.restartMusicSelection();
}

// Pocket worlds kept loaded for openings and the held pocket belong to one world.
void dropPocketWorlds(WorldRefs& w)
{
    if (!w.runs)
        return;
    w.runs->pocket = nullptr;
    w.runs->pockets.clear();
}

// The host's tables of the old world: remote players' pockets and Jorv
// returns, waiting trips and served chunks. Each names dimensions or chunks of
// the world being left.
void dropNetworkTables(WorldRefs& w)
{
    if (w.hostWorld) {
        w.hostWorld->travel = HostTravelState{};
        w.hostWorld->chunks.clear();
    }
    if (w.hostPlayers) {
        w.hostPlayers->pockets.clear();
        w.hostPlayers->guests = GuestRecords{};
        w.hostPlayers->returning.clear();
    }
}

// The way back out of the fractal dimension, the first Inferno arrival and the
// Scatling banner belong to the world they were made in.
void resetTravelMemory(WorldRefs& w)
{
    if (!w.travel)
        return;
    TravelState& t = *w.travel;
    t.fractalReturn = FractalReturn{};
    t.firstInfernoArrivalSet = false;
    t.firstInfernoArrival = glm::ivec3(0);
    t.scatlingBannerUntil = 0.0;
    // A fresh world has no saved offerings to wait for; a load that cannot read
    // them pauses the gate again.
    t.arkOfferingsReady = true;
}

// Chunks a joined game asked for, or that previews brought, name the world
// being replaced.
void dropChunkRequests(WorldRefs& w)
{
    if (w.hostWorld)
        w.hostWorld->travel.pocketStash.clear();
    if (w.dropRequestedChunks)
        w.dropRequestedChunks();
}

// The mushroom trip ends with the world; a trip the command line asked for starts again.
void resetTrip(WorldRefs& w)
{
    if (w.resetTripState)
        w.resetTripState();
    if (!w.trip || !w.args || w.args->mushroom < 0.0f)
        return;
    w.trip->debugSimulate(w.args->mushroom, w.args->mushroomDown, w.args->mushroomSeed);
    if (w.tripVisuals)
        *w.tripVisuals = w.trip->visuals();
}

// No run, no kills, runs kept under the new folder; the running dungeon is forgotten.
void resetDungeons(WorldRefs& w, const std::string& folder)
{
    w.dungeons.reset();
    w.dungeons.setFolder(folder + "/fluid-dungeons");
    if (w.runs) {
        w.runs->dungeonRun.reset();
        w.runs->dungeonGroup = 0;
    }
}

// The saved run reopens from its source when the dungeons can resume it; its
// chests and fluids come back with it.
bool resumeDungeon(WorldRefs& w)
{
    LevelData& l = w.level;
    if (l.activeDim != kDungeonDim || !l.dungeonResumeValid || !w.runs)
        return false;
    const VoroRadeveve::CreateResult run =
        w.dungeons.restore({l.dungeonSourceX, l.dungeonSourceY, l.dungeonSourceZ}, l.dungeonElement, l.dungeonSeed,
                           l.dungeonInstanceId);
    if (!run.ok || !run.dimension)
        return false;
    for (const LevelData::Chest& c : l.chests)
        if (c.dim == kDungeonDim)
            run.dimension->containers.set({c.x, c.y, c.z}, c.slots);
    moveRunRecords(l, run.runId);
    w.runs->dungeonRun = run.dimension;
    w.runs->dungeonGroup = run.runId;
    w.currentDim = DimId::Dungeon;
    if (w.state.dungeonRunBuilt)
        w.state.dungeonRunBuilt(run.dimension, run.runId);
    return true;
}

// Apply

void applyPlayer(WorldRefs& w)
{
    const LevelData& l = w.level;
    Player& p = w.player;
    // A ride or a boss's grip does not carry into the opened world.
    clearRidingState(p);
    p.zorvekGrabTime = 0.0f;
    p.pos = {static_cast<float>(l.px), static_cast<float>(l.py), static_cast<float>(l.pz)};
    p.camera.yaw = l.yaw;
    p.camera.pitch = l.pitch;
    p.attackStat = l.attackStat;
    p.defenseStat = l.defenseStat;
    p.speedStat = l.speedStat;
    p.healthStat = l.healthStat;
    p.miningStat = l.miningStat;
    p.applyStatBonuses();
    p.health = std::min(p.maxHealth, l.health);
    p.hunger = l.hunger;
    p.mode = gameModeFrom(l.gamemode, GameMode::Creative);
    p.attributes = l.attributes;
    p.applyStatBonuses();
    p.health = std::min(p.maxHealth, l.health);
    p.size = p.modeBodySize();
    p.eyeHeight = p.modeEyeHeight(false);
    p.difficulty = static_cast<Difficulty>(l.difficulty >= 0 && l.difficulty < 5 ? l.difficulty : 2);
    if (l.nightmareLocked)
        p.difficulty = Difficulty::Nightmare;
    p.xp = l.xp;
    // The words hold the player's signed counts; a negative one opens as none.
    p.solLives = std::clamp(static_cast<int32_t>(l.solLives), 0, 99);
    p.solKills = std::max(static_cast<int32_t>(l.solKills), 0);
    p.saturation = l.saturation;
    p.lubricantCoat = std::clamp(l.armorLube, 0.0f, 1.0f);
    p.air = std::min(l.air, p.maxAir);
}

void applyInventory(WorldRefs& w)
{
    applyCarriedStacks(w.level, w.inventory);
}

} // namespace

void applyCarriedStacks(LevelData& l, Inventory& inv)
{
    inv.clearAll();
    for (int i = 0; i < Inventory::kHotbarSize; ++i)
        inv.slot(i) = l.inv[static_cast<size_t>(i)];
    for (int i = Inventory::ARMOR_BASE; i < Inventory::OFFHAND; ++i)
        inv.slot(i) = l.inv[static_cast<size_t>(i)];
    inv.booty() = l.booty;
    inv.compass() = Inventory::isCompassItem(l.compass.id) ? l.compass : ItemStack{};
    inv.offhand() = l.inv[Inventory::OFFHAND];
    inv.selected = std::min<int32_t>(l.selectedHotbar, Inventory::kHotbarSize - 1);
    // Saves from before the backpack keep their storage in the first page only.
    if (!l.backpack.empty()) {
        inv.loadStorage(l.backpack);
    } else {
        std::vector<ItemStack> page;
        for (int i = Inventory::STORAGE_BASE; i < Inventory::ARMOR_BASE; ++i)
            if (l.inv[static_cast<size_t>(i)].count > 0)
                page.push_back(l.inv[static_cast<size_t>(i)]);
        inv.loadStorage(page);
    }
    std::vector<std::pair<ItemId, Inventory::FavoriteTier>> tiers;
    for (const ItemStack& s : l.favorites)
        tiers.emplace_back(s.id, static_cast<Inventory::FavoriteTier>(std::clamp(s.count, 1, 3)));
    inv.loadFavorites(tiers);
    inv.grantTetrominoStarterSet(l.tetrominoStarterGranted);
}

namespace {

// New world

void resetPlayerForNewWorld(WorldRefs& w, const glm::vec3& at)
{
    Player& p = w.player;
    p.attackStat = p.defenseStat = p.speedStat = p.healthStat = p.miningStat = PlayerStat{};
    p.attributes = PlayerAttributes{};
    p.size = p.modeBodySize();
    p.applyStatBonuses();
    p.pos = at;
    p.vel = glm::vec3(0.0f);
    p.fallStartY = at.y;
    p.health = p.maxHealth;
    p.hunger = p.maxHunger;
    p.saturation = 5.0f;
    p.clearEffects();
    if (p.maxHealthPenalty > 0.0f) {
        p.maxHealthPenalty = 0.0f;
        p.applyStatBonuses();
        if (p.health <= 0.0f)
            p.health = p.maxHealth;
    }
    p.solLives = 4;
    p.solKills = 0;
}

bool storyExcluded(const WorldGen& g, bool tutorial, int x, int z)
{
    return g.dodivuvEnabled() && g.mode() == GenMode::Overworld && !tutorial && Dodivuv::terrainWeight(x, z) > 0.0f;
}

// Rings of growing size around the origin, z outer and x inner, both ascending.
template <typename Take>
std::optional<glm::ivec2> ringSearch(int maxRadius, int step, Take&& take)
{
    for (int r = 0; r <= maxRadius; r += step) {
        for (int z = -r; z <= r; z += step) {
            // Inside the ring's first and last rows only its two ends are on it.
            const int inner = (z == -r || z == r || r == 0) ? step : 2 * r;
            for (int x = -r; x <= r; x += inner)
                if (take(x, z))
                    return glm::ivec2(x, z);
        }
    }
    return std::nullopt;
}

bool flatAround(const WorldGen& g, int x, int z, int h)
{
    for (int dz = -3; dz <= 3; dz += 3)
        for (int dx = -3; dx <= 3; dx += 3)
            if (std::abs(g.terrainHeightAt(x + dx, z + dz) - h) > 2)
                return false;
    return true;
}

void applyVehiclesAndWeather(WorldRefs& w)
{
    const LevelData& l = w.level;
    if (w.bus) {
        // The level keeps where the bus stands, not who drove it.
        w.bus->active = l.busActive;
        w.bus->driving = false;
        w.bus->pos = {static_cast<float>(l.busX), static_cast<float>(l.busY), static_cast<float>(l.busZ)};
        w.bus->yaw = l.busYaw;
    }
    if (w.cars) {
        w.cars->clear();
        for (const LevelData::SavedCar& r : l.cars) {
            Car c;
            // Dealership cars keep their slot's id; others follow them.
            c.id = static_cast<uint16_t>(r.slot <= 4 ? 256 + r.slot : 256 + 5 + w.cars->size());
            c.pos = {static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.z)};
            c.yaw = r.yaw;
            c.model = r.model < 3 ? r.model : 0;
            c.slot = r.slot;
            c.nitro = 100.0f;
            w.cars->push_back(c);
        }
    }
    if (w.weather) {
        w.weather->timeOfDay = l.timeOfDay - std::floor(l.timeOfDay);
        w.weather->rainIntensity = std::clamp(l.rainLevel, 0.0f, 1.0f);
        w.weather->raining = w.weather->rainIntensity > 0.4f;
        w.weather->changeTimer = 60.0f;
    }
}

// The dimension the player was in opens with the world; the retired skyblock
// and a dungeon run that cannot resume open in the overworld, where the main
// loop places the player. The world's Jorv pocket opens at its address.
void reopenSavedDimension(WorldRefs& w)
{
    const int32_t d = w.level.activeDim;
    if (d < 1 || d >= kDimCount || d == kDungeonDim || d == static_cast<int32_t>(DimId::Skyblock))
        return;
    const auto id = static_cast<DimId>(d);
    uint32_t seed = dimSeed(w.seed, id);
    std::string folder = dimDir(w.worldFolder, id);
    if (id == DimId::JorvPocket) {
        seed = levelPocketAddress(w.level, w.seed);
        folder = jorvPocketDirectory(w.worldFolder, seed);
    }
    w.dimensions[static_cast<size_t>(d)] = std::make_unique<Dimension>(id, seed, folder, w.state.savingEnabled,
                                                                       GenMode::Overworld, SuperflatConfig{});
    if (w.state.dimensionBuilt)
        w.state.dimensionBuilt(id);
    w.currentDim = id;
    restoreDimensionContents(w, id);
}

// A world saved before the current biomes and rivers gets new terrain in the
// chunks it never made, which may not meet its old terrain cleanly.
void checkWorldgenVersion(WorldRefs& w)
{
    const LevelData& l = w.level;
    if (l.worldGenVersion > 23)
        return;
    if (w.events)
        w.events->say("[WORLDGEN] This older world uses updated biomes and rivers in unexplored chunks. Terrain "
                      "seams may appear; a fresh world is recommended.");
    logWarn("old worldgen marker %u loaded; unexplored chunks use worldgen v%u", l.worldGenVersion,
            WorldGen::kWorldGenVersion);
}

} // namespace

bool saveWorld(WorldRefs& w)
{
    if (!w.state.savingEnabled)
        return true;
    if (!w.worldLoaded)
        return false;
    // A world with no folder writes nothing.
    if (w.worldFolder.empty())
        return true;
    LevelData& l = w.level;
    storeIdentity(w);
    storePlace(w);
    storePlayer(w);
    storeVehiclesAndWeather(w);
    storeLastBiome(w);
    storeDungeons(w);
    storeInventory(w);
    l.compassPins = w.state.compassPins;
    l.worldGenVersion = WorldGen::kWorldGenVersion;
    storeJournal(w);
    l.portals.gun = w.portalGun.pairs;
    if (w.controller) {
        l.zodazedPlacementDirection = w.controller->zodazedPlacementDirection;
        l.compactPlacementDirection = w.controller->compactPlacementDirection;
    }
    storeDimensionContents(w);
    // The level file names what the chunks hold (chests, mobs, the player's
    // place), so it goes into place only once the region files are on disk; a
    // save that failed there keeps the previous level file.
    std::string why;
    const bool chunksSaved = saveDimensionChunks(w, &why);
    saveJorvPocket(w);
    savePlayerJorv(w);
    // Where guests left is the host's own record; a failure is logged and the world still saves.
    if (chunksSaved && w.hostPlayers && !w.hostPlayers->guests.byAccount.empty())
        saveGuestRecords(w.worldFolder, w.hostPlayers->guests);
    if (chunksSaved && saveLevel(w.worldFolder + "/level.dat", l, why)) {
        w.state.saveProblem.clear();
        return true;
    }
    if (chunksSaved)
        why = "level.dat: " + why;
    w.state.saveProblem = why;
    return false;
}

bool worldFolderWritable(const std::string& folder, std::string& why)
{
    // As a real write: permission bits say nothing of a read-only or full file system.
    const std::string probe = folder + "/.write-check";
    if (!atomicFileWrite(probe, std::vector<uint8_t>{0}, {}, &why))
        return false;
    std::error_code ec;
    std::filesystem::remove(probe, ec);
    return true;
}

void removeLeftoverTemporaries(const std::string& worldFolder)
{
    namespace fs = std::filesystem;
    // Bounded: a world holds a few dozen folders; a tree far larger is not walked whole.
    constexpr int kMaxEntries = 200000;
    int seen = 0;
    std::error_code ec;
    fs::recursive_directory_iterator it(worldFolder, fs::directory_options::skip_permission_denied, ec);
    for (; !ec && it != fs::recursive_directory_iterator() && seen < kMaxEntries; it.increment(ec), ++seen) {
        const fs::path& p = it->path();
        std::error_code e2;
        if (p.extension() != ".tmp" || !(it->is_symlink(e2) || it->is_regular_file(e2)))
            continue;
        if (fs::remove(p, e2))
            logInfo("save: removed %s left by an interrupted write", p.string().c_str());
    }
}

bool holdsNoWorld(const std::string& folder)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::directory_iterator it(folder, ec), end;
    if (ec)
        return !fs::exists(fs::symlink_status(folder, ec));
    for (; it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind("level.dat", 0) == 0)
            return false;
    }
    return !ec;
}

void resetGameSession(WorldRefs& w, uint32_t seed, const std::string& folder, bool emptyFolder)
{
    w.seed = seed;
    w.worldFolder = folder;
    w.state.saveProblem.clear();
    w.state.progressionLoadedFor.clear();
    dropPocketWorlds(w);
    if (w.runs)
        w.runs->playerJorv.clear();
    dropNetworkTables(w);
    if (w.journey)
        *w.journey = FractalJourney{};
    resetTravelMemory(w);
    if (w.resetClientTables)
        w.resetClientTables();
    resetTrip(w);
    if (w.hostWorld)
        w.hostWorld->previews = HostPreviewState{};
    resetDungeons(w, folder);
    // Each dimension drops its own entities before its world; nothing may
    // point into them afterwards.
    w.dimensions[kDungeonDim].reset();
    if (w.forgetViews)
        w.forgetViews();
    for (size_t i = 1; i < w.dimensions.size(); ++i)
        w.dimensions[i].reset();
    if (emptyFolder) {
        // The old overworld may keep this folder open: it goes first.
        w.dimensions[0].reset();
        namespace fs = std::filesystem;
        std::error_code ec;
        std::vector<fs::path> left;
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
            left.push_back(it->path());
        for (const fs::path& p : left) {
            std::error_code gone;
            fs::remove_all(p, gone);
            if (gone)
                logWarn("new world: %s cannot be removed: %s", p.c_str(), gone.message().c_str());
        }
    }
    auto overworld = std::make_unique<Dimension>(DimId::Overworld, seed, folder, w.state.savingEnabled, w.genMode,
                                                 w.superflat);
    overworld->generator().dodivuvTerrain.store(w.level.dodivuv.enabled, std::memory_order_release);
    overworld->cm->clientWorld = w.state.joined; // a joined game's chunks come from its host
    w.dimensions[0] = std::move(overworld);
    w.currentDim = DimId::Overworld;
    if (w.state.dimensionBuilt)
        w.state.dimensionBuilt(DimId::Overworld);
    rebuildWorldServices(w);
}

bool loadWorld(WorldRefs& w, const std::string& folder)
{
    LevelData loaded;
    std::string why;
    if (!loadLevel(folder + "/level.dat", loaded, why)) {
        logWarn("load failed: %s", folder.c_str());
        logWarn("  reason: %s", why.c_str());
        return false;
    }
    LevelData& l = w.level;
    l = std::move(loaded);
    if (l.worldGenMode == static_cast<uint32_t>(GenMode::Skygrid))
        w.genMode = GenMode::Skygrid;
    else if (l.worldGenMode == static_cast<uint32_t>(GenMode::Superflat))
        w.genMode = GenMode::Superflat;
    else
        w.genMode = GenMode::Overworld;
    w.superflat = parseSuperflatConfig(l.superflatLayers, l.superflatBiome >= 66 ? 2 : static_cast<int>(l.superflatBiome));
    resetGameSession(w, l.seed, folder);
    // The writers of the world left before are drained by now and this one's have not started.
    removeLeftoverTemporaries(folder);
    if (w.hostPlayers)
        loadGuestRecords(folder, w.hostPlayers->guests);
    for (int slot = 0; slot < 32; ++slot)
        w.dungeons.setPlayerKills(slot, l.dungeonKills[static_cast<size_t>(slot)]);
    restoreDimensionContents(w, DimId::Overworld);
    if (retireSkyblockSave(l))
        l.py = w.dimensions[0]->generator().terrainHeightAt(floorInt(l.px), floorInt(l.pz)) + 2;
    if (!resumeDungeon(w)) {
        moveRunRecords(l, 0);
        reopenSavedDimension(w);
    }
    w.worldLoaded = true;
    applyLevel(w);
    if (w.controller) {
        Dimension* current = currentDimensionOf(w);
        w.controller->world = current ? &current->world : nullptr;
        w.controller->fluid = current ? current->fluid.get() : nullptr;
    }
    logInfo("loaded world '%s' (seed %u) from %s", l.worldName.c_str(), l.seed, folder.c_str());
    return true;
}

void applyLevel(WorldRefs& w)
{
    LevelData& l = w.level;
    l.jadeBound = false;
    applyJournal(w);
    applyPlayer(w);
    applyVehiclesAndWeather(w);
    resetSideModes(w);
    dropPocketWorlds(w);
    dropChunkRequests(w);
    w.portalGun.pairs = l.portals.gun;
    if (w.controller) {
        w.controller->zodazedPlacementDirection = l.zodazedPlacementDirection;
        w.controller->compactPlacementDirection = l.compactPlacementDirection;
    }
    if (w.resetCrossing)
        w.resetCrossing();
    applyTutorialRules(w);
    applyInventory(w);
    w.state.compassPins = l.compassPins;
    // The river basin around the player is built now rather than when its
    // chunks first ask for it.
    if (const Dimension* d = currentDimensionOf(w))
        (void)d->generator().riverGraphStatsNear(floorInt(w.player.pos.x), floorInt(w.player.pos.z));
    loadProgression(w);
    w.player.syncCamera();
    checkWorldgenVersion(w);
}

bool applyTutorialRules(WorldRefs& w)
{
    if (!TutorialWorld::isSeed(w.seed))
        return false;
    LevelData& l = w.level;
    w.player.difficulty = Difficulty::Peaceful;
    l.difficulty = 0;
    l.journalEnabled = true;
    l.keepItemsOnDeath = true;
    l.alwaysDay = true;
    l.journalRewardsEnabled = true;
    if (w.weather)
        w.weather->timeOfDay = 0.5f;
    return true;
}

void giveNewWorldKit(Inventory& inv, bool& tetrominoGranted)
{
    inv.add(items::PhysicsBall, 1);
    inv.add(items::SoftbodyBall, 1);
    inv.grantTetrominoStarterSet(tetrominoGranted);
}

void createNewWorld(WorldRefs& w, std::optional<glm::vec3> position, std::optional<bool> story)
{
    // A folder whose level file could not be read keeps that file: it goes
    // aside, or, when it cannot be moved, this world is not saved over it.
    if (w.state.savingEnabled && !setAsideUnreadableLevel(w.worldFolder))
        w.state.savingEnabled = false;
    LevelData& l = w.level;
    l = LevelData{};
    const bool storyOn = story.value_or(w.state.storyDefault);
    l.dodivuv.enabled = storyOn && w.genMode == GenMode::Overworld && !TutorialWorld::isSeed(w.seed) && !w.state.joined;
    // A joined game follows the host's story town once the host has sent it.
    if (w.state.joined && w.client && w.client->hasDodivuvState())
        l.dodivuv = w.client->dodivuvState();
    if (w.dimensions[0])
        w.dimensions[0]->generator().dodivuvTerrain.store(l.dodivuv.enabled, std::memory_order_release);

    resetPlayerForNewWorld(w, position ? *position : findSpawnPosition(w));
    const float start = w.state.startTimeOfDay >= 0.0f ? w.state.startTimeOfDay : 0.3f;
    l.timeOfDay = start - std::floor(start);
    if (w.weather) {
        w.weather->timeOfDay = l.timeOfDay;
        w.weather->rainIntensity = 0.0f;
        w.weather->raining = false;
        w.weather->changeTimer = 60.0f;
    }

    l.seed = w.seed;
    l.activeDim = 0;
    l.health = w.player.health;
    l.hunger = w.player.hunger;
    l.gamemode = static_cast<int32_t>(w.player.mode);
    l.difficulty = static_cast<int32_t>(w.player.difficulty);
    l.worldGenVersion = WorldGen::kWorldGenVersion;
    l.worldGenMode = static_cast<uint32_t>(w.genMode);
    // The layers the new overworld was built with, so that it opens with them again.
    l.superflatLayers = serializeSuperflatLayers(w.superflat.layers);
    l.superflatBiome = static_cast<uint32_t>(w.superflat.biome);
    for (PortalPair& pair : w.portalGun.pairs)
        pair.clear();

    w.state.journal = AdventureJournalState{};
    w.state.noQuestCompletedYet = true;
    w.state.journalPendingTimer = -1.0f;
    w.state.journalReward = 0;
    w.state.compassPins.clear();

    w.player.syncCamera();
    w.inventory.clearAll();
    resetSideModes(w);
    if (w.bus) {
        w.bus->active = false;
        w.bus->driving = false;
    }
    if (w.cars)
        w.cars->clear();
    dropPocketWorlds(w);
    if (w.controller) {
        w.controller->zodazedPlacementDirection = 0;
        w.controller->compactPlacementDirection = 1;
    }
    if (w.resetCrossing)
        w.resetCrossing();
    giveNewWorldKit(w.inventory, l.tetrominoStarterGranted);
    w.currentDim = DimId::Overworld;
    // A tame companion starts beside the player.
    if (Dimension* d = w.dimensions[0].get(); d && d->entities) {
        Entity& walrus = d->entities->spawn(EntityType::Walrus, w.player.pos + glm::vec3(1.4f, 0.0f, 1.0f));
        walrus.tamed = true;
        walrus.specialCd = 4.0f;
    }
    w.inventory.selected = 0; // a new world starts on the first hotbar slot
    w.worldLoaded = true;
}

void clearPerWorldRecords(LevelData& l)
{
    l.chests.clear();
    l.graves.clear();
    l.pollution.clear();
    l.automationVaults.clear();
    l.machineControls.clear();
    l.playTime = 0.0f;
    l.lastBiome = -1;
}

namespace {

bool gateBoss(EntityType type)
{
    return type == EntityType::Zorvek || type == EntityType::Zuvovoz;
}

void say(WorldRefs& w, const char* line)
{
    if (w.events)
        w.events->say(line);
}

} // namespace

void loadProgression(WorldRefs& w)
{
    if (w.state.joined || (!w.worldFolder.empty() && w.state.progressionLoadedFor == w.worldFolder))
        return;
    LevelData& l = w.level;
    const ArkProgression::State before = l.progression;
    ArkProgression::State state = l.progression;
    const std::string path = w.worldFolder + "/progression.dat";
    std::error_code ec;
    const bool onDisk = w.state.savingEnabled && !w.worldFolder.empty();
    if (onDisk && std::filesystem::exists(path, ec) && !ArkProgression::load(path, state)) {
        // Nothing may be charged against offerings that could not be read.
        logWarn("progression: %s cannot be read; the gate is paused", path.c_str());
        say(w, "[GATE] Could not read saved offerings. The gate is paused to protect them.");
        if (w.travel)
            w.travel->arkOfferingsReady = false;
        return;
    }
    const bool bossSaved = std::any_of(l.mobs.begin(), l.mobs.end(), [](const LevelData::SavedMob& m) {
        return m.dim == static_cast<int32_t>(DimId::NoahsArk) && gateBoss(static_cast<EntityType>(m.type));
    });
    ArkProgression::migrate(state, l.achievements, bossSaved);
    if (!saveProgression(w, state)) {
        say(w, "[GATE] Could not save progression. Nothing has been charged.");
        if (w.travel)
            w.travel->arkOfferingsReady = false;
        return;
    }
    if (w.travel)
        w.travel->arkOfferingsReady = true;
    // Shards paid into the gate leave the inventory, and the gate's bosses the ark.
    const ItemId* shards = ArkProgression::shards();
    for (int i = 0; i < ArkProgression::kSockets; ++i) {
        const uint8_t bit = static_cast<uint8_t>(1u << i);
        if ((state.localPaid & bit) && !(before.localPaid & bit) && shards[i] != ITEM_NONE)
            w.inventory.remove(shards[i], 1);
    }
    std::erase_if(l.mobs, [](const LevelData::SavedMob& m) {
        return m.dim == static_cast<int32_t>(DimId::NoahsArk) && gateBoss(static_cast<EntityType>(m.type));
    });
    if (Dimension* ark = w.dimensions[static_cast<size_t>(DimId::NoahsArk)].get(); ark && ark->entities)
        for (Entity& e : ark->entities->mutableEntities())
            if (gateBoss(e.type))
                e.alive = false;
    w.state.progressionLoadedFor = w.worldFolder;
}

bool saveProgression(WorldRefs& w, const ArkProgression::State& state)
{
    // A world with no folder writes nothing.
    const bool onDisk = w.state.savingEnabled && !w.worldFolder.empty();
    if (onDisk && !ArkProgression::save(w.worldFolder + "/progression.dat", state))
        return false;
    w.level.progression = state;
    return true;
}

glm::vec3 findSpawnPosition(WorldRefs& w)
{
    if (!w.dimensions[0])
        return {0.5f, 80.0f, 0.5f};
    const WorldGen& g = w.dimensions[0]->generator();
    const bool tutorial = TutorialWorld::isSeed(w.seed);
    const int h0 = g.terrainHeightAt(0, 0);
    if (w.level.dodivuv.enabled && g.mode() == GenMode::Overworld && !tutorial)
        return {0.5f, 83.0f, 34.5f};
    if (g.mode() == GenMode::Superflat)
        return {0.5f, static_cast<float>(h0 + 1), 0.5f};
    const auto at = [&](glm::ivec2 c) {
        return glm::vec3(c.x + 0.5f, static_cast<float>(g.terrainHeightAt(c.x, c.y) + 1), c.y + 0.5f);
    };
    // Near: a flat, dry, safe column a little above the sea.
    if (auto c = ringSearch(255, 3, [&](int x, int z) {
            if (storyExcluded(g, tutorial, x, z) || static_cast<int>(g.biomeAt(x, z)) < 2)
                return false;
            // The square's safety samples caves in every column: the cheap tests go first.
            const int h = g.terrainHeightAt(x, z);
            return h >= 63 && h <= 70 && flatAround(g, x, z, h) && g.safeOverworldSpawnColumn(x, z, 5);
        }))
        return at(*c);
    // Far: any safe land column up to a little higher.
    if (auto c = ringSearch(4000, 16, [&](int x, int z) {
            if (storyExcluded(g, tutorial, x, z) || g.biomeAt(x, z) == Biome::Ocean)
                return false;
            const int h = g.terrainHeightAt(x, z);
            return h >= 63 && h <= 86 && g.safeOverworldSpawnColumn(x, z, 5);
        }))
        return at(*c);
    return {0.5f, static_cast<float>(h0 + 1), 0.5f};
}

} // namespace tevak2
