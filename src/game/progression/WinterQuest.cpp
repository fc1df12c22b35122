/*
 * Places the winter trail in the world as fixed offsets from a village anchor v, and moves the
 * lost pet between the shrine cave and the plaza. siteAt and ready only read blocks, while
 * ensureRibbon and reunite rewrite the pet entity. Nothing is stored here: a lost pet is
 * recognised by its variant bit and exact homePos, so both must keep coming from the same two
 * helpers.
 */
#include "game/progression/WinterQuest.h"

#include "block/BlockId.h"
#include "entity/Entity.h"
#include "entity/EntityManager.h"
#include "world/World.h"
#include "world/structures/Structures.h"

#include <cstdlib>

namespace tevak2 {

namespace {

constexpr auto kWinterPet = static_cast<EntityType>(47);

glm::ivec3 winterStopOffset(uint8_t stop)
{
    switch (stop) {
    case WinterQuest::Ribbon: return WinterQuest::kRibbon;
    case WinterQuest::Shell: return WinterQuest::kShell;
    case WinterQuest::Pet: return WinterQuest::kKith47;
    default: return WinterQuest::kShrine;
    }
}

BlockId winterStopBlock(uint8_t stop)
{
    switch (stop) {
    case WinterQuest::Ribbon: return WinterQuest::kRibbonBlock;
    case WinterQuest::Shell: return WinterQuest::kShellBlock;
    default: return WinterQuest::kShrineBlock;
    }
}

// Centred in the kKith47 cell, a twentieth of a block above its floor: anchor (100, 64, 200) gives
// about (100.5, 55.05, 189.5), which lies in cell (100, 55, 189).
glm::vec3 winterLostSpot(const glm::ivec3& v)
{
    return {v.x + 0.5f, v.y - 8.95f, v.z - 10.5f};
}

glm::vec3 winterHome(const glm::ivec3& v)
{
    return {v.x + 0.5f, static_cast<float>(v.y), v.z + 0.5f};
}

} // namespace

bool WinterQuest::ready(const World& world, const glm::ivec3& v)
{
    auto at = [&](const glm::ivec3& offset) { return world.getBlock(v.x + offset.x, v.y + offset.y, v.z + offset.z); };
    return at({0, 0, 8}) == BlockId::Water && at(kRibbon) == kRibbonBlock && at(kShell) == kShellBlock &&
           at(kShrine) == kShrineBlock;
}

bool WinterQuest::siteAt(const WorldGen& gen, const World& world, Stop stop, const glm::ivec3& p,
                         glm::ivec3& v)
{
    if (!Structures::boymoderVillageAt(gen, p.x, p.z, v))
        return false;
    switch (stop) {
    // Winter has no fixed cell, so a height within 6 blocks of the anchor is enough.
    case Winter: return std::abs(p.y - v.y) < 7;
    case Ribbon:
    case Shell:
    case Shrine:
        return p == v + winterStopOffset(stop) && world.getBlock(p.x, p.y, p.z) == winterStopBlock(stop);
    // The pet is an entity, so there is no clue block to compare.
    case Pet: return p == v + winterStopOffset(stop);
    default: return false;
    }
}

Entity& WinterQuest::ensureRibbon(EntityManager& mobs, const glm::ivec3& v)
{
    const glm::vec3 lost = winterLostSpot(v);
    const glm::vec3 home = winterHome(v);
    Entity* chosen = nullptr;
    // Counts untamed, unleashed pets at home; a village with just one keeps it, and a new pet is
    // spawned instead.
    int homeCount = 0;
    for (Entity& e : mobs.mutableEntities()) {
        if (!e.alive || e.type != kWinterPet)
            continue;
        // Makes repeated calls return the same pet, untouched.
        if ((e.variant & kPetLost) && e.homePos == lost)
            return e;
        // The village's second pet at home is the one that slips away.
        if (e.variant == kVillagePetKith47 && e.homePos == home && !e.tamed && !e.leashed && ++homeCount == 2 && !chosen)
            chosen = &e;
    }
    Entity& ribbon = chosen ? *chosen : mobs.spawn(kWinterPet, lost);
    ribbon.variant = kVillagePetKith47 | kPetLost;
    ribbon.homePos = lost;
    ribbon.pos = lost;
    ribbon.homeRadius = 1.0f;
    ribbon.wishDir = glm::vec3(0.0f);
    ribbon.vel = glm::vec3(0.0f);
    ribbon.yaw = 90.0f;
    return ribbon;
}

glm::vec3 WinterQuest::stepTarget(Stage stage, const glm::ivec3& v)
{
    const Stop stops[3] = {Ribbon, Shell, Pet};
    if (stage < Stage::Missing || stage > Stage::Rescue)
        return glm::vec3(v);
    // Stage 2 picks index 1, Shell: anchor (100, 64, 200) gives (88.5, 59.5, 201.5).
    return glm::vec3(v + winterStopOffset(stops[static_cast<uint8_t>(stage) - 1])) + glm::vec3(0.5f);
}

void WinterQuest::reunite(Entity& ribbon, const glm::ivec3& v)
{
    ribbon.variant = kVillagePetKith47;
    // With this exact position and the lost bit cleared, ensureRibbon counts it as a home pet
    // again.
    ribbon.homePos = winterHome(v);
    ribbon.homeRadius = 10.0f;
    ribbon.pos = {v.x + 3.5f, v.y + 0.1f, v.z + 3.5f};
    ribbon.wishDir = glm::vec3(0.0f);
    ribbon.vel = glm::vec3(0.0f);
}

} // namespace tevak2
