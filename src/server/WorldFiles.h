#pragma once

// The steps that open, create and save a world: reset, load, apply, new world
// and save. Each works on references to the main loop's long-lived objects,
// runs on the main thread between frames and owns nothing.
//
// Binding into the loop: the client builds the references over its records;
// the save request, the 45 s autosave and leaving a world call saveWorld;
// opening a listed world calls loadWorld(folder); creating one calls
// resetGameSession(seed, folder) then createNewWorld(...); start-up, after its own read of
// the level file, calls applyLevel.

#include "game/progression/AdventureJournal.h"
#include "game/progression/ArkProgression.h"
#include "game/sidemodes/CarRadio.h"
#include "game/sidemodes/Cars.h"
#include "game/sidemodes/BulletHoles.h"
#include "game/sidemodes/Shotgun.h"
#include "game/sidemodes/MushroomTrip.h"
#include "dimension/Dimension.h"

#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tevak2 {

namespace net {
class Client;
}

struct Args;
struct BusDriveState;
class FractalJourney;
struct DimensionRuns;
struct Car;
struct LevelData;
struct Player;
class Weather;
class PlayerController;
class Inventory;
struct PortalGunState;
class VoroRadeveve;
struct TravelState;
struct HostState;
struct HostPlayers;
struct WorldEvents;

// Per-world values of the main loop that the steps read and set.
struct WorldStepState {
    bool savingEnabled = true; // false for a joined or temporary world
    bool joined = false; // joined to a host
    bool storyDefault = false; // the command line's story-town switch
    float startTimeOfDay = -1.0f; // the command line's start time, below 0: none
    // The game's callbacks on a dimension the steps just built (the overworld of
    // a reset, the dimension a load reopens); none in tools and tests.
    std::function<void(DimId)> dimensionBuilt;
    // The same for the dungeon run a load reopens, with its run id.
    std::function<void(const std::shared_ptr<Dimension>&, uint32_t)> dungeonRunBuilt;
    // Why the latest save of this world was not made; empty after one that was.
    std::string saveProblem;
    // The world folder whose "progression.dat" was read; empty: none yet.
    std::string progressionLoadedFor;
    // The adventure journal and the loop's values around it.
    AdventureJournalState journal;
    bool noQuestCompletedYet = true;
    float journalPendingTimer = -1.0f;
    int32_t journalReward = 0;
    std::vector<uint8_t> compassPins;
    // The side modes of the world: the car radio, the dealership and its robbery.
    RadioBank radio;
    int32_t radioStation = 0;
    ShotgunState shotgun;
    bool dealershipFound = false;
    glm::ivec3 dealershipSite{0};
    // The generator the site was asked of; another one asks again.
    const void* dealershipGenerator = nullptr;
    uint32_t dealershipSeed = 0;
    bool bossAnnounced = false;
    bool bossAnnouncementShown = false;
    // Restarts the choice of menu or game music; none in tools and tests.
    std::function<void()> restartMusicSelection;
};

struct WorldRefs {
    LevelData& level;
    bool& worldLoaded;
    uint32_t& seed;
    GenMode& genMode;
    SuperflatConfig& superflat;
    std::string& worldFolder;
    std::array<std::unique_ptr<Dimension>, kDimCount>& dimensions;
    Player& player;
    PlayerController* controller; // may be absent in tools and tests
    Inventory& inventory;
    PortalGunState& portalGun;
    VoroRadeveve& dungeons;
    WorldStepState& state;
    DimId& currentDim; // the dimension the player is in
    // Absent in tools and tests: then what they hold is neither saved nor restored.
    Weather* weather = nullptr;
    BusDriveState* bus = nullptr;
    std::vector<Car>* cars = nullptr;
    WorldEvents* events = nullptr; // what the steps tell the player
    // The pocket worlds and the dungeon run beside the slots.
    DimensionRuns* runs = nullptr;
    // Per-world state of the main loop that a reset returns to its start.
    MushroomTrip* trip = nullptr;
    TripVisuals* tripVisuals = nullptr;
    // Ends the client's trip: the trip, its look and the chat's made-up lines.
    std::function<void()> resetTripState = nullptr;
    FractalJourney* journey = nullptr;
    const Args* args = nullptr; // the command line's simulated trip
    const std::vector<std::string>* musicFiles = nullptr; // the music library, for the radio
    BulletHoles* bulletHoles = nullptr;
    // The way back out of the fractal dimension and the other travel memories.
    TravelState* travel = nullptr;
    HostState* hostWorld = nullptr; // the host's own: travel, previews, served chunks
    HostPlayers* hostPlayers = nullptr; // remote players' pockets
    const net::Client* client = nullptr; // the host's shared state when joined
    // The client's view state of the world a reset replaces: the render pass's
    // per-chunk tables, the creature screens and the fractal music track (the
    // chat's hallucinations go with the trip). Absent in tools and tests.
    std::function<void()> forgetViews = nullptr;
    // The client's portal crossing record, started afresh as a level record is
    // applied or a new world made.
    std::function<void()> resetCrossing = nullptr;
    // The client's records of the world a reset replaces: a joined game's
    // tables, the portal previews, the chamber run and the surroundings' update.
    std::function<void()> resetClientTables = nullptr;
    // The chunks a joined game asked for and those previews brought, dropped as
    // a level record is applied.
    std::function<void()> dropRequestedChunks = nullptr;
};

// Refreshes the level record from the live game, writes the region files and
// then "level.dat": the level file only once every region file of the save is
// on disk. True when written, and when saving is disabled (nothing happens);
// false before any world is loaded or when a file could not be written, with
// the reason in state.saveProblem.
bool saveWorld(WorldRefs& w);

// Returns every per-world object to its start and builds the overworld for seed and folder.
// emptyFolder: what the folder holds goes once the old dimensions have written
// their last chunks, before the new overworld reads it.
void resetGameSession(WorldRefs& w, uint32_t seed, const std::string& folder, bool emptyFolder = false);

// True when the folder holds no level file, readable or not, nor one kept aside
// or half written: no world any build could open lives there.
bool holdsNoWorld(const std::string& folder);

// Opens the world in folder; false, with the game untouched, when its level
// file cannot be read ("load failed: <folder>" is logged, its reason on the
// line after).
bool loadWorld(WorldRefs& w, const std::string& folder);

// Pushes the level record into the player, inventory and portal guns.
void applyLevel(WorldRefs& w);

// What a new world's player starts with (a joined guest too: its joined world
// is made new), the tetromino set only while the flag is clear.
void giveNewWorldKit(Inventory& inv, bool& tetrominoGranted);

// Fills the level record with a new world's defaults for the seed and folder
// of the preceding reset, and places and equips the player.
void createNewWorld(WorldRefs& w, std::optional<glm::vec3> position = std::nullopt, std::optional<bool> story = std::nullopt);

// A created world starts with no saved chests, graves, pollution, vaults or
// machine orders, no play time and no last biome.
void clearPerWorldRecords(LevelData& l);

// The level record's chests, graves, pollution, vaults with their machine
// orders, saved mobs and airborne fluids of one dimension into its live stores,
// entity manager and fluid; nothing when the dimension is not loaded.
void restoreDimensionContents(WorldRefs& w, DimId id);

// The live per-dimension contents back into the level record: airborne fluids,
// chests, graves, pollution, vaults, machine orders and saved mobs. Records of
// dimensions that are not loaded are carried over.
void storeDimensionContents(WorldRefs& w);

// Writes the dirty chunks of every loaded dimension and waits until their region
// files are on disk; false when a region file could not be written, with the
// system's reason in why when given.
bool saveDimensionChunks(WorldRefs& w, std::string* why = nullptr);

// Whether a file can be written into the folder (a small file is written,
// synced and removed); false with the system's reason.
bool worldFolderWritable(const std::string& folder, std::string& why);

// Removes the temporaries ("*.tmp") that writes cut off by a kill left in the
// world folder and its dimension folders; the files they would have replaced stay.
void removeLeftoverTemporaries(const std::string& worldFolder);

// Reads, migrates and writes back the world's "progression.dat" once per world
// folder; a file that cannot be read pauses the gate (chat line) and is kept.
void loadProgression(WorldRefs& w);
// Writes the gate progression beside the level file and takes it into the level
// record; false, changing nothing, when it could not be written.
bool saveProgression(WorldRefs& w, const ArkProgression::State& state);

// Where a new world's player starts.
glm::vec3 findSpawnPosition(WorldRefs& w);

// The fixed rules of the tutorial seeds; true when the seed is one.
bool applyTutorialRules(WorldRefs& w);

// What the player carries between the inventory and a level record: the 41
// slots, the storage pages, booty, compass, the hand's slot and favourites.
// Applying replaces the whole inventory (and grants the starter set once).
void storeCarriedStacks(const Inventory& inv, LevelData& l);
void applyCarriedStacks(LevelData& l, Inventory& inv);

} // namespace tevak2
