#pragma once

// The Scatling sea's guided campaign (repair a pump station, win the Sewer World
// Cup, start the Grand Purifier) and the optional settlement jobs beside it:
// pure functions over the record the level file keeps.

#include "block/ItemIds.h"

#include <cstddef>
#include <cstdint>

namespace tevak2 {

class Inventory;
struct ByteReader;
struct ByteWriter;

enum class PurifierChoice : uint8_t {
    Undecided = 0,
    Restore = 1,  // the purifier was started
    Overload = 2, // the old world was overloaded
};

// The game copies these nine bytes into the sea system every frame.
struct ScatlingCampaignState {
    uint16_t reputation = 0; // never above 999
    uint16_t jobsCompleted = 0;
    uint16_t pumpsRepaired = 0;
    uint8_t relicsRecovered = 0;
    uint8_t purifierChoice = 0; // PurifierChoice; 0..2
    bool greatClogDefeated = false;

    bool operator==(const ScatlingCampaignState&) const = default;
};

struct ScatlingJob {
    ItemId wanted;
    int wantedCount;
    ItemId reward;
    int rewardCount;
    int reputation;
    const char* title;
};

class ScatlingCampaign {
public:
    // The record's bytes, one layout for the level file and the wire.
    static constexpr size_t kBytes = 9;
    static void write(ByteWriter& w, const ScatlingCampaignState& state);
    // Reads kBytes; a purifier choice past the last reads as Undecided.
    static ScatlingCampaignState read(ByteReader& r);

    // The job on offer: the chain of six repeats.
    static const ScatlingJob& currentJob(const ScatlingCampaignState& state);
    // Whether the inventory holds the goods the current job wants; the two job
    // hand-ins are defined with the inventory rules, in crafting.
    static bool jobReady(const Inventory& inventory, const ScatlingCampaignState& state);
    // Hands the job in; false (and nothing changed) when the goods are missing.
    // keepItems leaves the goods in the inventory (creative play).
    static bool completeJob(Inventory& inventory, bool keepItems, ScatlingCampaignState& state);
    // The record after the current job is handed in: reputation (capped) and count.
    static void countJobDone(ScatlingCampaignState& state);
    // A pump station brought back to pressure: its count, and the sanitation score
    // (the reputation) up by 10, capped.
    static void countPumpRepaired(ScatlingCampaignState& state);
    // A pre-flush relic recovered: its count (stopping at 255), and the sanitation
    // score up by 12, capped.
    static void countRelicRecovered(ScatlingCampaignState& state);

    // The World Cup won: the great clog beaten and the reputation up by 40, to 999 at most.
    static uint16_t reputationAfterCup(uint16_t reputation);
    static void countCupWon(ScatlingCampaignState& state);

    // 0 repair a pump, 1 win the cup, 2 start the purifier, 3 the sea is restored.
    static int stage(const ScatlingCampaignState& state);
    static bool purifierReady(const ScatlingCampaignState& state);
    // The campaign runs from the first arrival in the sea; the record keeps no start flag.
    static bool started(const ScatlingCampaignState& state);
    static const char* stageTitle(const ScatlingCampaignState& state);
    static const char* objective(const ScatlingCampaignState& state);
    static const char* hint(const ScatlingCampaignState& state);

    // Factors on the sea's currents and on its hostile mobs.
    static float currentScale(const ScatlingCampaignState& state);
    static float hostileScale(const ScatlingCampaignState& state);

    // What a dredging rig brings up at a column on its n-th haul; pure.
    static ItemId dredgeReward(uint32_t seed, int x, int z, uint32_t n, const ScatlingCampaignState& state);

    // A raft attachment bit's kit item (ITEM_NONE for no attachment) and name
    // ("unknown attachment" for any other value).
    static ItemId raftKitForBit(uint8_t bit);
    static const char* raftUpgradeName(uint8_t bit);
};

} // namespace tevak2
