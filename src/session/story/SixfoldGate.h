#pragma once

// The main loop's side of the six-shard gate: offerings charged exactly once on
// a host or a client, the per-frame gate update with its site search, building
// and guarding the landmarks, the passage, the final encounter and its victory,
// and the handler of notable kills. Main thread only.

#include "block/EntityType.h"
#include "game/progression/ArkProgression.h"
#include "server/SixfoldGateWorld.h"
#include "world/DimId.h"

#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <string>

namespace tevak2 {

struct Session;

// The loop's gate fields for the running world.
struct SixfoldGateState {
    bool clientReady = false;
    ArkProgression::Escrow escrow;
    bool freshReservation = false;
    double lastTick = -1.0e9;
    double lastSend = -1.0e9;
    std::array<int32_t, 15> appliedRevision{};
    ArkProgression::SiteSearch gateCursor;
    ArkProgression::SiteSearch forgeCursor;
    ArkProgression::Site infernoAnchor;
    double nextPassage = 0.0;
    bool victoryPending = false;
    // The progression loader's last try: a file that cannot be read is tried
    // again every few seconds, a world without a folder only once.
    double lastLoaderTry = -1.0e9;
    bool folderlessLoaded = false;

    SixfoldGateState() { appliedRevision.fill(-1); }
};

// Shard counts of the inventory, by socket.
std::array<uint32_t, 6> gateWallet(const Session& s);

// The offering of the held shard at socket n.
void gateOffering(Session& s, int socket);
// Once per frame while a world runs; active is false on the death screen.
void gateUpdate(Session& s, double now, bool active);
// The altar's start of the final fight; whether it started.
bool gateEncounterStart(Session& s, bool forceUnlock);
// Records a won fight; retried by the update while a save fails.
void gateVictorySave(Session& s);
// A notable death in the player's dimension; killer 0 the local player,
// negative no player, positive a remote one.
void gateKill(Session& s, EntityType type, const glm::vec3& pos, int killer);

} // namespace tevak2
