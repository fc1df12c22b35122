// Every kind lives ten seconds in a small pool-and-floor world without a
// crash; the kinds of the boss fights, the sea, the small wildlife and the
// village leave a trace that only their own step makes.

#include "support/EntityTestWorld.h"

#include "block/ItemIds.h"
#include "entity/EntityManager.h"
#include "entity/MobData.h"
#include "entity/Player.h"
#include "inventory/Inventory.h"
#include "world/DimId.h"
#include "world/World.h"

#include <glm/geometric.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace tevak2 {
namespace {

using K = EntityType;

// Runs each mob kind alone in a freshly built scene and then looks for evidence that its own
// behaviour ran. The scene is filled first, then a manager is made over its world, the mob is
// placed in water or on stone according to its kind, and after the updates a predicate from a
// table inspects the result. Kinds with no entry in that table are only required to get through
// the updates. A second test uses the same scene for two pets and their home.
struct CatalogueScene {
    World world;
    Player player;
    Inventory inventory;
};

// The water must be filled after the stone, because it replaces part of it: cells -6 to -2 on both
// axes, three deep, with one layer of stone left beneath. The floor's top is y 64.
void buildCatalogueScene(CatalogueScene& s)
{
    testsupport::fillCells(s.world, {-14, 60, -14}, {14, 63, 14}, BlockId::Stone);
    testsupport::fillCells(s.world, {-6, 61, -6}, {-2, 63, -2}, BlockId::Water);
    testsupport::markGenerated(s.world);
    s.player.pos = {9.5f, 64.0f, 9.5f};
    s.player.mode = GameMode::Survival;
    s.player.syncCamera();
}

// Entries that are no longer alive can still be in the list, so the flag is checked along with the
// type.
int livingOf(const EntityManager& m, K t)
{
    return static_cast<int>(std::count_if(m.entities().begin(), m.entities().end(),
                                          [t](const Entity& e) { return e.alive && e.type == t; }));
}

// A focus within half a block of the world's origin counts as unset, so a real goal that close to
// it would not be noticed.
bool roams(const Entity& e) { return glm::length(e.focusPos) > 0.5f; }

// A swimmer's own step wishes at exactly its speed while in the liquid.
bool swimsAtSpeed(const Entity& e) { return std::abs(glm::length(e.wishDir) - mobDef(e.type).moveSpeed) < 0.01f; }

using CatalogueTrace = std::function<bool(const EntityManager&, const Entity&)>;

// Maps a kind to the predicate that must hold after its run. The predicate gets the manager as
// well as the mob because some kinds leave their evidence in others: the DungwormQueen passes when
// a living Dungworm exists. A new entry should test something that a freshly spawned mob does not
// already show.
const std::map<K, CatalogueTrace>& catalogueTraces()
{
    static const std::map<K, CatalogueTrace> traces = {
        {K::Zorvek, [](const EntityManager&, const Entity& e) { return e.variant == 1; }},
        {K::Zuvovoz, [](const EntityManager&, const Entity& e) { return e.specialUsed && e.mirroredMaxHealth > 0.0f; }},
        {K::Scatling, [](const EntityManager&, const Entity& e) { return swimsAtSpeed(e); }},
        {K::CornbackScatling, [](const EntityManager&, const Entity& e) { return swimsAtSpeed(e); }},
        {K::DungBubble, [](const EntityManager&, const Entity& e) { return swimsAtSpeed(e); }},
        {K::SterlingScatlord, [](const EntityManager&, const Entity& e) { return swimsAtSpeed(e); }},
        {K::StoolCrab, [](const EntityManager&, const Entity& e) { return swimsAtSpeed(e); }},
        {K::PipeEel, [](const EntityManager&, const Entity& e) { return swimsAtSpeed(e); }},
        {K::Dungworm, [](const EntityManager&, const Entity& e) { return roams(e); }},
        {K::ScatlingTrader, [](const EntityManager&, const Entity& e) { return roams(e); }},
        {K::Scavenger, [](const EntityManager&, const Entity& e) { return roams(e); }},
        {K::SepticTank, [](const EntityManager&, const Entity& e) { return e.variant == 3 && e.shielded; }},
        {K::DungwormQueen, [](const EntityManager& m, const Entity&) { return livingOf(m, K::Dungworm) > 0; }},
        {K::GreatClog, [](const EntityManager& m, const Entity&) { return livingOf(m, K::Clogling) > 0; }},
        {K::Bird, [](const EntityManager&, const Entity& e) { return roams(e); }},
        {K::MethaneFirefly, [](const EntityManager&, const Entity& e) { return roams(e); }},
        {K::EmberMoth, [](const EntityManager&, const Entity& e) { return roams(e); }},
        {K::TumbleBean, [](const EntityManager&, const Entity& e) { return roams(e); }},
        {K::CoffinRabbit, [](const EntityManager&, const Entity& e) { return roams(e); }},
        {K::Numeral, [](const EntityManager&, const Entity& e) { return e.cosmeticColor != Entity{}.cosmeticColor; }},
        {K::Vezava, [](const EntityManager&, const Entity& e) { return e.specialCd > 0.0f; }},
        {K::Vantosh, [](const EntityManager& m, const Entity&) { return livingOf(m, K::VantoshFurry) > 0; }},
        {K::Boymoder,
         [](const EntityManager&, const Entity& e) { return e.displayMain == items::CervicalDislocator; }},
        {K::Winter, [](const EntityManager&, const Entity& e) { return glm::length(e.strollGoal) > 0.01f; }},
    };
    return traces;
}

glm::vec3 catalogueSpawnPoint(K t)
{
    static const K swimmers[] = {K::Scatling, K::CornbackScatling, K::DungBubble, K::SterlingScatlord,
                                 K::StoolCrab,  K::PipeEel,          K::Boymoder,   K::Winter,
                                 K::Fish};
    // This point lies inside the pool, whose water fills y 61 to 64; kinds not listed stand on the
    // stone at y 64. A kind tested with swimsAtSpeed has to be in the list, since that wish is
    // made only in liquid.
    if (std::find(std::begin(swimmers), std::end(swimmers), t) != std::end(swimmers))
        return {-3.5f, 61.6f, -3.5f};
    return {0.5f, 64.0f, 0.5f};
}

TEST(MobCatalogue, EveryKindLivesTenSecondsAndTheCatalogueKindsRunTheirOwnStep)
{
    testsupport::initBlockTables();
    for (int i = 0; i < static_cast<int>(K::COUNT); ++i) {
        const K t = static_cast<K>(i);
        // A new scene for each kind keeps creatures, damage and items left by one run out of the
        // next.
        CatalogueScene s;
        buildCatalogueScene(s);
        // The first dimension that admits the kind; the retired ones hatch dead anywhere.
        int dim = 0;
        // The search stops at 14 when no dimension admits the kind, and the manager is then built
        // with that value.
        while (dim < 14 && !EntityManager::canExistInDimension(t, static_cast<DimId>(dim)))
            ++dim;
        // The kind's index is added to the seed, so each kind has its own repeatable run.
        EntityManager m(s.world, 0xCA7A0000u + static_cast<uint32_t>(i), static_cast<DimId>(dim));
        Entity& fresh = m.spawn(t, catalogueSpawnPoint(t));
        // Provoked, so the sea's hunters act by their own step and not the sea's calm.
        fresh.angry = true;
        // The alert is set to 30, well above the ten seconds simulated here.
        fresh.alert = 30.0f;
        // The id is kept for finding the mob later, because the updates can add and remove
        // entities.
        const uint32_t id = fresh.netId;
        // Forty steps of 0.25 make the ten seconds, with the time passed in running from 0.25 to
        // 10.
        for (int step = 0; step < 40; ++step)
            m.update(s.player, s.inventory, 0.25f, 0.25 * (step + 1), true, true, false, {}, 0.5f);
        const auto trace = catalogueTraces().find(t);
        if (trace == catalogueTraces().end())
            continue;
        const Entity* e = m.entityByNetId(id);
        // A missing mob is reported without ending the test, so the remaining kinds still run; the
        // check below then guards the use of the pointer.
        EXPECT_NE(e, nullptr) << "kind " << i << " vanished";
        if (e != nullptr) {
            EXPECT_TRUE(trace->second(m, *e)) << "kind " << i << " shows no trace of its own step";
        }
    }
}

TEST(MobCatalogue, VillagePetWalksHomeAndALostOneIsHeldThere)
{
    testsupport::initBlockTables();
    CatalogueScene s;
    buildCatalogueScene(s);
    EntityManager m(s.world, 0xCA7A5E7u, DimId::Overworld);
    // The two pets differ only in bit 0x20 of their variant. Both start six blocks west of the
    // same home, so the different endings come from that bit.
    for (const uint8_t bits : {uint8_t{0x40}, uint8_t{0x60}}) {
        Entity& pet = m.spawn(K::Kith47, {0.5f, 64.0f, 0.5f});
        pet.variant = bits;
        pet.homePos = {6.5f, 64.0f, 0.5f};
    }
    for (int step = 0; step < 40; ++step)
        m.update(s.player, s.inventory, 0.25f, 0.25 * (step + 1), false, true, false, {}, 0.5f);
    // The indices follow the spawn order: the pet with 0x40 is first and the one with 0x60 second.
    const Entity& walker = m.entities()[0];
    const Entity& lost = m.entities()[1];
    // The walker only has to come within 1.5 blocks of home, while the lost one must be at the
    // exact spot and wish for no movement.
    EXPECT_LT(glm::length(walker.pos - walker.homePos), 1.5f);
    EXPECT_LT(glm::length(lost.pos - lost.homePos), 0.01f);
    EXPECT_EQ(lost.wishDir, glm::vec3(0.0f));
}

} // namespace
} // namespace tevak2
