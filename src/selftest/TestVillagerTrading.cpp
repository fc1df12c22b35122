/*
 * Checks the static tables and rules behind villages: building layout, construction stages, unlock
 * thresholds, daily routine, profiles and trade offers. Trades run against one real Inventory
 * whose contents carry over from each trade to the next, so those steps can't be reordered. A last
 * group spawns a villager and has a sneaking player interact with it, expecting no loot and no
 * change in reputation. The block and item tables are initialised before any of these groups runs.
 */
#include "selftest/EntityFixture.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"

#include "block/ItemIds.h"
#include "entity/VillageStructures.h"
#include "entity/VillagerLife.h"
#include "ui/VillagerTradeScreen.h"

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include <cstdlib>
#include <memory>
#include <span>
#include <string>

namespace tevak2 {

namespace {

// Compares each pair of buildings once by starting j after i. Squares are separate when the gap
// between centres exceeds the sum of the half sizes on at least one axis: half sizes 4 and 5 need
// centres at least 10 apart in x or in y.
void villageCatalogueChecks()
{
    const std::span<const VillageBuildingDef> buildings = VillageStructures::catalog();
    for (size_t i = 0; i < buildings.size(); ++i) {
        CHECK(buildings[i].name&&buildings[i].name[0]);
        // Compares addresses, not contents, so atOffset has to return a pointer into the same
        // storage that catalog() spans.
        CHECK(VillageStructures::atOffset(buildings[i].offset)==&buildings[i]);
        for (size_t j = i + 1; j < buildings.size(); ++j) {
            // Wrapping one side in std::string makes this compare the text; two raw char pointers
            // would only compare addresses.
            CHECK(std::string(buildings[i].name)!=buildings[j].name);
            // No two building squares touch or overlap.
            CHECK(std::abs(buildings[i].offset.x-buildings[j].offset.x)> buildings[i].halfSize+buildings[j].halfSize||
                  std::abs(buildings[i].offset.y-buildings[j].offset.y)> buildings[i].halfSize+buildings[j].halfSize);
        }
    }
    CHECK(std::string(VillageStructures::get(VillageBuilding::TownHall).name)=="Town Hall");
    CHECK(std::string(VillageStructures::get(VillageBuilding::Sewers).name)=="Sewer Works");
    CHECK(VillageStructures::constructionStage(VillageBuilding::InnTavern,0)==0);
    CHECK(VillageStructures::constructionStage(VillageBuilding::InnTavern,50)==1);
    CHECK(VillageStructures::constructionStage(VillageBuilding::InnTavern,100)==2);
    CHECK(VillageStructures::constructionStage(VillageBuilding::InnTavern,150)==3);
    // Each result is fed into the next call. Passing exactly 150 gives 400, so a threshold counts
    // as unlocked once it is reached.
    CHECK(VillageStructures::nextUnlockProsperity(0)==150);
    CHECK(VillageStructures::nextUnlockProsperity(150)==400);
    CHECK(VillageStructures::nextUnlockProsperity(400)==750);

    // Both offsets are found by display name and stay at (0, 0) if no building carries it, so
    // renaming either building affects the distance checks below.
    glm::ivec2 farm{0}, kitchen{0};
    for (const VillageBuildingDef& b : buildings) {
        if (std::string(b.name) == "Farmstead")
            farm = b.offset;
        if (std::string(b.name) == "Community Kitchen")
            kitchen = b.offset;
    }
    // Times 0.45 and 0.25 fall in the Work and Breakfast parts of the day, as the routineAt checks
    // show. The building offset is two-dimensional, and its y is compared with world z.
    const glm::vec3 farmerWork = VillageStructures::destinationOffset(VillagerProfession::Farmer, 0x1234u, 0.45f);
    const glm::vec3 breakfast =
        VillageStructures::destinationOffset(static_cast<VillagerProfession>(1), 0x1234u, 0.25f);
    CHECK(glm::distance(glm::vec2(farmerWork.x,farmerWork.z),glm::vec2(farm))<3.0f);
    CHECK(glm::distance(glm::vec2(breakfast.x,breakfast.z),glm::vec2(kitchen))<3.0f);
}

void villageTradeChecks()
{
    CHECK(VillagerTradeScreen::professionOffer(VillagerProfession::Farmer, 0).reward == items::Bread);
    CHECK(VillagerTradeScreen::professionOffer(VillagerProfession::Mechanic, 0).reward == items::RawWire);
    // The last argument moves the price both ways: at 60 the Guard asks for less than at 0, and at
    // -20 for more.
    CHECK(VillagerTradeScreen::professionOffer(VillagerProfession::Guard, 60).costCount <
          VillagerTradeScreen::professionOffer(VillagerProfession::Guard, 0).costCount);
    CHECK(VillagerTradeScreen::professionOffer(VillagerProfession::Guard, -20).costCount >
          VillagerTradeScreen::professionOffer(VillagerProfession::Guard, 0).costCount);

    // Emeralds earned here pay for the last trade: 3 from offer 0, 2 more from offer 1 and 1 from
    // offer 2 make 6.
    auto invStore = std::make_unique<Inventory>();
    Inventory& inv = *invStore;
    CHECK(!VillagerTradeScreen::performTrade(inv, 0));
    inv.add(items::Amphetamine, 1);
    CHECK(VillagerTradeScreen::performTrade(inv, 0));
    CHECK(inv.count(items::Amphetamine) == 0);
    CHECK(inv.count(items::Emerald) == 3);
    inv.add(items::PCP, 1);
    CHECK(VillagerTradeScreen::performTrade(inv, 1));
    CHECK(inv.count(items::PCP) == 0);
    CHECK(inv.count(items::Emerald) == 5);
    // The 5 emeralds held don't help, because this offer takes only its own cost item, of which
    // there is none yet.
    CHECK(!VillagerTradeScreen::performTrade(inv, 2));
    inv.add(items::RetroWeed, 2);
    CHECK(VillagerTradeScreen::performTrade(inv, 2));
    CHECK(inv.count(items::RetroWeed) == 0);
    CHECK(inv.count(items::Emerald) == 6);
    CHECK(!VillagerTradeScreen::performTrade(inv, 3));
    // Offer 3 costs 20 emeralds. The 6 held were refused just above; adding 14 reaches the price
    // exactly and the trade must leave none.
    inv.add(items::Emerald, 14);
    CHECK(VillagerTradeScreen::performTrade(inv, 3));
    CHECK(inv.count(items::Emerald) == 0);
    CHECK(inv.count(items::SteroidShot) == 1);
}

void villageTheftChecks()
{
    auto world = std::make_unique<World>();
    auto emStore = std::make_unique<EntityManager>(*world, 59110u, DimId::Overworld);
    EntityManager& em = *emStore;
    Entity& villager = em.spawn(EntityType::Villager, {0.5f, 65.0f, 0.5f});
    // The variant is the repeat count of the loop below, so a lower bound of 1 also ensures that
    // the loop runs at all.
    CHECK(villager.variant >= 1 && villager.variant <= 5);
    villager.yaw = 0.0f;
    int standing = 0;
    em.onReputationChange = [&standing](int delta, const std::string&) { standing += delta; };
    auto thiefStore = std::make_unique<Player>();
    Player& thief = *thiefStore;
    selftest::placePlayer(thief, {0.5f, 65.0f, 4.5f});
    thief.mode = GameMode::Creative;
    thief.difficulty = static_cast<Difficulty>(2);
    thief.sneaking = true;
    auto stolenStore = std::make_unique<Inventory>();
    Inventory& stolen = *stolenStore;
    // Every attempt must be turned down. The callback adds up all reputation changes, so standing
    // stays 0 only if none is reported or they cancel out.
    for (int i = 0; i < villager.variant; ++i)
        CHECK(!em.interactEntity(0, thief, stolen));
    CHECK(stolen.count(items::Emerald) == 0);
    CHECK(standing == 0);
    CHECK(!villager.alive);
}

} // namespace

void testVillagerTrading()
{
    selftest::describe("villager trading");
    selftest::initTables();
    CHECK(kVillageBuildingCount == 36);
    CHECK(static_cast<int>(EntityType::Villager) == 5);

    CHECK(VillagerTradeScreen::offer(0).cost == (ItemId)items::Amphetamine);
    CHECK(VillagerTradeScreen::offer(1).cost == (ItemId)items::PCP);
    CHECK(VillagerTradeScreen::offer(2).cost == (ItemId)items::RetroWeed);
    CHECK(VillagerTradeScreen::offer(3).cost == (ItemId)items::Emerald);
    CHECK(VillagerTradeScreen::offer(3).costCount == 20);
    CHECK(VillagerTradeScreen::offer(3).reward == (ItemId)items::SteroidShot);

    // One identity must give the same name each time. Neighbouring identities may share a name or
    // a profession, but not both.
    const VillagerProfile resident = VillagerLife::profile(0x12345678u);
    CHECK(resident.name == VillagerLife::profile(0x12345678u).name);
    CHECK(resident.name != VillagerLife::profile(0x12345679u).name ||
          resident.profession != VillagerLife::profile(0x12345679u).profession);

    // The sample times lie inside each part of the day, so the exact changeover times are not
    // pinned here.
    CHECK(VillagerLife::routineAt(0.10f) == VillagerRoutine::Sleep);
    CHECK(VillagerLife::routineAt(0.25f) == VillagerRoutine::Breakfast);
    CHECK(VillagerLife::routineAt(0.45f) == VillagerRoutine::Work);
    CHECK(VillagerLife::routineAt(0.72f) == VillagerRoutine::Social);
    CHECK(VillagerLife::routineAt(0.80f) == VillagerRoutine::Home);

    villageCatalogueChecks();
    villageTradeChecks();
    villageTheftChecks();
}

} // namespace tevak2
