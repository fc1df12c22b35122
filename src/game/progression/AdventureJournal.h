#pragma once

// The adventure journal: its 85 quests on 15 chapter pages, the per-world
// progress record, the facts its rules read and the rules themselves.

#include "game/progression/ArkProgression.h"

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace tevak2 {

class Inventory;

enum class AdventureQuest : uint8_t {
    FieldNotes = 0, IronTrail, PinkTide, OverworldFacet, InfernoRoad, InfernoFacet, ScatlingRoad, SecondRoad,
    SecondFacet, RevavAriRoad, RevavAriFacet, JadeRoad, JadeFacet, WeedRoad, WeedFacet, Sixfold, Ark, FinalHand,
    ZodazedRoad, NumeralSols, CompactFalls, PortalCraft, Homecoming, PortableWorkshop, HeatAndMetal, IronPick,
    TravelKit, FourDiamonds, Neodymium, FourEmeralds, ObsidianFrame, Ignition, ForgeRepair, WorkingForge,
    FireAndTears, ScatlingBucket, EyeMaterials, SixteenEyes, SecondOffering, BorrowedTechnology, BobFragments,
    ElasticSupplies, WeedDoorway, Kith09Key, RetroOffering, ZodazedGateway, RawCurrents, LockerSupplies,
    ZodazedSign, FluidEngineering, LocalTools, Saturation, PowerAndCable, SiliconMachinery, KineticMachinery,
    ElementalDungeons, StormAndGrowth, SkyAndLeaf, LightAndIce, ExitFactory, JadeOffering, PrepareForTheHand,
    LastProvisions, LatteGateway, VezavaLunch, CagedBookcase, OverdueForever, LiquidDispersal, WellOiled,
    RenderTheFat, Saponification, SqueakyClean, TestingCenter, TestingComplete, ThinkWithPortals, WeightedCube,
    BossRaid, BossVantosh, BossSleepyStar, BossFirehouse, JorvEndgame, RepulsionBatch, LatteBottle,
    PropulsionBatch, SlipstreamBatch,
    COUNT // no quest; from the rules: every quest is complete
};

inline constexpr int kAdventureQuestCount = 85;
inline constexpr int kAdventureChapterCount = 15;

// The material side of an objective; item 0xFFFF marks a rule objective.
struct AdventureObjective {
    uint16_t item = 0xFFFF;
    int32_t count = 0;
};

struct AdventureQuestDef {
    const char* heading = "";
    const char* title = "";
    const char* notes = "";
    std::array<const char*, 3> objectiveText{};
    int32_t objectiveCount = 1;
    uint16_t iconItem = 0;
    const char* reward = "";
    uint64_t requiresMask = 0; // bit q: quest q (0..63); "requires" is a keyword
    float node[2] = {0, 0};  // column, row on the home page
    int32_t chapter = 0;
    std::array<AdventureObjective, 3> objectives{};
    uint64_t requiresHi = 0; // bit q - 64: quest q (64..84)
};

// Journal signal bits of AdventureJournalState::signals.
enum JournalSignal : uint32_t {
    JournalRaidDefeated = 1u << 0,
    JournalVisited = 1u << 1, // dimension 0; dimension d is this bit shifted up by d
    JournalSleepyStarDefeated = 1u << 16,
    JournalCurrentAimed = 1u << 17,
    JournalFluidMoved = 1u << 18,
    JournalHiatusShard = 1u << 19,
    JournalVezavaDefeated = 1u << 20,
    JournalCageOpened = 1u << 21,
    JournalVantoshDefeated = 1u << 22,
    JournalGelSprayed = 1u << 23,
    JournalArmourLubricated = 1u << 24,
    JournalArmourWashed = 1u << 25,
    JournalChamberComplete = 1u << 26,
    JournalChamberPortal = 1u << 27,
    JournalCubeButton = 1u << 28,
    JournalLatteBottled = 1u << 29,
    JournalFirehouseDefeated = 1u << 30,
};
// The visited bit of dimension d (0..14).
constexpr uint32_t journalVisited(int d) { return static_cast<uint32_t>(JournalVisited) << d; }

// One world's journal progress; all zero is a fresh journal.
struct AdventureJournalState {
    uint64_t completed = 0;
    uint32_t signals = 0;
    std::array<uint8_t, 64> observed{};
    uint64_t completedHi = 0;
    std::array<uint8_t, 64> observedHi{};

    bool operator==(const AdventureJournalState&) const = default;
};

// The facts the rules read, taken fresh each time they run.
struct AdventureContext {
    ArkProgression::Guidance guidance;
    bool gateOpen = false;
    uint64_t achievements = 0;
    bool carriesCompass = false;
    bool carriesOverworldShard = false;
    uint8_t shards = 0; // bit i: socket i's shard held or deposited
    int32_t dimension = -1;
    int32_t numeralSols = 0;
    int32_t compactFalls = 0;
    bool portalGun = false;
    std::unordered_map<uint16_t, int32_t> materials;
};

// The quest table (clamped to quest 84), the chapter pages and the graph.
const AdventureQuestDef& adventureQuestDef(AdventureQuest q);
const char* adventureChapterName(int page);
bool adventureQuestInChapter(AdventureQuest q, int page);
bool adventureQuestRequires(const AdventureQuestDef& def, AdventureQuest q);

bool adventureQuestComplete(const AdventureJournalState& state, AdventureQuest q);
bool adventureQuestAvailable(const AdventureJournalState& state, AdventureQuest q);
bool adventureObjectiveDone(const AdventureJournalState& state, const AdventureContext& context, AdventureQuest q,
                            int k);
int adventureMaterialCount(const AdventureContext& context, uint16_t item);
std::string adventureObjectiveCount(const AdventureContext& context, AdventureQuest q, int k);
std::string adventureProgressLine(const AdventureJournalState& state, const AdventureContext& context,
                                  AdventureQuest q);
std::string adventureHowLine(AdventureQuest q, int dimension);
int adventureQuestDimension(AdventureQuest q); // 15: none
const char* adventureDimensionName(int dim);
ArkProgression::Target adventureTrackingTarget(AdventureQuest q);
int adventureShardsSecured(const AdventureContext& context);
int adventureQuestsCompleted(const AdventureJournalState& state);
AdventureQuest activeAdventureQuest(const AdventureJournalState& state);
AdventureQuest activeAdventureQuest(const AdventureJournalState& state, const AdventureContext& context);
AdventureQuest nextAdventureStep(const AdventureJournalState& state, const AdventureContext& context);
// Records visits and seen objectives and completes quests; the quests this call
// completed, in completion order.
std::vector<AdventureQuest> updateAdventureJournal(AdventureJournalState& state, const AdventureContext& context);
// The Jade shard without the trip: once per world, only while none is carried.
bool claimJadeHiatusShard(AdventureJournalState& state, Inventory& inventory);

} // namespace tevak2
