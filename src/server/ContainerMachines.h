#pragma once

// Blocks that keep their working state in their 27-slot container and are run by
// the main loop: the power plant (about four passes a second over every
// dimension with a player in it) and the lit campfire (whole seconds, in the
// current dimension). Main thread only; never while joined to a host.
//
// Binding into the loop: keep one ContainerMachineState per run, fill a
// ContainerMachineRefs each frame and call tickContainerMachines(refs, dt) in the
// world simulation.

#include "world/ContainerStore.h"
#include "dimension/Dimension.h"

#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace tevak2 {

struct Player;

namespace net {
struct AdminAction;
}

// The container screen's copy of the stacks it shows.
struct ContainerView {
    bool open = false;
    glm::ivec3 pos{0};
    ContainerStore::Slots slots{};
    bool dirty = false; // the screen must take the new stacks
};

struct RemotePlayerSpot {
    uint8_t id = 0;
    DimId dim = DimId::Overworld;
    glm::vec3 pos{0.0f};
    // The world it stands in (its own run or pocket share the number of
    // others); null when none is loaded.
    const Dimension* world = nullptr;
};

// What the main loop keeps between passes.
struct ContainerMachineState {
    float plantClock = 0.0f;    // seconds towards the next power plant pass
    float campfireClock = 0.0f; // seconds towards the next campfire pass
    // Game clock of the last radiation sent to each remote player.
    std::unordered_map<uint8_t, double> radiationSent;
};

struct ContainerMachineRefs {
    ContainerMachineRefs(std::array<std::unique_ptr<Dimension>, kDimCount>& dims, ContainerMachineState& st,
                         DimId current, Player& p)
        : dimensions(dims), state(st), currentDim(current), player(p)
    {
    }

    std::array<std::unique_ptr<Dimension>, kDimCount>& dimensions;
    ContainerMachineState& state;
    DimId currentDim;
    Player& player;
    // The dimension the player is in when no slot holds it (a dungeon run or a
    // held pocket); null: the current slot.
    Dimension* current = nullptr;
    ContainerView* view = nullptr; // null: no container screen
    bool joined = false;           // a client runs no machine
    bool hosting = false;
    std::vector<RemotePlayerSpot> remotes; // hosting: every remote player
    std::vector<Dimension*> guestWorlds;    // hosting: the dungeon runs and pockets guests stand in
    double clock = 0.0;                    // the game clock, seconds
    // Hooks of the game; any may be empty.
    std::function<void(int achievement)> unlock;
    std::function<void(const Dimension&, const glm::ivec3&)> containerChanged; // hosting: tell the clients
    // Hosting: a remote player beside a running plant gets this action, the dose the local player takes.
    std::function<void(uint8_t player, const net::AdminAction& dose)> sendRadiation;
    std::function<void(const glm::vec3&)> pickupSound;              // a cooked item popped out here
    // A campfire went out in this world (a dungeon run or a pocket stands beside the
    // slots): relight and remesh around it, record the edit for saving and the network.
    std::function<void(Dimension&, const glm::ivec3&, BlockId)> blockEdited;
};

// One power plant pass over the dimension's containers.
struct PowerPlantPass {
    Dimension& dim;
    ContainerMachineRefs& refs;
};
void powerPlantStep(PowerPlantPass& pass, const glm::ivec3& pos, ContainerStore::Slots& slots);

// One campfire pass of whole seconds; the caller then pops the cooked items and
// puts out the burnt-out fires (finishCampfirePass).
struct CampfirePass {
    const World& world;
    int seconds = 0;
    std::vector<std::pair<glm::ivec3, ItemId>> cooked;
    std::vector<glm::ivec3> burntOut;
};
void campfireStep(CampfirePass& pass, const glm::ivec3& pos, ContainerStore::Slots& slots);
void finishCampfirePass(ContainerMachineRefs& refs, Dimension& dim, const CampfirePass& pass);

// The two clocks: true when a power plant pass is due (at most one a frame);
// the whole seconds of a campfire pass that is due, else 0.
bool takePowerPlantPass(ContainerMachineState& state, float dt);
int takeCampfireSeconds(ContainerMachineState& state, float dt);

// Advances both kinds for one frame.
void tickContainerMachines(ContainerMachineRefs& refs, float dt);

} // namespace tevak2
