#pragma once

// The world's side of the six-shard gate: the offering charged exactly once
// (saved on a host, reserved in the escrow on a joined client), the host's
// loader and answers to its guests' offerings, the site search, building and
// guarding the landmarks, the passage, the raid target, the final encounter's
// reset and its victory. Main thread only.

#include "world/DimId.h"

#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <functional>

namespace tevak2 {

class Dimension;
class Inventory;
struct ItemStack;
struct TravelState;
struct WorldRefs;
struct WorldSession;

// What the gate's step reads beside the world record: the client's facts of
// the frame and the ways to save and travel that the client still provides.
struct GateRefs {
    GateRefs(WorldSession& w, WorldRefs& f, TravelState& t) : world(w), files(f), travel(t) {}

    WorldSession& world;
    WorldRefs& files;    // the progression and the chunks are written through it
    TravelState& travel; // its arkOfferingsReady says the host's progression is loaded
    ItemStack* cursor = nullptr; // the stack on the inventory screen's pointer
    bool joined = false;         // a joined game: the host keeps the progression
    std::function<bool()> saveRunning; // the running world; true when written or not kept
    std::function<bool(DimId, const glm::vec3&)> travelTo;
};

// Shard counts of the inventory and the pointer's stack, by socket.
std::array<uint32_t, 6> gateWallet(const Inventory& inventory, const ItemStack* cursor);

// Offerings may be charged: the host's progression or the client's escrow is loaded.
bool gateReady(const GateRefs& r);

// The offering of the held shard at socket n.
void gateOffering(GateRefs& r, int socket);
// The host's (or a single player's) tick: the progression loader, a pending
// victory, the guests' offerings and the site search.
void gateHostTick(GateRefs& r);
// The tick's world stages after the host's or client's branch; active is false
// on the death screen. True when the encounter was reset for another attempt.
bool gateWorldTick(GateRefs& r, double now, bool active);
// The altar's start of the final fight up to the boss's spawn: checks and the
// saved encounter; true when the boss may be spawned in the Ark.
bool gateEncounterBegin(GateRefs& r, Dimension* ark, bool forceUnlock);
// Spawns the boss of a begun encounter in the Ark.
void gateSpawnBoss(GateRefs& r, Dimension& ark);
// Records a won fight; retried by the host's tick while a save fails.
void gateVictorySave(GateRefs& r);

} // namespace tevak2
