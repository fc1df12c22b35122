#pragma once

// The six-shard gate's rules on the world record: the client's escrow file,
// writing a landmark, guarding its blocks, finding the Inferno's way back, the
// passage's box, the living boss and the world's share of a notable kill. Main
// thread only.

#include "block/EntityType.h"
#include "game/progression/ArkProgression.h"
#include "world/DimId.h"

#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <string>

namespace tevak2 {

class Dimension;
struct LevelData;
struct WorldSession;

// The gate's fields for the running world: the joined client's escrow, the
// update's clocks, the landmarks' applied revisions and the site searches.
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

// saveDir + "/progression-escrow/<world>.dat".
std::string gateEscrowPath(uint64_t world);

// Writes the live progression's landmark of that dimension (full: whole
// templates, else the protected gate blocks only); a joined game records no
// edits of its own.
void onGateSiteArrival(WorldSession& w, DimId dim, bool full, bool joined);

// The dimension's edit guard over the gate's blocks (ark: the Ark's return
// gate and its halls) as the level's progression places them.
void installGateGuard(Dimension& d, const LevelData& level, bool ark);

// In the Inferno: the nearest Inferno portal around the player becomes the
// way back, once, and is marked discovered.
void gateInfernoReturn(WorldSession& w);

// The passage's feet box in front of a site.
bool inGatePassage(const ArkProgression::Site& site, const glm::vec3& feet);

bool gateBossType(EntityType type);
bool livingGateBoss(const Dimension& ark);

// What the world made of a notable kill, for the player's side to show.
struct GateKill {
    bool boss = false;  // one of the bosses that always give a life
    bool oneUp = false; // a Sol life was earned
};

// A notable death in the player's dimension: achievements, a Sol life, the
// journal's signals and the campaign's legacy boss.
GateKill gateKillRecord(WorldSession& w, EntityType type, const glm::vec3& pos);
// What a notable death changes in the shared world, whoever made it: the Ark
// fight's victory, the journal's signals and the campaign's legacy boss (in
// the Scatling sea).
void killInTheWorld(WorldSession& w, DimId where, EntityType type, const glm::vec3& pos);

} // namespace tevak2
