// The winter quest's record, its village caves and the lost pet.

#include "entity/Entity.h"
#include "entity/EntityManager.h"
#include "game/progression/WinterQuest.h"
#include "world/DimId.h"
#include "world/ByteIO.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace tevak2;

namespace {

// Block offsets and pet positions in the cave and ribbon tests are taken from this point, so
// moving it moves the whole scene. With y 60 the bookcase lands at 53 and the lost pet at 51.05.
constexpr glm::ivec3 kWinterVillage{40, 60, -24};

// The cast takes any byte, which lets the table below write stage 6, a value read() must refuse.
WinterQuest::State winterAt(uint8_t stage, int y)
{
    WinterQuest::State s;
    s.stage = static_cast<WinterQuest::Stage>(stage);
    s.village = {10, y, -20};
    return s;
}

} // namespace

TEST(WinterQuest, RecordRoundTripsAndRangesAreChecked)
{
    // A default state takes one byte. The stage 3 record further down takes 13, which fits a stage
    // byte and three 4-byte village coordinates.
    ByteWriter none;
    WinterQuest::write(none, WinterQuest::State{});
    EXPECT_EQ(none.data.size(), 1u);

    struct Case {
        uint8_t stage;
        int y;
        bool ok;
    };
    // Accepted edges sit beside refused ones: y 11 and 255 pass while 10 and 256 fail, and stage 5
    // passes while 6 fails at a y that stage 3 accepts.
    const Case cases[] = {{3, 40, true}, {3, 11, true}, {5, 255, true}, {3, 10, false}, {3, 256, false},
                          {6, 40, false}};
    for (const Case& c : cases) {
        ByteWriter w;
        WinterQuest::write(w, winterAt(c.stage, c.y));
        ByteReader r(w.data);
        // The target starts as stage 1 at y 99, which matches no case, so a read that fills in
        // fields before it finds the record bad shows up below.
        WinterQuest::State got = winterAt(1, 99);
        EXPECT_EQ(WinterQuest::read(r, got), c.ok) << int(c.stage) << " y " << c.y;
        EXPECT_EQ(got, c.ok ? winterAt(c.stage, c.y) : winterAt(1, 99)) << "a refused record changes nothing";
    }
    ByteWriter w;
    WinterQuest::write(w, winterAt(3, 40));
    EXPECT_EQ(w.data.size(), 13u);
    // One byte short of the full 13, so the last coordinate is cut and the read must fail.
    ByteReader cut(w.data.data(), 12);
    WinterQuest::State got;
    EXPECT_FALSE(WinterQuest::read(cut, got));
}

TEST(WinterQuest, CavesReadyOnlyWithAllFourBlocks)
{
    auto world = std::make_unique<World>();
    const glm::ivec3 v = kWinterVillage;
    EXPECT_FALSE(WinterQuest::ready(*world, v));
    world->setBlock(v.x, v.y, v.z + 8, BlockId::Water);
    world->setBlock(v.x + 2, v.y - 5, v.z + 8, BlockId::PurpleIce);
    world->setBlock(v.x - 12, v.y - 5, v.z + 1, BlockId::Coral);
    EXPECT_FALSE(WinterQuest::ready(*world, v)) << "no shrine bookcase yet";
    world->setBlock(v.x, v.y - 7, v.z - 13, BlockId::CrystalBookcase);
    EXPECT_TRUE(WinterQuest::ready(*world, v));
}

TEST(WinterQuest, RibbonIsPlacedOnceAndGoesHome)
{
    auto world = std::make_unique<World>();
    auto mobs = std::make_unique<EntityManager>(*world, 7u, DimId::Overworld);
    const glm::ivec3 v = kWinterVillage;
    const glm::vec3 home(v.x + 0.5f, static_cast<float>(v.y), v.z + 0.5f);
    for (int i = 0; i < 3; ++i) {
        Entity& pet = mobs->spawn(static_cast<EntityType>(47), home);
        pet.variant = WinterQuest::kVillagePetKith47;
        pet.homePos = home;
    }
    Entity& lost = WinterQuest::ensureRibbon(*mobs, v);
    const uint32_t id = lost.netId;
    EXPECT_EQ(lost.variant, 0x60);
    EXPECT_EQ(lost.pos, glm::vec3(v.x + 0.5f, v.y - 8.95f, v.z - 10.5f));
    EXPECT_EQ(&lost, &mobs->mutableEntities()[1]) << "the village's second pet slips away";
    // Counted after the first call, so the second call has to find the pet already placed and
    // return it under the same id.
    const size_t count = mobs->entities().size();
    EXPECT_EQ(WinterQuest::ensureRibbon(*mobs, v).netId, id);
    EXPECT_EQ(mobs->entities().size(), count) << "no second lost pet";

    WinterQuest::reunite(lost, v);
    EXPECT_EQ(lost.variant, WinterQuest::kVillagePetKith47);
    EXPECT_LT(glm::distance(lost.pos, lost.homePos), 7.0f);
}

// A tamed or leashed pet is the player's: never the one that slips away. The
// second of the others at home goes, or a new one when there is no second.
TEST(WinterQuest, RibbonIsNeverThePlayersPet)
{
    struct Case {
        int pets;
        int owned;    // index of the pet the player has
        bool leashed; // held on a lead rather than tamed
        int goes;     // index of the pet that slips away, -1 for a new one
    };
    // With 3 pets and pet 0 owned, the others are 1 and 2, so 2 goes. With 2 pets and pet 1 owned,
    // pet 0 is the lone other, so a new one is made.
    const Case cases[] = {
        {2, 1, false, -1}, {2, 1, true, -1}, {3, 1, false, 2}, {3, 0, true, 2}, {3, 2, false, 1},
    };
    auto world = std::make_unique<World>();
    const glm::ivec3 v = kWinterVillage;
    const glm::vec3 home(v.x + 0.5f, static_cast<float>(v.y), v.z + 0.5f);
    for (const Case& c : cases) {
        // The world is shared by the cases but the entities are not: pets left from an earlier
        // case would change which one counts as second.
        auto mobs = std::make_unique<EntityManager>(*world, 1337u, DimId::Overworld);
        std::vector<uint32_t> ids;
        for (int i = 0; i < c.pets; ++i) {
            // The pets stand 3 blocks along x and 2 along z from the home point, so being at home
            // does not depend on standing exactly on it.
            Entity& pet = mobs->spawn(static_cast<EntityType>(47), glm::vec3(v) + glm::vec3(3.5f, 0.0f, 2.5f));
            pet.variant = WinterQuest::kVillagePetKith47;
            pet.homePos = home;
            if (i == c.owned) {
                pet.tamed = !c.leashed;
                pet.leashed = c.leashed;
            }
            // Ids identify the pets after ensureRibbon has run, when it may have added one.
            ids.push_back(pet.netId);
        }
        const uint32_t ribbon = WinterQuest::ensureRibbon(*mobs, v).netId;
        const std::string label = std::to_string(c.pets) + " pets, owned " + std::to_string(c.owned);
        if (c.goes >= 0)
            EXPECT_EQ(ribbon, ids[static_cast<size_t>(c.goes)]) << label;
        else
            EXPECT_EQ(std::find(ids.begin(), ids.end(), ribbon), ids.end()) << label << ": a new pet slips away";
        const Entity* owned = mobs->entityByNetId(ids[static_cast<size_t>(c.owned)]);
        ASSERT_NE(owned, nullptr) << label;
        EXPECT_EQ(owned->variant, WinterQuest::kVillagePetKith47) << label;
        EXPECT_EQ(owned->homePos, home) << label << ": the player's pet stays at home";
    }
}
