#pragma once

// The loot sort of a generated chest. Stamped chests are bare blocks; the kind
// of a position, rolled with a seed from that position, gives their contents.

#include <cstdint>

namespace tevak2 {

enum class LootKind : uint8_t {
    None = 0,
    DungeonChest = 1,
    VillageChest = 2, // no position yields it; it exists for the rolls
    BunPalaceChest = 3,
    FryDepotChest = 4,
    SteelMillChest = 5,
    FarmersMarketChest = 6,
    BiscuitBarnChest = 7,
    DataCenterChest = 8,
    BusStationChest = 9, // the car dealership's chest
    FirehouseChest = 10,
    MapleMugChest = 11,
    StrongholdChest = 12,
    SecondCacheChest = 13,
    SecondReliquaryChest = 14,
    SecondVaultChest = 15,
    JadeCityChest = 16,
    CornPalaceChest = 17,
    SewerPipeChest = 18,
    CloudRuinChest = 19,
    ScatlingSettlementChest = 20,
    SepticVaultChest = 21,
    PumpStationChest = 22,
    GarbageCompactorChest = 23,
    DungwormBurrowChest = 24,
    WorldCupStadiumChest = 25,
    GrandPurifierChest = 26,
    BisonStadiumChest = 27,
    ZodazedLocker = 28,
    ZodazedFortress = 29,
    LatteRoomChest = 30,
    BobLairChest = 31,
    BoymoderShrineChest = 32,
};

inline constexpr int kLootKindCount = 33;

} // namespace tevak2
