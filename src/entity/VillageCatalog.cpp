// The village plan, one building per row.

#include "entity/VillageStructures.h"

namespace tevak2 {

namespace {

using B = VillageBuilding;

// Columns are positional and must follow the member order of VillageBuildingDef. Too many rows
// fail to compile, but too few leave zeroed entries at the end without an error. Nor does the
// compiler check that an enumerator appears once or matches its row's index. The coordinate pairs
// form a grid, 12 apart in the first number and 16 in the second, and no two rows share one.
// Within that grid (30, 24), (42, 24), (-42, 40) and (42, 40) are free, so a new building fits
// there without moving others.
constexpr VillageBuildingDef kBuildings[kVillageBuildingCount] = {
    {B::TownHall, "Town Hall", "Village directory, standing and public projects.", {-42, -24}, 4, 0},
    {B::BulletinBoard, "Bulletin Board", "Resident requests and rotating village jobs.", {-30, -24}, 3, 0},
    {B::Marketplace, "Marketplace", "Profession stalls and visiting merchants.", {-18, -24}, 4, 0},
    {B::Clinic, "Clinic", "Healers restore health and treat status effects.", {-6, -24}, 4, 0},
    {B::InnTavern, "Inn & Tavern", "Meals, beds, travelers and evening gossip.", {6, -24}, 4, 150},
    {B::Schoolhouse, "Schoolhouse", "Lessons improve skills and train apprentices.", {18, -24}, 4, 150},
    {B::Warehouse, "Warehouse", "Stores the settlement's shared supplies.", {30, -24}, 4, 0},
    {B::CommunityKitchen, "Community Kitchen", "Turns farm goods into village meals.", {42, -24}, 4, 0},
    {B::Farmstead, "Farmstead", "Fields, animal pens, irrigation and crop work.", {-42, -8}, 4, 0},
    {B::MiningLodge, "Mining Lodge", "Expeditions, ore storage and cave requests.", {-30, -8}, 4, 150},
    {B::Smithy, "Smithy", "Forges equipment from village materials.", {-18, -8}, 4, 150},
    {B::MechanicWorkshop, "Mechanic's Workshop", "Repairs machines and supplies components.", {-6, -8}, 4, 150},
    {B::GuardBarracks, "Guard Barracks", "Patrols, wanted notices and raid defense.", {6, -8}, 4, 150},
    {B::ApothecaryGarden, "Apothecary Garden", "Grows herbs and prepares remedies.", {18, -8}, 4, 150},
    {B::HunterCabin, "Hunter's Cabin", "Monster contracts and hunting trophies.", {30, -8}, 4, 150},
    {B::FishingPier, "Fishing Pier", "Fishing work, boats and the daily catch.", {42, -8}, 4, 150},
    {B::FestivalSquare, "Festival Square", "Markets, feasts, contests and celebrations.", {-42, 8}, 4, 400},
    {B::Bathhouse, "Bathhouse", "Restores residents after a long workday.", {-30, 8}, 4, 400},
    {B::Library, "Library & Archive", "Records discoveries and village history.", {-18, 8}, 4, 400},
    {B::MoonObservatory, "Moon Observatory", "Tracks lunar events and nighttime weather.", {-6, 8}, 4, 750},
    {B::VillageShrine, "Village Shrine", "Accepts offerings for a communal blessing.", {6, 8}, 4, 400},
    {B::MemorialGarden, "Memorial Garden", "Preserves the names of lost residents.", {18, 8}, 4, 400},
    {B::Theater, "Theater", "Hosts performances for residents and travelers.", {30, 8}, 4, 750},
    {B::Playground, "Playground", "A safe daytime gathering place for families.", {42, 8}, 4, 400},
    {B::VillageWell, "Village Well", "The settlement's clean communal water source.", {-42, 24}, 3, 0},
    {B::PostOffice, "Post Office", "Carries requests and gifts between settlements.", {-30, 24}, 4, 400},
    {B::CaravanStation, "Caravan Station", "Attracts travelers and moving residents.", {-18, 24}, 4, 400},
    {B::StormShelter, "Storm Shelter", "Protects villagers during raids and severe weather.", {-6, 24}, 4, 150},
    {B::ClockTower, "Clock Tower", "Rings for work, festivals, danger and curfew.", {6, 24}, 4, 750},
    {B::Sewers, "Sewer Works", "Improves sanitation through an underground network.", {18, 24}, 4, 400},
    {B::FarmerCottage, "Farmer Cottage", "A garden home with a small tool shed.", {-30, 40}, 4, 0},
    {B::MinerCottage, "Miner Cottage", "A stone-trimmed home displaying ore samples.", {-18, 40}, 4, 0},
    {B::GuardCottage, "Guard Cottage", "A reinforced home with a weapon rack.", {-6, 40}, 4, 0},
    {B::MerchantCottage, "Merchant Cottage", "A bright home with extra storage.", {6, 40}, 4, 0},
    {B::HealerCottage, "Healer Cottage", "A quiet home surrounded by herbs.", {18, 40}, 4, 0},
    {B::ArtisanCottage, "Artisan Cottage", "A decorated home shared by village makers.", {30, 40}, 4, 0},
};

} // namespace

// Hands out a view of the table, not a copy. The array has static storage, so the span stays valid
// for the whole run and may be kept; its elements are const. Its length is kVillageBuildingCount,
// and the rows come in the order written above. The last column does not rise steadily along the
// table: Moon Observatory with 750 stands before Village Shrine with 400. A loop that compares
// that column therefore has to look at each row and cannot stop at the first one above its limit.
std::span<const VillageBuildingDef> VillageStructures::catalog() { return kBuildings; }

} // namespace tevak2
