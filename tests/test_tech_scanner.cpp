// The tech scanner's tick: five scans a second, the tutorial starting on the
// first tick in Jade and never elsewhere, survey and refine read off the
// inventory, and the oil field within 14 blocks counting as surveyed.

#include "EntityTestWorld.h"

#include "block/ItemIds.h"
#include "block/ItemRegistry.h"
#include "main/TechScanner.h"
#include "player/Player.h"
#include "ui/Chat.h"
#include "ui/Inventory.h"
#include "world/LevelData.h"
#include "world/gen/WorldGen.h"

#include <gtest/gtest.h>

using namespace tevak2;

namespace {

// A small world with a player and the scanner's references to it. The table and refs are built
// from the members declared above them, and members are initialised in that order, so moving a
// declaration could hand out parts that don't exist yet.
struct Rig {
    std::array<std::unique_ptr<Dimension>, kDimCount> slots;
    DimensionRuns runs;
    LevelData level;
    SuperflatConfig superflat;
    DimensionTable table{slots, runs, level, 11u, "", GenMode::Overworld, superflat, DimId::Jade, false, {}, {}};
    Player player;
    Inventory inventory;
    Chat chat;
    TechScannerState state;
    TechScannerRefs refs{table, player, inventory, level, chat, state};

    explicit Rig(DimId d)
    {
        testsupport::initBlockTables();
        ItemRegistry::init();
        // The active dimension is set to the one being created, so dim() finds it through
        // currentDimension.
        table.activeDim = d;
        getOrCreateDimension(table, d, false);
        player.pos = glm::vec3(0.5f, 300.0f, 0.5f);
    }
    Dimension& dim() { return *currentDimension(table); }
};

} // namespace

TEST(TechScanner, TutorialStartsInJadeOnlyAndScansFiveTimesASecond)
{
    Rig outside(DimId::Overworld);
    tickTechScanner(outside.refs, 10.0);
    // The stage value 255 stands for a tutorial not yet started; the first tick in Jade turns it
    // into 0.
    EXPECT_EQ(outside.level.jadeTechStage, 255) << "outside Jade the stage stays";
    EXPECT_FALSE(outside.state.aimingAtTech);

    Rig r(DimId::Jade);
    r.inventory.add(items::Rubber, 1);
    tickTechScanner(r.refs, 10.0);
    EXPECT_EQ(r.level.jadeTechStage, 0);
    EXPECT_DOUBLE_EQ(r.state.stageStart, 10.0);
    EXPECT_TRUE(r.state.signals.refine) << "rubber in the inventory";
    EXPECT_FALSE(r.state.signals.power);
    // Reading a signal can depend on another, so a false cable signal here does not mean that the
    // inventory was searched for it.
    EXPECT_FALSE(r.state.signals.cable) << "cable is not read without power";

    r.inventory.add(748, 1);
    // The last scan ran at 10.0, so this tick comes too early and the next one, 0.25 s after that
    // scan, reads the new item.
    tickTechScanner(r.refs, 10.1);
    EXPECT_FALSE(r.state.signals.survey) << "within 0.2 s nothing is read";
    tickTechScanner(r.refs, 10.25);
    EXPECT_TRUE(r.state.signals.survey) << "retired crude oil in the inventory";
}

TEST(TechScanner, OilFieldWithinFourteenBlocksIsSurveyed)
{
    Rig r(DimId::Jade);
    int fx = 0, fz = 0;
    // Finds the field nearest to the origin. The rigs in the loop use the same seed, so they have
    // this field too.
    ASSERT_TRUE(r.dim().generator().nearestJadeOilField(0, 0, fx, fz));
    struct Case {
        float dx;
        bool surveyed;
    };
    // Counts the rows that were really tested; without it, a skipped row would pass unnoticed.
    int checked = 0;
    // The limit is inclusive: exactly 14 counts and 14.05 does not. The player stands at height
    // 300 while the field lies on the surface, so the distance is measured horizontally.
    for (const Case c : {Case{14.0f, true}, Case{14.05f, false}}) {
        Rig q(DimId::Jade);
        q.player.pos = glm::vec3(static_cast<float>(fx) + c.dx, 300.0f, static_cast<float>(fz));
        int gx = 0, gz = 0;
        // The floor rounds down for negative positions too, where a plain cast would round towards
        // zero: -3.95 belongs to block -4, not -3.
        ASSERT_TRUE(q.dim().generator().nearestJadeOilField(static_cast<int>(std::floor(q.player.pos.x)), fz, gx, gz));
        if (gx != fx || gz != fz)
            continue; // another field is nearer from there
        tickTechScanner(q.refs, 1.0);
        ++checked;
        EXPECT_EQ(q.state.signals.survey, c.surveyed) << c.dx;
        // The field is recorded even when it is too far away to count as surveyed.
        EXPECT_TRUE(q.state.oilFieldValid);
        EXPECT_EQ(q.state.oilField.x, fx);
        EXPECT_EQ(q.state.oilField.y, q.dim().generator().surfaceHeight(fx, fz));
    }
    EXPECT_EQ(checked, 2);
}

TEST(TechScanner, AFixedStageNeverMovesAndAFinishedChainStops)
{
    Rig r(DimId::Jade);
    // Without this flag the first tick in Jade may set the stage; with it, 3 stays.
    r.refs.stageFixed = true;
    r.level.jadeTechStage = 3;
    tickTechScanner(r.refs, 1.0);
    EXPECT_EQ(r.level.jadeTechStage, 3);

    Rig done(DimId::Jade);
    // At stage 5 the rubber is not read, although it sets the refine signal in the first test, and
    // no chat line is written.
    done.level.jadeTechStage = 5;
    done.inventory.add(items::Rubber, 1);
    tickTechScanner(done.refs, 1.0);
    EXPECT_FALSE(done.state.signals.refine) << "the chain runs: no tutorial step";
    EXPECT_TRUE(done.chat.lines.empty());
}
