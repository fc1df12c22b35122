#pragma once

// The steps that open, create and save a world: reset, load, apply, new world
// and save. Each works on references to the main loop's long-lived objects,
// runs on the main thread between frames and owns nothing.
//
// Binding into the loop: build the references once with worldRefs(session);
// the save request, the 45 s autosave and leaving a world call saveWorld;
// opening a listed world calls loadWorld(folder); creating one calls
// resetWorld(seed, folder) then newWorld(...); start-up, after its own read of
// the level file, calls applyLevel.

#include "world/Dimension.h"

#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace tevak2 {

struct LevelData;
struct Player;
class PlayerController;
class Inventory;
struct PortalGunState;
class VoroRadeveve;
struct Session;

// Per-world values of the main loop that the steps read and set.
struct WorldStepState {
    bool savingEnabled = true; // false for a joined or temporary world
    DimId currentDim = DimId::Overworld;
    // Recorded when the player entered the fractal dimension.
    bool fractalReturnValid = false;
    int32_t fractalReturnDim = 0;
    glm::vec3 fractalReturnPos{0.0f};
    float fractalReturnYaw = 0.0f, fractalReturnPitch = 0.0f;
    bool joined = false; // joined to a host
    bool storyDefault = false; // the command line's story-town switch
    float startTimeOfDay = -1.0f; // the command line's start time, below 0: none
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
};

WorldRefs worldRefs(Session& s, WorldStepState& state);

// Refreshes the level record from the live game and writes "level.dat". True
// when written, and when saving is disabled (nothing happens); false before
// any world is loaded or when the file could not be written.
bool saveWorld(WorldRefs& w);

// Returns every per-world object to its start and builds the overworld for seed and folder.
void resetWorld(WorldRefs& w, uint32_t seed, const std::string& folder);

// Opens the world in folder; false, with the game untouched, when its level
// file cannot be read ("load failed: <folder>" is logged).
bool loadWorld(WorldRefs& w, const std::string& folder);

// Pushes the level record into the player, inventory and portal guns.
void applyLevel(WorldRefs& w);

// Fills the level record with a new world's defaults for the seed and folder
// of the preceding reset, and places and equips the player.
void newWorld(WorldRefs& w, std::optional<glm::vec3> position = std::nullopt, std::optional<bool> story = std::nullopt);

// Where a new world's player starts.
glm::vec3 findSpawn(WorldRefs& w);

// The fixed rules of the tutorial seeds; true when the seed is one.
bool applyTutorialRules(WorldRefs& w);

} // namespace tevak2
