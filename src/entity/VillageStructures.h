#pragma once

// The fixed plan of a village: 36 buildings around its centre, opened step
// by step as prosperity grows, and where residents go at each hour.

#include "entity/VillagerLife.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <optional>
#include <span>

namespace tevak2 {

enum class VillageBuilding : uint8_t {
    TownHall = 0,
    BulletinBoard = 1,
    Marketplace = 2,
    Clinic = 3,
    InnTavern = 4,
    Schoolhouse = 5,
    Warehouse = 6,
    CommunityKitchen = 7,
    Farmstead = 8,
    MiningLodge = 9,
    Smithy = 10,
    MechanicWorkshop = 11,
    GuardBarracks = 12,
    ApothecaryGarden = 13,
    HunterCabin = 14,
    FishingPier = 15,
    FestivalSquare = 16,
    Bathhouse = 17,
    Library = 18,
    MoonObservatory = 19,
    VillageShrine = 20,
    MemorialGarden = 21,
    Theater = 22,
    Playground = 23,
    VillageWell = 24,
    PostOffice = 25,
    CaravanStation = 26,
    StormShelter = 27,
    ClockTower = 28,
    Sewers = 29,
    FarmerCottage = 30,
    MinerCottage = 31,
    GuardCottage = 32,
    MerchantCottage = 33,
    HealerCottage = 34,
    ArtisanCottage = 35,
};

inline constexpr int kVillageBuildingCount = 36;

struct VillageBuildingDef {
    VillageBuilding building;
    const char* name;
    const char* description;
    glm::ivec2 offset;      // x and z from the village centre
    int32_t halfSize;       // footprint: offset +- halfSize, edges included
    int32_t unlockProsperity; // 0: open from the start
};

namespace VillageStructures {

std::span<const VillageBuildingDef> catalog();
// Values past the last building read the last row.
const VillageBuildingDef& get(VillageBuilding b);
// The first building whose footprint holds the offset from the centre; null when none does.
const VillageBuildingDef* atOffset(const glm::ivec2& offset);
bool unlocked(VillageBuilding b, int32_t prosperity);
// 0 foundation, 1 framing, 2 finishing, 3 open.
int constructionStage(VillageBuilding b, int32_t progress);
std::optional<VillageBuildingDef> nextProject(int32_t prosperity);
// 1000 once every building is open.
int32_t nextUnlockProsperity(int32_t prosperity);
// Where a resident stands at that hour, from the village centre (y is 0).
glm::vec3 destinationOffset(VillagerProfession profession, uint32_t identity, float dayFraction);
VillageBuilding professionBuilding(VillagerProfession profession);
VillageBuilding residence(uint32_t identity);

} // namespace VillageStructures

} // namespace tevak2
