// The journal's table lookups and text lines at their edges.

#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "game/progression/AdventureJournal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <iterator>
#include <string>
#include <vector>

using namespace tevak2;

namespace {

// Scans one page past either end of the chapters 0 to 14, so a quest that matched an out-of-range
// page would show up in the list.
std::vector<int> journalPagesOf(int q)
{
    std::vector<int> pages;
    for (int p = -1; p <= 15; ++p)
        if (adventureQuestInChapter(static_cast<AdventureQuest>(q), p))
            pages.push_back(p);
    return pages;
}

} // namespace

// Ids past the table give its last row and chapter numbers are clamped at both ends, but page
// membership does not clamp: 85 reads as Slipstream yet is on no page. Quests 2 and 22 sit on page
// 0 as well as in a chapter of their own, quest 18 in its chapter alone.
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
    // Id 66 has no bit in a 64-bit word, so prerequisites are asked for through
    // adventureQuestRequires and not read from a single mask.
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
    // The travel sentence is put in front when the given dimension is not the quest's: ForgeRepair
    // has it at 0 and loses it at 1. With -1 the Neodymium line shows just the step.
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
    // Bit 2 is one of the two achievements this quest counts, hence 1 / 2.
    c.achievements = uint64_t{1} << 2;
    EXPECT_EQ(adventureProgressLine(s, c, AdventureQuest::FieldNotes), "Field notes (1 / 2)");
    // A count above the goal is capped for display, 7 showing as 3 / 3.
    c.numeralSols = 7;
    EXPECT_EQ(adventureProgressLine(s, c, AdventureQuest::NumeralSols), "Numeral Sol: 3 / 3");
    EXPECT_EQ(adventureProgressLine(s, c, AdventureQuest::COUNT), "All quests complete");

    s.completed = 0b1011; // 0, 1 and 3: the shard is in, so the raid is skipped
    EXPECT_EQ(activeAdventureQuest(s), AdventureQuest::InfernoRoad);
    // Without bit 3 the shard is still to be won, so the guidance picks between two routes: 0
    // leads to PinkTide, 1 to OverworldFacet.
    s.completed = 0b11;
    EXPECT_EQ(nextAdventureStep(s, c), AdventureQuest::PinkTide);
    c.guidance.route = 1;
    EXPECT_EQ(nextAdventureStep(s, c), AdventureQuest::OverworldFacet) << "the other route to the shard";
    s.completed |= (uint64_t{1} << 23) | (uint64_t{1} << 24);
    c.guidance.route = 0;
    EXPECT_EQ(nextAdventureStep(s, c), AdventureQuest::IronPick) << "a precursor of the raid step";
}

// An objective names the item its line asks for: the item's name, its words
// apart, is in the line, so a row that names a neighbouring id fails here.
TEST(AdventureJournalTable, ObjectivesNameTheItemsTheirLinesAskFor)
{
    BlockRegistry::init();
    ItemRegistry::init();
    auto lower = [](std::string s) {
        // tolower is undefined for a negative char, hence the cast to unsigned first.
        for (char& c : s)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    // Lines that call their item by another name.
    struct Worded {
        int quest;
        size_t objective;
    };
    // Exempt by quest and objective index; these rows still have their item id, count and text
    // checked, just not the wording.
    const Worded worded[] = {{37, 0}, {38, 0}, {39, 0}, {44, 0}, {59, 0}, {59, 2}, {80, 0}, {81, 0}, {83, 0}};
    auto isWorded = [&worded](int q, size_t i) {
        return std::any_of(std::begin(worded), std::end(worded),
                           [&](const Worded& w) { return w.quest == q && w.objective == i; });
    };
    for (int q = 0; q < kAdventureQuestCount; ++q) {
        const AdventureQuestDef& def = adventureQuestDef(static_cast<AdventureQuest>(q));
        EXPECT_LT(def.iconItem, ItemRegistry::count()) << q;
        for (size_t i = 0; i < def.objectives.size(); ++i) {
            const AdventureObjective& o = def.objectives[i];
            if (o.item == ITEM_NONE)
                continue;
            // This has to stop the test, since the id is used to look up the item's name below.
            ASSERT_LT(o.item, ItemRegistry::count()) << q;
            EXPECT_GT(o.count, 0) << q;
            const char* text = def.objectiveText[i];
            ASSERT_NE(text, nullptr) << q;
            std::string shown = lower(ItemRegistry::get(o.item).name);
            // Registry names can join words with underscores, so the line is searched for the
            // whole name with spaces in their place.
            std::replace(shown.begin(), shown.end(), '_', ' ');
            if (!isWorded(q, i)) {
                EXPECT_NE(lower(text).find(shown), std::string::npos) << "quest " << q << ": \"" << text << "\" names " << shown;
            }
        }
    }
}
