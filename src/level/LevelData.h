#pragma once

// The level record of a world save (everything of a world that is not chunk
// data) and its file, "level.dat". A plain value: copied and moved member by
// member, owning its lists and strings. The game keeps one for the running
// world on the main thread; the world list reads throw-away ones.

#include "block/ItemRegistry.h"
#include "block/CagedAnimalData.h"
#include "game/progression/ArkProgression.h"
#include "world/gen/Dodivuv.h"
#include "world/GameRules.h"
#include "game/portalguns/JorvSample.h"
#include "game/portalguns/PortalArsenal.h"
#include "game/progression/WinterQuest.h"
#include "entity/Player.h"
#include "world/dynamics/Fluid.h"
#include "world/themed/ScatlingCampaign.h"

#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tevak2 {

struct LevelData {
    struct Chest {
        int32_t dim = 0; // DimId
        int32_t x = 0, y = 0, z = 0;
        std::array<ItemStack, 27> slots{};
        bool operator==(const Chest&) const = default;
    };
    struct Grave {
        int32_t dim = 0;
        int32_t x = 0, y = 0, z = 0;
        std::vector<ItemStack> slots;
        bool operator==(const Grave&) const = default;
    };
    struct SavedMob {
        int32_t dim = 0;
        uint8_t type = 0;  // EntityType
        uint8_t flags = 0; // tamed, angry, shielded, summoned, rode, special, sticky, grandparent
        uint8_t variant = 0;
        uint32_t cosmeticColor = 0x66F7FFFF;
        bool leashed = false; // kept in a section of its own
        float x = 0.0f, y = 0.0f, z = 0.0f;
        float yaw = 0.0f;
        float health = 1.0f;
        float age = 0.0f;
        uint32_t familyId = 0, parentFamilyA = 0, parentFamilyB = 0;
        uint8_t familyGeneration = 0; // bits 0-3 the generation, bit 4 steroid stacks
        AnimalTraits traits;
        uint8_t traitOriginDimension = 0xFF;
        uint8_t traitOriginBiome = 0xFF;
        float manureTimer = 0.0f;
        glm::vec3 homePos{0.0f};
        float homeRadius = 0.0f;
        uint16_t equipMain = ITEM_NONE;
        std::array<uint16_t, 4> equipArmor{ITEM_NONE, ITEM_NONE, ITEM_NONE, ITEM_NONE};
        std::vector<ItemStack> inventory;
        bool operator==(const SavedMob&) const = default;
    };
    struct SavedCar {
        uint8_t model = 0;
        uint8_t slot = 0; // dealership slot
        double x = 0.0, y = 0.0, z = 0.0;
        float yaw = 0.0f;
        bool operator==(const SavedCar&) const = default;
    };
    struct SavedPollution {
        int32_t dim = 0;
        int32_t x = 0, z = 0; // chunk
        int32_t points = 0;   // 1..3000
        bool operator==(const SavedPollution&) const = default;
    };
    struct SavedAutomationItem {
        uint16_t item = ITEM_NONE;
        uint64_t count = 0;
        bool operator==(const SavedAutomationItem&) const = default;
    };
    struct SavedAutomationVault {
        int32_t dim = 0;
        int32_t x = 0, y = 0, z = 0;
        std::vector<SavedAutomationItem> items;
        bool operator==(const SavedAutomationVault&) const = default;
    };
    struct SavedMachineControl {
        int32_t dim = 0;
        int32_t hubX = 0, hubY = 0, hubZ = 0;
        int32_t machineX = 0, machineY = 0, machineZ = 0;
        int32_t recipe = 0;
        int32_t amount = 1;
        int32_t completed = 0;
        uint8_t flags = 0;
        std::string name; // at most 30 bytes
        bool operator==(const SavedMachineControl&) const = default;
    };
    struct FlyingFluid {
        uint32_t dimension = 0; // DimId
        uint32_t instance = 0;  // the dungeon run of dimension 10, else 0
        FluidParcel parcel;
        bool operator==(const FlyingFluid&) const = default;
    };
    // A fluid cell that was still waiting for its update when the world was
    // saved, so that the flow resumes where it stopped.
    struct FlowingCell {
        uint32_t dimension = 0; // DimId
        uint32_t instance = 0;  // the dungeon run of dimension 10, else 0
        glm::ivec3 cell{0};
        bool operator==(const FlowingCell&) const = default;
    };

    // World rules, quest and identity.
    GameRules gameRules;
    WinterQuest::State winterQuest;
    uint32_t seed = 1337;
    std::string worldName = "world";
    int32_t activeDim = 0; // DimId

    // The player.
    double px = 0.0, py = 80.0, pz = 0.0;
    float yaw = -90.0f, pitch = 0.0f;
    float health = 20.0f, hunger = 20.0f;
    int32_t gamemode = 1;
    int32_t difficulty = 2;
    float timeOfDay = 0.3f;
    std::array<ItemStack, 41> inv{}; // 0-8 hotbar, 9-35 first storage page, 36-39 armour, 40 offhand
    ItemStack booty;
    std::vector<ItemStack> backpack;  // further storage, non-empty stacks in page order
    std::vector<ItemStack> favorites; // id: the item, count: its favourite tier

    // Placed things and residents of the dimensions.
    std::vector<Chest> chests;
    std::vector<Grave> graves;
    std::vector<SavedPollution> pollution;
    std::vector<SavedAutomationVault> automationVaults;
    std::vector<SavedMachineControl> machineControls;
    std::vector<SavedMob> mobs;

    // More of the player.
    float playTime = 0.0f;
    int32_t lastBiome = -1;
    PlayerStat attackStat, defenseStat, speedStat, healthStat;
    bool busActive = false;
    double busX = 0.0, busY = 0.0, busZ = 0.0;
    float busYaw = 0.0f;
    PlayerStat miningStat;
    float rainLevel = 0.0f;
    int32_t xp = 0;
    float saturation = 5.0f;
    float air = 10.0f;
    uint64_t achievements = 0;
    uint64_t eatenFoodsLo = 0, eatenFoodsHi = 0;
    bool skyblockReturnValid = false;
    std::array<ItemStack, 41> skyblockReturnInv{};
    std::vector<ItemStack> skyblockReturnBackpack;
    bool campfireSpawnValid = false;
    int32_t campfireSpawnDim = 0, campfireSpawnX = 0, campfireSpawnY = 0, campfireSpawnZ = 0;

    // Generation and journal.
    uint32_t worldGenVersion = 0;
    uint32_t worldGenMode = 0; // GenMode
    std::string superflatLayers = "bedrock:1,dirt:3,grass:1";
    uint32_t superflatBiome = 2;
    uint64_t journalCompleted = 0;
    uint64_t journalCompletedHi = 0;
    std::array<uint8_t, 64> journalObservedHi{};
    float armorLube = 0.0f;
    std::vector<JorvSample> jorvSamples;
    uint8_t crucibleChamberReached = 0;
    bool crucibleComplete = false, crucibleLoanerOut = false;
    std::array<float, 3> gelSpray{};
    uint32_t mainBossesDefeated = 0;
    bool latteReturnValid = false;
    uint8_t latteReturnDim = 0;
    bool latteGateFound = false;
    glm::vec3 latteReturnPoint{0.0f};
    ItemStack compass;
    std::vector<uint8_t> compassPins;
    uint8_t crucibleLayoutRevision = 0;
    bool crucibleReturnValid = false;
    uint8_t crucibleReturnDim = 0;
    glm::vec3 crucibleReturnPoint{0.0f};
    std::array<uint8_t, 64> journalObserved{};
    uint32_t journalSignals = 0;
    uint8_t tutorialStage = 0;
    uint16_t tutorialBridgeBlocks = 0;
    bool journalEnabled = true;

    // Death, rules and return points.
    bool lastDeathValid = false;
    int32_t lastDeathDim = 0;
    double lastDeathX = 0.0, lastDeathY = 0.0, lastDeathZ = 0.0;
    bool keepItemsOnDeath = true, alwaysDay = false, journalRewardsEnabled = true;
    bool infernoReturnValid = false;
    double infernoReturnX = 0.0, infernoReturnY = 80.0, infernoReturnZ = 0.0;
    // The return warp the Inferno built beside the first safe landing there.
    bool infernoWarpValid = false;
    glm::ivec3 infernoWarp{0};
    ScatlingCampaignState scatlingCampaign;
    // The Scatling sea's arrival lines were shown: its dock greets no more.
    bool scatlingArrived = false;
    // The world pass hides the sewer beacon once it has served. No rule of the
    // sewer sets it or gives it a place in the level file: it stays clear.
    bool sewerBeaconDone = false;
    uint32_t solLives = 4, solKills = 0;
    bool nightmareLocked = false, dealershipShotgunTaken = false;
    uint8_t dealershipCarsTaken = 0;
    std::vector<SavedCar> cars;
    uint8_t jadeTechStage = 0xFF;
    uint8_t jadeProgress = 0; // Jade milestones reached, one bit each (kJadeRefineMilestone)
    uint8_t selectedHotbar = 0; // the hotbar slot in hand, 0..8
    bool jadeSpawnValid = false;
    int32_t jadeSpawnX = 0, jadeSpawnY = 80, jadeSpawnZ = 0;
    bool jadeBound = false;
    std::array<std::array<uint32_t, 10>, 32> dungeonKills{};
    bool dungeonResumeValid = false;
    uint8_t dungeonElement = 0;
    uint32_t dungeonSeed = 0;
    std::string dungeonInstanceId;
    int32_t dungeonSourceX = 0, dungeonSourceY = 0, dungeonSourceZ = 0;
    // The id the saved run had when it was saved: its airborne fluids and
    // waiting cells are keyed by it. 0 in files that did not keep it.
    uint32_t dungeonRunId = 0;
    int32_t villagerReputation = 0;
    uint16_t villageProsperity = 0, villagerTrades = 0, villagersHelped = 0, villagerThefts = 0;
    uint32_t jorvPocketSeed = 0, jorvPocketSerial = 0;
    bool jorvReturnValid = false;
    int32_t jorvReturnDim = 0;
    double jorvReturnX = 0.5, jorvReturnY = 82.0, jorvReturnZ = 0.5;
    uint64_t achievementsHigh = 0;
    bool tetrominoStarterGranted = false;
    // One bit each of the world's lasting marks (kLevelArkBusPlaced). Files
    // before T2MQ kept the bus's mark in its achievement's bit.
    uint8_t levelFlags = 0;

    // Stories, portals and player extras.
    DodivuvState dodivuv;
    bool dodivuvConfiscated = false;
    uint8_t dodivuvAppliedRuins = 0;
    std::vector<ItemStack> dodivuvEscrow;
    bool zodazedReturnValid = false;
    int32_t zodazedReturnDim = 0;
    double zodazedReturnX = 0.5, zodazedReturnY = 90.0, zodazedReturnZ = 0.5;
    PortalArsenal portals;
    std::vector<FlyingFluid> flyingFluids;
    std::vector<FlowingCell> flowingCells;
    uint8_t zodazedPlacementDirection = 0, compactPlacementDirection = 1;
    ArkProgression::State progression;
    ArkProgression::Guidance guidance;
    PlayerAttributes attributes;
    bool valid = false; // set by a complete load; never stored

    bool operator==(const LevelData&) const = default;
};

// The layout revision of the test-chamber wing that current saves hold.
inline constexpr uint8_t kLayoutRevision = 2;
// The Jade milestone of the first crude refined into rubber (jadeProgress).
inline constexpr uint8_t kJadeRefineMilestone = 0x20;
// The level's mark (levelFlags) that the Ark's bus reward was placed.
inline constexpr uint8_t kLevelArkBusPlaced = 0x40;

// Writes the whole record to path in the current format, replacing the file in
// one rename; false when it could not be written (the old file is then kept),
// with the system's reason in why.
bool saveLevel(const std::string& path, const LevelData& data);
bool saveLevel(const std::string& path, const LevelData& data, std::string& why);
// Fills a default-constructed record from a level file of any accepted version;
// false, with the record unchanged and the reason in why, when the file is
// missing, no regular file, larger than 256 MiB, of no accepted version, cut
// short or damaged. Files of the current version must end in their end marker,
// length and checksum. A refused file that is there is kept as
// "<path>.damaged[-N]" (before anything replaces it) and logged.
bool loadLevel(const std::string& path, LevelData& data);
bool loadLevel(const std::string& path, LevelData& data, std::string& why);
// The reading of loadLevel over bytes in memory; touches no file, logs nothing
// but records it had to leave out.
bool readLevelImage(const uint8_t* bytes, size_t size, LevelData& data, std::string& why);

// Clears the way for a new world in a folder whose "level.dat" cannot be read:
// the refused file is kept as "level.dat.damaged[-N]" and removed, or, when it is
// no regular file, moved to "level.dat.unreadable-<UTC time>". True when nothing
// unreadable is left in the way (also when there is no level file); false when
// it could not be moved.
bool setAsideUnreadableLevel(const std::string& worldFolder);

// A save left in the retired skyblock dimension goes back to the overworld
// with the inventory put aside on entering it plus everything carried there;
// false, with the record unchanged, for any other save.
bool retireSkyblockSave(LevelData& data);
// Brings a save of an older test-chamber layout to the current one (once).
void upgradeCrucibleLayout(LevelData& data);

inline bool shouldDropInventoryOnDeath(const LevelData& data)
{
    return !data.keepItemsOnDeath;
}

} // namespace tevak2
