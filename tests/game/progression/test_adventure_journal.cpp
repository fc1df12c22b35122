// The journal's table lookups and text lines at their edges.

#include "game/progression/AdventureJournal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tevak2;

namespace {

std::vector<int> journalPagesOf(int q)
{
    std::vector<int> pages;
    for (int p = -1; p <= 15; ++p)
        if (adventureQuestInChapter(static_cast<AdventureQuest>(q), p))
            pages.push_back(p);
    return pages;
}

} // namespace

TEST(AdventureJournalTable, LookupsClampAndPagesShareTheMainPath)
{
    EXPECT_STREQ(adventureQuestDef(static_cast<AdventureQuest>(85)).title, "Slipstream");
    EXPECT_STREQ(adventureQuestDef(static_cast<AdventureQuest>(255)).title, "Slipstream");
    EXPECT_STREQ(adventureChapterName(-1), "THE SIXFOLD PATH");
    EXPECT_STREQ(adventureChapterName(14), "GEL WORKS");
    EXPECT_STREQ(adventureChapterName(99), "GEL WORKS");
    EXPECT_EQ(journalPagesOf(2), (std::vector<int>{0, 3}));
    EXPECT_EQ(journalPagesOf(18), (std::vector<int>{1}));
    EXPECT_EQ(journalPagesOf(22), (std::vector<int>{0, 9}));
    EXPECT_TRUE(journalPagesOf(85).empty());
    EXPECT_EQ(adventureQuestDef(AdventureQuest::LatteBottle).requiresMask, 0u);
    const AdventureQuestDef& sixfold = adventureQuestDef(AdventureQuest::Sixfold);
    for (int q : {3, 5, 8, 10, 12, 66})
        EXPECT_TRUE(adventureQuestRequires(sixfold, static_cast<AdventureQuest>(q))) << q;
    EXPECT_FALSE(adventureQuestRequires(sixfold, AdventureQuest::JadeRoad));
}

TEST(AdventureJournalTable, HowToAndProgressLines)
{
    struct Row {
        AdventureQuest q;
        int dim;
        const char* line;
    };
    const Row rows[] = {
        {AdventureQuest::FieldNotes, 0, "Start with a tree and a crafting table."},
        {AdventureQuest::ScatlingRoad, 3, "Craft a bucket."},
        {AdventureQuest::Neodymium, -1, "Smelt neodymium ore, then keep two ingots for the Overworld shard."},
        {AdventureQuest::ForgeRepair, 0, "Travel to The Inferno. Track the ruined forge."},
        {AdventureQuest::ForgeRepair, 1, "Track the ruined forge."},
        {AdventureQuest::LatteGateway, 0, "Travel to The Zodazed. Somewhere in THE ZODAZED a latte-stone plaza "
                                          "holds a gateway to the Liminal Latte Islands, marked by a ribbon of light "
                                          "climbing the trees; the chat tells you which way when you arrive."},
    };
    for (const Row& r : rows)
        EXPECT_EQ(adventureHowLine(r.q, r.dim), r.line) << static_cast<int>(r.q);

    AdventureJournalState s;
    AdventureContext c;
    c.achievements = uint64_t{1} << 2;
    EXPECT_EQ(adventureProgressLine(s, c, AdventureQuest::FieldNotes), "Field notes (1 / 2)");
    c.numeralSols = 7;
    EXPECT_EQ(adventureProgressLine(s, c, AdventureQuest::NumeralSols), "Numeral Sol: 3 / 3");
    EXPECT_EQ(adventureProgressLine(s, c, AdventureQuest::COUNT), "All quests complete");

    s.completed = 0b1011; // 0, 1 and 3: the shard is in, so the raid is skipped
    EXPECT_EQ(activeAdventureQuest(s), AdventureQuest::InfernoRoad);
    s.completed = 0b11;
    EXPECT_EQ(nextAdventureStep(s, c), AdventureQuest::PinkTide);
    c.guidance.route = 1;
    EXPECT_EQ(nextAdventureStep(s, c), AdventureQuest::OverworldFacet) << "the other route to the shard";
    s.completed |= (uint64_t{1} << 23) | (uint64_t{1} << 24);
    c.guidance.route = 0;
    EXPECT_EQ(nextAdventureStep(s, c), AdventureQuest::IronPick) << "a precursor of the raid step";
}
