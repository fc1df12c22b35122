// The tech scanner's tick: five scans a second, the tutorial starting on the
// first tick in Jade and never elsewhere, survey and refine read off the
// inventory, and the oil field within 14 blocks counting as surveyed.

#include "support/EntityTestWorld.h"

#include "block/ItemIds.h"
#include "block/ItemRegistry.h"
#include "server/TechScanner.h"
#include "server/WorldEvents.h"
#include "entity/Player.h"
#include "inventory/Inventory.h"
#include "level/LevelData.h"
#include "world/gen/WorldGen.h"

#include <gtest/gtest.h>

using namespace tevak2;

namespace {

// Drives the tech scanner over a small rig and checks the signals it reads, the tutorial stage it
// moves and the events it posts. The rig owns the dimension table, player, inventory, level,
// events and scanner state, and hands them to the scanner through refs, so what a tick changes is
// read straight off the rig's fields. Time is passed in by hand, which lets a test place a tick
// inside or past the 0.2 s between scans. Most state carries over between ticks on one rig, so
// independent cases build their own.
struct ScannerRig {
    std::array<std::unique_ptr<Dimension>, kDimCount> slots;
    DimensionRuns runs;
    LevelData level;
    SuperflatConfig superflat;
    // Members are initialised in the order they are declared, so slots, runs, level and superflat
    // must stay above table, and everything named in refs above refs.
    DimensionTable table{slots, runs, level, 11u, "", GenMode::Overworld, superflat, DimId::Jade, false, {}, {}};
    Player player;
    Inventory inventory;
    WorldEvents events;
    TechScannerState state;
    TechScannerRefs refs{table, player, inventory, level, events, state};

    explicit ScannerRig(DimId d)
    {
        // The block and item tables come first, because making the dimension and filling the
        // inventory both work with their ids.
        testsupport::initBlockTables();
        ItemRegistry::init();
        table.activeDim = d;
        getOrCreateDimension(table, d, false);
        player.pos = glm::vec3(0.5f, 300.0f, 0.5f);
    }
    Dimension& dim() { return *currentDimension(table); }
    // Reads the pending events without taking them, so a test can ask again and get the same
    // lines.
    std::vector<std::string> lines() const
    {
        std::vector<std::string> out;
        for (const WorldEvent& e : events.pending)
            if (e.kind == WorldEventKind::Chat)
                out.push_back(e.text);
        return out;
    }
    // Gives the volumes in the order the sounds were posted and leaves out sounds other than
    // Pickup.
    std::vector<float> stageVolumes() const
    {
        std::vector<float> out;
        for (const WorldEvent& e : events.pending)
            if (e.kind == WorldEventKind::Sound && e.sound == SoundId::Pickup)
                out.push_back(e.volume);
        return out;
    }
};

} // namespace

TEST(TechScanner, TutorialStartsInJadeOnlyAndScansFiveTimesASecond)
{
    ScannerRig outside(DimId::Overworld);
    tickTechScanner(outside.refs, 10.0);
    EXPECT_EQ(outside.level.jadeTechStage, 255) << "outside Jade the stage stays";
    EXPECT_FALSE(outside.state.aimingAtTech);

    ScannerRig r(DimId::Jade);
    r.inventory.add(items::Rubber, 1);
    tickTechScanner(r.refs, 10.0);
    // 255 stands for a tutorial not yet started. The rubber sets the refine signal, yet the stage
    // stops at 0 because the survey before it is not done.
    EXPECT_EQ(r.level.jadeTechStage, 0);
    EXPECT_DOUBLE_EQ(r.state.stageStart, 10.0);
    EXPECT_TRUE(r.state.signals.refine) << "rubber in the inventory";
    EXPECT_FALSE(r.state.signals.power);
    EXPECT_FALSE(r.state.signals.cable) << "cable is not read without power";

    // The last scan was at 10.0, so the tick at 10.1 is not due and misses the new item; at 10.25
    // the 0.2 s are over and it is read.
    r.inventory.add(748, 1);
    tickTechScanner(r.refs, 10.1);
    EXPECT_FALSE(r.state.signals.survey) << "within 0.2 s nothing is read";
    tickTechScanner(r.refs, 10.25);
    EXPECT_TRUE(r.state.signals.survey) << "retired crude oil in the inventory";
}

TEST(TechScanner, OilFieldWithinFourteenBlocksIsSurveyed)
{
    ScannerRig r(DimId::Jade);
    int fx = 0, fz = 0;
    ASSERT_TRUE(r.dim().generator().nearestJadeOilField(0, 0, fx, fz));
    struct Case {
        float dx;
        bool surveyed;
    };
    int checked = 0;
    for (const Case c : {Case{14.0f, true}, Case{14.05f, false}}) {
        ScannerRig q(DimId::Jade);
        // The player shares the field's z, so dx is the whole horizontal distance: 14.0 still
        // counts as surveyed and 14.05 does not, though the field itself is found in both cases.
        q.player.pos = glm::vec3(static_cast<float>(fx) + c.dx, 300.0f, static_cast<float>(fz));
        int gx = 0, gz = 0;
        // Floor and not a bare cast, which rounds towards zero: x = -5.95 lies in block -6, but a
        // cast would give -5.
        ASSERT_TRUE(q.dim().generator().nearestJadeOilField(static_cast<int>(std::floor(q.player.pos.x)), fz, gx, gz));
        if (gx != fx || gz != fz)
            continue; // another field is nearer from there
        tickTechScanner(q.refs, 1.0);
        ++checked;
        EXPECT_EQ(q.state.signals.survey, c.surveyed) << c.dx;
        EXPECT_TRUE(q.state.oilFieldValid);
        EXPECT_EQ(q.state.oilField.x, fx);
        EXPECT_EQ(q.state.oilField.y, q.dim().generator().surfaceHeight(fx, fz));
    }
    // The loop may skip a case, so this makes the test fail when either side of the limit went
    // unchecked.
    EXPECT_EQ(checked, 2);
}

TEST(TechScanner, AFixedStageNeverMovesAndAFinishedChainStops)
{
    ScannerRig r(DimId::Jade);
    r.refs.stageFixed = true;
    r.level.jadeTechStage = 3;
    tickTechScanner(r.refs, 1.0);
    EXPECT_EQ(r.level.jadeTechStage, 3);

    ScannerRig done(DimId::Jade);
    done.level.jadeTechStage = 5;
    done.inventory.add(items::Rubber, 1);
    tickTechScanner(done.refs, 1.0);
    // With stage 5 reached the inventory is not turned into signals any more, so even rubber
    // leaves refine false.
    EXPECT_FALSE(done.state.signals.refine) << "the chain runs: no tutorial step";
    EXPECT_TRUE(done.lines().empty());
}

TEST(TechScanner, StageChangesPlayTheirSoundAndTheLastPostsALine)
{
    struct Case {
        const char* name;
        DimId dim;
        uint8_t stage;
        bool crude, rubber, fixed;
        uint8_t after;
        std::vector<float> volumes;
        size_t lines;
    };
    // The volume tells the steps apart: 0.55 for a step along the way, 0.85 for the last, which
    // also posts the line. Starting at stage 0 is silent. Rubber at stage 3 changes nothing, since
    // the drilling step has to be done first.
    const Case cases[] = {
        {"first tick starts at survey", DimId::Jade, 255, false, false, false, 0, {}, 0},
        {"crude in hand: survey done", DimId::Jade, 0, true, false, false, 1, {0.55f}, 0},
        {"rubber finishes the chain", DimId::Jade, 4, false, true, false, 5, {0.85f}, 1},
        {"rubber does not skip drilling", DimId::Jade, 3, false, true, false, 3, {}, 0},
        {"a fixed stage stays", DimId::Jade, 4, false, true, true, 4, {}, 0},
        {"only in Jade", DimId::Overworld, 4, false, true, false, 4, {}, 0},
    };
    for (const Case& c : cases) {
        ScannerRig r(c.dim);
        r.refs.stageFixed = c.fixed;
        r.level.jadeTechStage = c.stage;
        if (c.crude)
            r.inventory.add(748, 1);
        if (c.rubber)
            r.inventory.add(items::Rubber, 1);
        tickTechScanner(r.refs, 1.0);
        // Half a second later a second scan is due. The counts and stageStart still have to show
        // one change, made at 1.0, so nothing is announced twice.
        tickTechScanner(r.refs, 1.5);
        EXPECT_EQ(r.level.jadeTechStage, c.after) << c.name;
        EXPECT_EQ(r.stageVolumes(), c.volumes) << c.name;
        EXPECT_EQ(r.lines().size(), c.lines) << c.name;
        if (c.lines == 1) {
            EXPECT_EQ(r.lines()[0], "[JADE TECH] The chain runs. Machine outlines stay on near a rig.");
        }
        if (!c.volumes.empty()) {
            EXPECT_DOUBLE_EQ(r.state.stageStart, 1.0) << c.name;
        }
    }
}

TEST(TechScanner, TutorialStagesAdvanceInOrder)
{
    using T = JadeTutorial;
    auto sig = [](bool a, bool b, bool c, bool d, bool e) { return T::Signals{a, b, c, d, e}; };
    struct Case {
        uint8_t stage;
        T::Signals s;
        uint8_t next;
    };
    // Each stage from 0 to 4 waits for the signal in its own place, and one call passes as many as
    // are met. From stage 2 with the third and fourth set it goes through 3 and stops at 4, as the
    // fifth is missing. 255 starts from 0, while 254 counts as finished and gives 5.
    const Case cases[] = {
        {255, sig(false, false, false, false, false), 0}, {255, sig(true, true, true, true, true), 5},
        {5, sig(false, false, false, false, false), 5},   {254, sig(false, false, false, false, false), 5},
        {0, sig(false, false, false, false, true), 0},    {2, sig(false, false, true, true, false), 4},
        {1, sig(true, true, false, true, true), 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(T::advance(c.stage, c.s), c.next) << int(c.stage);
    // Stage 7 lies past the last one and still has to give a title and an icon.
    EXPECT_STREQ(T::stageTitle(7), "FACTORY ONLINE");
    EXPECT_EQ(T::stageIcon(7), items::Rubber);
    EXPECT_EQ(T::stageIcon(0), static_cast<ItemId>(BlockId::OilBlock));
}

// The refine milestone of the level counts for the refine step, read only: the
// scan finds refining in the world and the hands, and writes nothing of it back
// into the save; without either there is no refining.
TEST(TechScanner, RefineMilestoneIsReadNotWritten)
{
    ScannerRig first(DimId::Jade);
    first.inventory.add(items::Rubber, 1);
    tickTechScanner(first.refs, 1.0);
    EXPECT_TRUE(first.state.signals.refine);
    EXPECT_EQ(first.level.jadeProgress, 0) << "the scan wrote a progress bit into the level";

    ScannerRig reloaded(DimId::Jade);
    // The inventory stays empty here, so the signal can come from nothing but the level's bit.
    reloaded.level.jadeProgress = kJadeRefineMilestone;
    tickTechScanner(reloaded.refs, 1.0);
    EXPECT_TRUE(reloaded.state.signals.refine) << "no rubber, but the milestone";

    ScannerRig never(DimId::Jade);
    tickTechScanner(never.refs, 1.0);
    EXPECT_FALSE(never.state.signals.refine);
    EXPECT_EQ(never.level.jadeProgress, 0);
}

TEST(TechScanner, TechCommandSwitchesRestartsAndReports)
{
    ScannerRig r(DimId::Jade);
    EXPECT_EQ(techReadout(r.refs, "on", 1.0), std::vector<std::string>{"tech outlines pinned on"});
    EXPECT_TRUE(r.state.outlinesPinned);

    // Anything else scans at once, inside the 0.2 s too, and runs the tutorial step.
    r.inventory.add(748, 1);
    tickTechScanner(r.refs, 2.0);
    // Undoes what the tick at 2.0 did. The readout at 2.05 is too early for an ordinary scan, so a
    // stage of 1 afterwards shows that the command scanned by itself.
    r.level.jadeTechStage = 0;
    r.state.signals = {};
    const std::vector<std::string> lines = techReadout(r.refs, "", 2.05);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "grid: 0 generator(s), 0 machine(s), 0 running, 0 unwired, 0 starved, 0 dead cable cell(s)");
    EXPECT_EQ(lines[1], "outlines pinned on  (/tech on|off|again)");
    EXPECT_EQ(r.level.jadeTechStage, 1) << "the step ran: crude in hand finishes the survey";

    EXPECT_EQ(techReadout(r.refs, "off", 2.1), std::vector<std::string>{"tech outlines pinned off"});
    EXPECT_EQ(techReadout(r.refs, "bogus", 2.1)[1], "outlines disabled  (/tech on|off|again)");

    for (const char* word : {"again", "restart"}) {
        r.level.jadeTechStage = 5;
        r.state.signals.survey = true;
        EXPECT_EQ(techReadout(r.refs, word, 3.0), std::vector<std::string>{"jade tech tutorial restarted"});
        EXPECT_EQ(r.level.jadeTechStage, 0) << word;
        EXPECT_FALSE(r.state.signals.survey) << word;
        EXPECT_DOUBLE_EQ(r.state.stageStart, 3.0) << word;
        // Only 0.01 s after the restart, so this scan happens because the restart also cleared the
        // wait.
        tickTechScanner(r.refs, 3.01);
        EXPECT_DOUBLE_EQ(r.state.lastScan, 3.01) << "the next tick is due at once";
    }
}

TEST(TechScanner, TechCommandCountsOnlyWiresWithoutASourceAsDead)
{
    // A cold generator wired to a refinery, and a smelter on a run of its own:
    // the cold run is not live but has a source; only the smelter's run is dead.
    ScannerRig r(DimId::Jade);
    World& w = r.dim().world;
    const int y = 250;
    r.player.pos = glm::vec3(0.5f, 260.0f, 0.5f);
    // Along x the run is generator 0, wire 1 to 3, refinery 4, then a gap at 5 and 6, wire 7 to 9
    // and smelter 10. The refinery has a wired but cold source and counts as starved, the smelter
    // has none and counts as unwired, and the 3 dead cells are 7 to 9.
    w.setBlock(0, y, 0, BlockId::CombustionChamber);
    w.setBlock(4, y, 0, BlockId::Refinery);
    w.setBlock(10, y, 0, BlockId::ElectricSmelter);
    for (int i = 1; i <= 3; ++i) {
        w.setBlock(i, y, 0, BlockId::Wire);
        w.setBlock(6 + i, y, 0, BlockId::Wire);
    }
    ContainerStore& cs = r.dim().containers;
    cs.at({0, y, 0});
    // Both machines get four blocks to work on, so an empty input is not what keeps them from
    // running.
    cs.at({4, y, 0})[0] = ItemStack(itemOfBlock(BlockId::OilBlock), 4);
    cs.at({10, y, 0})[0] = ItemStack(itemOfBlock(BlockId::IronOre), 4);
    const std::vector<std::string> lines = techReadout(r.refs, "", 1.0);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "grid: 1 generator(s), 2 machine(s), 0 running, 1 unwired, 1 starved, 3 dead cable cell(s)");
}

// The aimed reservoir's search may take 1,024 cells more than the rig's nodes
// and the cells already outlined, and then the bore under the aimed cell.
TEST(TechScanner, AimedReservoirSearchIsBoundedByWhatIsShown)
{
    ScannerRig r(DimId::Jade);
    World& w = r.dim().world;
    const int top = 250;
    // 16 by 16 by 8 cells are twice the 1,024 allowed, so the limit is what ends the search.
    for (int y = top - 7; y <= top; ++y)
        for (int x = -8; x < 8; ++x)
            for (int z = -8; z < 8; ++z)
                w.setBlock(x, y, z, BlockId::OilBlock); // 2,048 cells
    // A generator with a 40-cell wire run beside the reservoir: 41 nodes.
    w.setBlock(12, top, -20, BlockId::CombustionChamber);
    r.dim().containers.at({12, top, -20});
    for (int z = -19; z <= 20; ++z)
        w.setBlock(12, top, z, BlockId::Wire);
    r.player.pos = glm::vec3(0.5f, static_cast<float>(top) + 2.0f, 0.5f);
    // Looking almost straight down, the ray drifts about 0.02 blocks sideways for each block it
    // falls, so from x and z 0.5 it meets the top cell at 0, 0.
    r.player.camera.pitch = -89.0f;
    tickTechScanner(r.refs, 1.0);
    const TechScanState& s = r.state.scan;
    ASSERT_EQ(s.nodes.size(), 41u);
    // Bores from that same cell directly, to know how many cells the scan has to add on top of its
    // limit.
    const TechScan::BoreResult aimed = TechScan::bore(w, {0, top, 0});
    ASSERT_FALSE(aimed.oil.empty());
    EXPECT_EQ(s.firstCells.size(), 41u + 1024u + aimed.oil.size()) << "nodes + outlined + 1,024, then the bore";
    EXPECT_EQ(s.secondCells.size(), aimed.bore.size());
}
