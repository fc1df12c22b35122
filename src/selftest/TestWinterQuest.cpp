/*
 * Checks the underwater Winter quest inside a freshly generated village. The entry point looks for
 * the village nearest the origin, builds the chunks around it, and hands the village position v to
 * the helpers, which add their quest offsets to it. Block checks come first, then the swim route,
 * the rays towards the markers and finally the pets, which live in the same world. Without a
 * village, nothing after the search runs.
 */
#include "block/BlockId.h"
#include "entity/Entity.h"
#include "entity/EntityManager.h"
#include "game/progression/WinterQuest.h"
#include "player/Raycast.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"
#include "world/Chunk.h"
#include "world/World.h"
#include "world/gen/GenMath.h"
#include "world/gen/WorldGen.h"
#include "world/structures/Structures.h"

#include <glm/geometric.hpp>

#include <memory>

namespace tevak2 {

namespace {

constexpr glm::ivec3 kRibbon = WinterQuest::kRibbon;
constexpr glm::ivec3 kShell = WinterQuest::kShell;
constexpr glm::ivec3 kShrine = WinterQuest::kShrine;
constexpr glm::ivec3 kKith47 = WinterQuest::kKith47;
constexpr BlockId kRibbonBlock = WinterQuest::kRibbonBlock;
constexpr BlockId kShellBlock = WinterQuest::kShellBlock;
constexpr BlockId kShrineBlock = WinterQuest::kShrineBlock;
constexpr auto kWinterPetType = static_cast<EntityType>(47);
// Consecutive waypoints differ on one axis, so the walk between them is a straight shaft or
// corridor. The first leg drops from y 1 to y -6 at x 0, z 8, relative to the village.
constexpr glm::ivec3 kWinterRoute[] = {{0, 1, 8},    {0, -6, 8},   {-10, -6, 8}, {-10, -6, -2}, {-10, -9, -2},
                                       {-1, -9, -2}, {-1, -9, -8}, {-1, -9, -11}, {0, -9, -11}};
constexpr glm::ivec3 kWinterVents[] = {{1, -4, 7}, {-8, -4, 7}, {-10, -4, 1}, {-2, -7, -2}, {2, -6, -11}};

BlockId winterBlock(const World& w, const glm::ivec3& c)
{
    return w.getBlock(c.x, c.y, c.z);
}

void checkWinterRoute(const World& world, const glm::ivec3& v)
{
    for (size_t i = 0; i + 1 < std::size(kWinterRoute); ++i) {
        glm::ivec3 c = v + kWinterRoute[i];
        const glm::ivec3 end = v + kWinterRoute[i + 1];
        for (;;) {
            // The cell above must be water too, so the route has to stay two cells high along its
            // whole length.
            CHECK(winterBlock(world, c) == BlockId::Water && winterBlock(world, c + glm::ivec3(0, 1, 0)) == BlockId::Water);
            if (c == end)
                break;
            // The sign of the remaining offset gives a one-cell step: (0, -7, 0) becomes (0, -1,
            // 0). The test for end comes first, so both ends of a leg are checked.
            c += glm::ivec3(glm::sign(glm::vec3(end - c)));
        }
    }
}

void checkWinterRay(const World& world, const glm::vec3& from, const glm::vec3& dir, const glm::ivec3& marker)
{
    const RaycastHit hit = raycast(world, from, dir, 3.2f, false);
    CHECK(hit.hit);
    CHECK(hit.cell == marker);
}

void winterPets(World& world, const glm::ivec3& v)
{
    auto mobs = std::make_unique<EntityManager>(world, 1337u, DimId::Overworld);
    const glm::vec3 home{v.x + 0.5f, static_cast<float>(v.y), v.z + 0.5f};
    uint32_t oldPet = 0;
    for (int i = 0; i < 2; ++i) {
        Entity& pet = mobs->spawn(kWinterPetType, glm::vec3(v) + glm::vec3(3.5f, 0.0f, 2.5f));
        pet.variant = WinterQuest::kVillagePetKith47;
        pet.homePos = home;
        // Overwritten on each pass, so it ends as the id of the second pet, the one ensureRibbon
        // is expected to pick.
        oldPet = pet.netId;
    }
    Entity& ribbon = WinterQuest::ensureRibbon(*mobs, v);
    CHECK(ribbon.netId == oldPet && WinterQuest::isLostVillagePet(ribbon.type, ribbon.variant));
    CHECK(glm::ivec3(glm::floor(ribbon.pos)) == v + kKith47);
    // A second call has to return the pet already converted, and the count stays at two, so
    // repeated calls must not add pets.
    CHECK(WinterQuest::ensureRibbon(*mobs, v).netId == oldPet && mobs->entities().size() == 2);
    WinterQuest::reunite(ribbon, v);
    CHECK(ribbon.variant == WinterQuest::kVillagePetKith47 && ribbon.homePos == home);
    CHECK(glm::distance(ribbon.pos, home) < 7.0f);
}

} // namespace

void testWinterQuest()
{
    selftest::describe("Winter's underwater quest and flooded route");
    const auto gen = std::make_unique<WorldGen>(1337u, GenMode::Overworld, SuperflatConfig{});
    glm::ivec3 v{0};
    const bool found = Structures::nearestBoymoderVillage(*gen, 0, 0, v);
    CHECK(found);
    // The offsets below mean nothing without a village, so the test ends here.
    if (!found)
        return;
    CHECK(WinterQuest::Winter == 0);
    CHECK(WinterQuest::Ribbon == 1);
    CHECK(WinterQuest::Shell == 2);
    CHECK(WinterQuest::Pet == 3);
    CHECK(WinterQuest::Shrine == 4);
    CHECK(WinterQuest::kVillagePetKith47 == 64);
    CHECK(WinterQuest::kPetLost == 0x20);
    CHECK((WinterQuest::kVillagePetKith47 & WinterQuest::kPetLost) == 0);
    CHECK(std::size(kWinterRoute) == 9);
    CHECK(std::size(kWinterVents) == 5);
    CHECK(static_cast<int>(kWinterPetType) == 47);

    auto world = std::make_unique<World>();
    // floorDiv rounds down, which matters at negative coordinates: with v.x = 5 the west edge -8
    // lies in chunk -1, while plain division would give 0 and leave that chunk out.
    for (int cz = gen::floorDiv(v.z - 14, 16); cz <= gen::floorDiv(v.z + 11, 16); ++cz)
        for (int cx = gen::floorDiv(v.x - 13, 16); cx <= gen::floorDiv(v.x + 5, 16); ++cx) {
            auto chunk = std::make_shared<Chunk>(ChunkPos{cx, cz});
            gen->generateChunk(*chunk);
            world->insertChunk(chunk);
        }
    CHECK(WinterQuest::ready(*world, v));

    glm::ivec3 site{0};
    CHECK(WinterQuest::siteAt(*gen, *world, WinterQuest::Ribbon, v + kRibbon, site) && site == v);
    // The shell's position must not pass as a ribbon site, so kind and position have to agree.
    CHECK(!WinterQuest::siteAt(*gen, *world, WinterQuest::Ribbon, v + kShell, site));

    CHECK(winterBlock(*world, v + kRibbon) == kRibbonBlock);
    CHECK(winterBlock(*world, v + kShell) == kShellBlock);
    CHECK(winterBlock(*world, v + kShrine) == kShrineBlock);
    CHECK(winterBlock(*world, v + glm::ivec3(-1, -10, -11)) == BlockId::LavenderMarble);
    CHECK(winterBlock(*world, v + glm::ivec3(-5, -8, -11)) == BlockId::Lumenite);
    CHECK(winterBlock(*world, v + glm::ivec3(5, -8, -11)) == BlockId::Lumenite);
    for (const glm::ivec3& vent : kWinterVents)
        CHECK(winterBlock(*world, v + vent) == BlockId::Lumenite);

    checkWinterRoute(*world, v);

    const glm::vec3 fv(v);
    checkWinterRay(*world, fv + glm::vec3(1.0f, -4.5f, 8.5f), {1, 0, 0}, v + kRibbon);
    checkWinterRay(*world, fv + glm::vec3(-10.0f, -4.5f, 1.5f), {-1, 0, 0}, v + kShell);
    checkWinterRay(*world, fv + glm::vec3(0.5f, -6.5f, -11.0f), {0, 0, -1}, v + kShrine);

    winterPets(*world, v);
}

} // namespace tevak2
