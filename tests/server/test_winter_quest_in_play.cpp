// The winter quest's stop handler: stages in their order, at the one village
// the quest began at, a save asked for on every change, the reward once.

#include "block/BlockId.h"
#include "block/ItemIds.h"
#include "dimension/Dimension.h"
#include "entity/Entity.h"
#include "game/progression/WinterQuest.h"
#include "server/WinterQuestInPlay.h"
#include "server/WorldSession.h"
#include "world/World.h"
#include "world/gen/WorldGen.h"

#include "support/EntityTestWorld.h"

#include <gtest/gtest.h>

#include <memory>

using namespace tevak2;

namespace {

// The four blocks that make a village's flooded caves ready.
void floodCaves(World& world, const glm::ivec3& v)
{
    world.setBlock(v.x, v.y, v.z + 8, BlockId::Water);
    world.setBlock(v.x + 2, v.y - 5, v.z + 8, BlockId::PurpleIce);
    world.setBlock(v.x - 12, v.y - 5, v.z + 1, BlockId::Coral);
    world.setBlock(v.x, v.y - 7, v.z - 13, BlockId::CrystalBookcase);
}

} // namespace

TEST(WinterQuestInPlay, StopsWalkTheStagesInOrderAtTheirVillage)
{
    testsupport::initBlockTables();
    auto w = std::make_unique<WorldSession>();
    auto d = std::make_unique<Dimension>(DimId::Overworld, 1337u, "", false, GenMode::Overworld, SuperflatConfig{});
    ASSERT_NE(d->entities, nullptr);
    const glm::ivec3 v{40, 60, -24};
    const glm::ivec3 elsewhere = v + glm::ivec3(64, 0, 0);
    floodCaves(d->world, v);
    struct Step {
        uint8_t stop;
        bool atVillage;
        bool withPet;
        bool accepted;
        int stage;
    };
    const Step steps[] = {
        {WinterQuest::Ribbon, true, false, false, 0}, // Winter first
        {WinterQuest::Winter, false, false, false, 0}, // no flooded caves there
        {WinterQuest::Winter, true, false, true, 1},
        {WinterQuest::Shell, true, false, true, 1},    // out of order: nothing moves
        {WinterQuest::Ribbon, false, false, false, 1}, // another village
        {WinterQuest::Ribbon, true, false, true, 2},
        {WinterQuest::Shell, true, false, true, 3},
        {WinterQuest::Pet, true, false, false, 3},     // the pet itself must be there
        {WinterQuest::Pet, true, true, true, 4},
        {WinterQuest::Winter, true, false, true, 5},
        {WinterQuest::Winter, true, false, true, 5},   // the reward is given once
    };
    int row = 0;
    for (const Step& step : steps) {
        ++row;
        Entity* pet = step.withPet ? &WinterQuest::ensureRibbon(*d->entities, v) : nullptr;
        w->saveRequested = false;
        const int before = static_cast<int>(w->level.winterQuest.stage);
        EXPECT_EQ(winterQuestStop(*w, *d, step.stop, step.atVillage ? v : elsewhere, pet, 0), step.accepted)
            << "row " << row;
        EXPECT_EQ(static_cast<int>(w->level.winterQuest.stage), step.stage) << "row " << row;
        EXPECT_EQ(w->saveRequested, step.stage != before) << "row " << row;
    }
    EXPECT_EQ(glm::ivec3(w->level.winterQuest.village[0], w->level.winterQuest.village[1],
                         w->level.winterQuest.village[2]),
              v);
    EXPECT_EQ(w->inventory.count(items::RibbonFiber), 6);
    EXPECT_EQ(w->inventory.count(items::IceCream), 3);
}

// At the shell stage a lost pet that is gone (killed, unloaded) is put back by
// the shell or the shrine marker, so the rescue can always be finished.
TEST(WinterQuestInPlay, ShellAndShrineBringBackALostPetThatIsGone)
{
    testsupport::initBlockTables();
    for (const uint8_t stop : {WinterQuest::Shell, WinterQuest::Shrine}) {
        auto w = std::make_unique<WorldSession>();
        auto d = std::make_unique<Dimension>(DimId::Overworld, 1337u, "", false, GenMode::Overworld, SuperflatConfig{});
        ASSERT_NE(d->entities, nullptr);
        const glm::ivec3 v{40, 60, -24};
        floodCaves(d->world, v);
        for (const uint8_t s : {WinterQuest::Winter, WinterQuest::Ribbon, WinterQuest::Shell})
            ASSERT_TRUE(winterQuestStop(*w, *d, s, v, nullptr, 0));
        ASSERT_EQ(w->level.winterQuest.stage, WinterQuest::Stage::Rescue);
        auto lostPets = [&d] {
            int n = 0;
            for (const Entity& e : d->entities->entities())
                n += e.alive && (e.variant & WinterQuest::kPetLost) != 0;
            return n;
        };
        ASSERT_EQ(lostPets(), 1);
        for (Entity& e : d->entities->mutableEntities())
            e.alive = false;
        EXPECT_TRUE(winterQuestStop(*w, *d, stop, v, nullptr, 0)) << int(stop);
        EXPECT_EQ(lostPets(), 1) << int(stop);
        EXPECT_EQ(w->level.winterQuest.stage, WinterQuest::Stage::Rescue) << int(stop);
    }
}

// The stage announcer says one line for each stage of the quest and nothing
// for a byte that names none (a peer's answer may carry any).
TEST(WinterQuestInPlay, TheAnnouncerSpeaksOnlyForTheQuestsStages)
{
    auto w = std::make_unique<WorldSession>();
    for (int stage = 0; stage <= 7; ++stage) {
        onWinterQuestStage(*w, static_cast<WinterQuest::Stage>(stage), stage == 5);
        size_t lines = 0;
        for (const WorldEvent& e : w->events.take())
            lines += e.text.empty() ? 0 : 1;
        EXPECT_EQ(lines, stage >= 1 && stage <= 5 ? 1u : 0u) << "stage " << stage;
    }
}
