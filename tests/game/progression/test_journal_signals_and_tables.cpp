// The journal's world events and its quest table: each event completes its own
// objectives and no others, and the table's shape holds quest by quest.

#include "block/ItemIds.h"
#include "game/progression/AdventureJournal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

using namespace tevak2;

namespace {

using AQ = AdventureQuest;

} // namespace

TEST(JournalSignalsAndTables, EachEventCompletesItsOwnObjectivesAndNoOthers)
{
    const struct {
        AQ quest;
        int objective;
        uint32_t signals; // any of these completes it
    } rules[] = {
        {AQ::PinkTide, 0, JournalRaidDefeated},
        {AQ::FluidEngineering, 0, JournalCurrentAimed},
        {AQ::FluidEngineering, 1, JournalFluidMoved},
        {AQ::VezavaLunch, 0, JournalVezavaDefeated},
        {AQ::CagedBookcase, 0, JournalCageOpened | JournalVantoshDefeated},
        {AQ::OverdueForever, 0, JournalVantoshDefeated},
        {AQ::LiquidDispersal, 1, JournalGelSprayed},
        {AQ::WellOiled, 0, JournalArmourLubricated},
        {AQ::SqueakyClean, 0, JournalArmourWashed},
        {AQ::TestingComplete, 0, JournalChamberComplete},
        {AQ::ThinkWithPortals, 0, JournalChamberPortal},
        {AQ::WeightedCube, 0, JournalCubeButton},
        {AQ::BossRaid, 0, JournalRaidDefeated},
        {AQ::BossVantosh, 0, JournalVantoshDefeated},
        {AQ::BossSleepyStar, 0, JournalSleepyStarDefeated},
        {AQ::BossFirehouse, 0, JournalFirehouseDefeated},
        {AQ::LatteBottle, 0, JournalLatteBottled},
        {AQ::ZodazedRoad, 0, journalVisited(12)},
        {AQ::LatteGateway, 0, journalVisited(11)},
        {AQ::TestingCenter, 0, journalVisited(14)},
        {AQ::InfernoRoad, 0, journalVisited(1)},
        {AQ::ScatlingRoad, 0, journalVisited(9)},
        {AQ::SecondRoad, 0, journalVisited(2)},
        {AQ::RevavAriRoad, 0, journalVisited(3)},
        {AQ::JadeRoad, 0, journalVisited(4) | JournalHiatusShard},
        {AQ::WeedRoad, 0, journalVisited(5)},
        {AQ::Ark, 0, journalVisited(7)},
    };
    // A default context, so that the signal bit is the one thing that differs between rounds; an
    // objective met by the context alone would fail the rows that expect false.
    const AdventureContext nowhere;
    // Setting one bit at a time tests both directions at once. With JournalVantoshDefeated set,
    // CagedBookcase, OverdueForever and BossVantosh must be done, and the rows whose masks lack
    // that bit must not.
    for (int bit = 0; bit < 32; ++bit) {
        AdventureJournalState s;
        // The unsigned literal keeps the shift defined for bit 31.
        s.signals = 1u << bit;
        for (const auto& r : rules)
            EXPECT_EQ(adventureObjectiveDone(s, nowhere, r.quest, r.objective), (r.signals & s.signals) != 0)
                << "signal bit " << bit << ", quest " << static_cast<int>(r.quest) << " objective " << r.objective;
    }
    // Standing in a dimension counts as having been there.
    for (const auto& [quest, dim] : {std::pair{AQ::InfernoRoad, 1}, std::pair{AQ::WeedRoad, 5},
                                     std::pair{AQ::ZodazedRoad, 12}, std::pair{AQ::Ark, 7}}) {
        AdventureContext there;
        there.dimension = dim;
        EXPECT_TRUE(adventureObjectiveDone(AdventureJournalState{}, there, quest, 0)) << "dimension " << dim;
        // The next number up must not count, so a dimension has to match exactly; the empty
        // journal state keeps an earlier visit from answering.
        there.dimension = dim + 1;
        EXPECT_FALSE(adventureObjectiveDone(AdventureJournalState{}, there, quest, 0)) << "dimension " << dim + 1;
    }
}

// One text per objective and no counter past the last objective.
TEST(JournalSignalsAndTables, EveryQuestHasOneTextPerObjective)
{
    // With 100000 of ids 1 to 2047 in hand an item counter would have something to show, so an
    // empty text below comes from the index being past the end.
    AdventureContext rich;
    for (uint16_t id = 1; id < 2048; ++id)
        rich.materials[id] = 100000;
    for (int q = 0; q < kAdventureQuestCount; ++q) {
        const AdventureQuestDef& d = adventureQuestDef(static_cast<AQ>(q));
        int texts = 0;
        // The test against 3 comes first, as a quest with three texts has no null to stop at and
        // index 3 must not be read. Texts have to fill the slots from the front, since the first
        // null ends the count.
        while (texts < 3 && d.objectiveText[static_cast<size_t>(texts)] != nullptr)
            ++texts;
        EXPECT_EQ(d.objectiveCount, texts) << "quest " << q;
        EXPECT_TRUE(adventureObjectiveCount(rich, static_cast<AQ>(q), d.objectiveCount).empty()) << "quest " << q;
    }
}

TEST(JournalSignalsAndTables, TheLateChaptersKeepTheirPagesAndPrerequisites)
{
    const struct {
        AQ quest;
        int chapter;
        // Quest numbers, not chapters. They are written out as plain values, so a quest inserted
        // before them in the enum would shift them; an empty list means no prerequisite.
        std::vector<int> needs;
    } late[] = {
        {AQ::LiquidDispersal, 11, {1}},      {AQ::WellOiled, 11, {67}},           {AQ::RenderTheFat, 11, {0}},
        {AQ::Saponification, 11, {69}},      {AQ::SqueakyClean, 11, {68, 70}},    {AQ::TestingCenter, 12, {1}},
        {AQ::TestingComplete, 12, {74, 75}}, {AQ::ThinkWithPortals, 12, {72}},    {AQ::WeightedCube, 12, {72}},
        {AQ::BossRaid, 13, {1}},             {AQ::BossVantosh, 13, {76}},         {AQ::BossSleepyStar, 13, {77}},
        {AQ::BossFirehouse, 13, {78}},       {AQ::JorvEndgame, 13, {73, 79}},     {AQ::RepulsionBatch, 14, {18}},
        {AQ::LatteBottle, 14, {}},           {AQ::PropulsionBatch, 14, {81, 82}}, {AQ::SlipstreamBatch, 14, {83}},
    };
    for (const auto& l : late) {
        const AdventureQuestDef& d = adventureQuestDef(l.quest);
        EXPECT_EQ(d.chapter, l.chapter) << "quest " << static_cast<int>(l.quest);
        // Going through the whole table catches a surplus prerequisite as well as a missing one:
        // for SqueakyClean 68 and 70 must be required, and 69 between them must not.
        for (int p = 0; p < kAdventureQuestCount; ++p)
            EXPECT_EQ(adventureQuestRequires(d, static_cast<AQ>(p)),
                      std::find(l.needs.begin(), l.needs.end(), p) != l.needs.end())
                << "quest " << static_cast<int>(l.quest) << " needs " << p;
    }
}
