/*
 * Answers questions about the village plan from the rows of catalog(), which get indexes by the
 * enum's value, so the rows must stand in enum order. Prosperity thresholds in those rows decide
 * what is open, how far a site has come and what is built next. For a resident's whereabouts, the
 * hour gives a routine, the routine gives a building, and a hash of the identity gives a spot near
 * it. Nothing is stored here, so the same inputs lead to the same place.
 */
#include "entity/VillageStructures.h"

#include <algorithm>
#include <cstdlib>

namespace tevak2 {

namespace {

using B = VillageBuilding;

// The eight entries match the & 7 mask in destinationOffset; change the two together.
constexpr B kSocialPlaces[8] = {B::FestivalSquare, B::Bathhouse,  B::Library,    B::VillageShrine,
                                B::MemorialGarden, B::Theater,    B::Playground, B::InnTavern};

} // namespace

const VillageBuildingDef& VillageStructures::get(VillageBuilding b)
{
    const auto rows = catalog();
    // The catalog needs at least one row: on an empty one size() - 1 wraps around and the index
    // falls outside.
    return rows[std::min<size_t>(static_cast<size_t>(b), rows.size() - 1)];
}

const VillageBuildingDef* VillageStructures::atOffset(const glm::ivec2& o)
{
    for (const VillageBuildingDef& d : catalog()) {
        // o.y holds z. A halfSize of 2 covers five blocks on each axis, and where footprints
        // overlap the earlier row wins.
        if (std::abs(o.x - d.offset.x) <= d.halfSize && std::abs(o.y - d.offset.y) <= d.halfSize)
            return &d;
    }
    return nullptr;
}

bool VillageStructures::unlocked(VillageBuilding b, int32_t prosperity)
{
    return prosperity >= get(b).unlockProsperity;
}

int VillageStructures::constructionStage(VillageBuilding b, int32_t progress)
{
    // Thirds are compared by multiplying, in 64 bits so that 3 * p can't overflow. With a
    // threshold of 100, progress 33 is stage 0, 34 to 66 is stage 1, 67 to 99 is stage 2 and 100
    // is stage 3.
    const int64_t c = get(b).unlockProsperity;
    const int64_t p = progress;
    if (c <= 0 || p >= c)
        return 3;
    if (3 * p < c)
        return 0;
    if (3 * p < 2 * c)
        return 1;
    return 2;
}

std::optional<VillageBuildingDef> VillageStructures::nextProject(int32_t prosperity)
{
    std::optional<VillageBuildingDef> best;
    for (const VillageBuildingDef& d : catalog()) {
        // Buildings open from the start are never projects, and the strict comparison keeps the
        // earlier row when two share a threshold.
        if (d.unlockProsperity > 0 && prosperity < d.unlockProsperity &&
            (!best || d.unlockProsperity < best->unlockProsperity))
            best = d;
    }
    return best;
}

int32_t VillageStructures::nextUnlockProsperity(int32_t prosperity)
{
    const auto next = nextProject(prosperity);
    return next ? next->unlockProsperity : 1000;
}

VillageBuilding VillageStructures::professionBuilding(VillagerProfession profession)
{
    switch (profession) {
    case VillagerProfession::Farmer: return B::Farmstead;
    case VillagerProfession::Miner: return B::MiningLodge;
    case VillagerProfession::Guard: return B::GuardBarracks;
    case VillagerProfession::Merchant: return B::Marketplace;
    case VillagerProfession::Mechanic: return B::MechanicWorkshop;
    case VillagerProfession::Healer: return B::Clinic;
    default: return B::TownHall;
    }
}

VillageBuilding VillageStructures::residence(uint32_t identity)
{
    // Values 30 to 35 are the six cottages; renumbering the enum breaks this. The profession plays
    // no part in the choice.
    return static_cast<B>(30 + VillagerLife::identityHash(identity) % 6);
}

glm::vec3 VillageStructures::destinationOffset(VillagerProfession profession, uint32_t identity, float dayFraction)
{
    B building = B::TownHall;
    switch (VillagerLife::routineAt(dayFraction)) {
    case VillagerRoutine::Breakfast: building = B::CommunityKitchen; break;
    case VillagerRoutine::Work: building = professionBuilding(profession); break;
    case VillagerRoutine::Social: building = kSocialPlaces[VillagerLife::identityHash(identity ^ 0x50C1A1u) & 7]; break;
    case VillagerRoutine::Sleep:
    case VillagerRoutine::Home: building = residence(identity); break;
    }
    // Mixing the building into the hash gives a resident a separate spot for each building. One
    // byte of it per axis maps 0..255 to -2..+2 blocks.
    const uint32_t h = VillagerLife::identityHash(identity ^ (static_cast<uint32_t>(building) << 17));
    const float dx = (static_cast<float>(h & 255) / 255.0f - 0.5f) * 4.0f;
    const float dz = (static_cast<float>((h >> 8) & 255) / 255.0f - 0.5f) * 4.0f;
    const glm::ivec2 o = get(building).offset;
    return {static_cast<float>(o.x) + dx, 0.0f, static_cast<float>(o.y) + dz};
}

} // namespace tevak2
