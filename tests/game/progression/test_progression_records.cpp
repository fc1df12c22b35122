// The progression tables row by row against their kept records, and their
// lookups called at both ends and one past each.

#include "block/EntityType.h"
#include "block/ItemRegistry.h"
#include "entity/Entity.h"
#include "game/progression/Achievements.h"
#include "game/progression/AdventureJournal.h"
#include "game/progression/JadeTutorial.h"
#include "game/progression/ThreatGuide.h"
#include "world/DimId.h"

#include "support/RecordedText.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

using namespace tevak2;

namespace {

// The cast does no range check, which lets the tests below hand over ids past the table on
// purpose.
AdventureQuest quest(int q) { return static_cast<AdventureQuest>(q); }

// Streaming a null char pointer is undefined behaviour, so an unused text slot is written as a
// word.
const char* text(const char* s) { return s ? s : "(null)"; }

// The objectives a context meets on a fresh journal, as "q.k" words.
std::string objectivesMet(const AdventureJournalState& state, const AdventureContext& context)
{
    std::string out;
    for (int q = 0; q < kAdventureQuestCount; ++q)
        for (int k = 0; k < adventureQuestDef(quest(q)).objectiveCount; ++k)
            if (adventureObjectiveDone(state, context, quest(q), k))
                out += " " + std::to_string(q) + "." + std::to_string(k);
    return out.empty() ? " none" : out;
}

// The main path as the journal offers it: take the next step, finish it, repeat.
std::string pathWalked(AdventureContext context)
{
    AdventureJournalState state;
    std::string out;
    // One round for each quest and one for the end value. The guard matters when a finished step
    // is offered again: the loop then stops instead of running forever.
    for (int guard = 0; guard <= kAdventureQuestCount; ++guard) {
        const int q = static_cast<int>(nextAdventureStep(state, context));
        // Written before the range test, so a complete path ends with the id that means nothing is
        // left.
        out += " " + std::to_string(q);
        if (q >= kAdventureQuestCount)
            break;
        // Quests from 64 on live in the second word, since shifting a 64-bit value by 64 or more
        // is undefined: quest 70 is bit 6 of completedHi.
        if (q < 64)
            state.completed |= uint64_t{1} << q;
        else
            state.completedHi |= uint64_t{1} << (q - 64);
    }
    return out;
}

} // namespace

TEST(ProgressionRecords, AchievementRows)
{
    std::ostringstream out;
    for (int id = 0; id < kAchievementTotal; ++id) {
        const AchievementDef& d = achievementDef(id);
        out << id << " | " << d.title << " | " << d.description << " | item " << d.iconItem << " | tile "
            << d.iconTile << "\n";
    }
    testsupport::expectMatchesRecord("achievement_rows", out.str());
}

TEST(ProgressionRecords, AchievementUnlockRefusesIdsOutsideTheTable)
{
    struct Case {
        int id;
        uint64_t low, high;
    };
    // Ids 63 and 64 are the last bit of the low word and the first of the high one; -1 and
    // kAchievementTotal are just outside and must leave both words zero and announce nothing.
    const Case cases[] = {
        {-1, 0, 0}, {0, 1, 0}, {63, uint64_t{1} << 63, 0}, {64, 0, 1}, {kAchievementTotal, 0, 0},
    };
    setAchievementNotifier(true);
    for (const Case& c : cases) {
        uint64_t low = 0, high = 0;
        int lines = 0;
        // Declared after the words and the counter it points to, so it is destroyed before them at
        // the end of the round. The last two callbacks are null, so unlocking has to work without
        // them.
        const AchievementBinding bound({&low, &high, [&](const std::string&) { ++lines; }, nullptr, nullptr});
        unlockAchievement(c.id);
        EXPECT_EQ(low, c.low) << c.id;
        EXPECT_EQ(high, c.high) << c.id;
        EXPECT_EQ(lines, c.low || c.high ? 1 : 0) << c.id;
    }
    EXPECT_TRUE(hasAchievement(uint64_t{1} << 63, 0, static_cast<AchievementId>(63)));
    // Exit7A is bit 0 of the high word, so the top bit of the low word must not answer for it.
    EXPECT_FALSE(hasAchievement(uint64_t{1} << 63, 0, AchievementId::Exit7A));
    EXPECT_TRUE(hasAchievement(0, 1, AchievementId::Exit7A));
}

TEST(ProgressionRecords, QuestRows)
{
    std::ostringstream out;
    for (int q = 0; q < kAdventureQuestCount; ++q) {
        const AdventureQuestDef& d = adventureQuestDef(quest(q));
        out << q << " | " << d.heading << " | " << d.title << " | " << d.notes << " | objectives " << d.objectiveCount;
        // The loop covers the three slots whatever objectiveCount says, so a leftover text or item
        // behind the last objective shows in the record.
        for (size_t k = 0; k < 3; ++k)
            out << " [" << text(d.objectiveText[k]) << " = " << d.objectives[k].item << " x" << d.objectives[k].count
                << "]";
        out << " | icon " << d.iconItem << " | " << d.reward << " | requires " << std::hex << d.requiresMask << " "
            << d.requiresHi << std::dec << " | node " << d.node[0] << "," << d.node[1] << " | chapter " << d.chapter
            << "\n";
    }
    testsupport::expectMatchesRecord("quest_rows", out.str());
}

TEST(ProgressionRecords, QuestLookups)
{
    std::ostringstream out;
    for (int page = -1; page <= kAdventureChapterCount; ++page)
        out << "page " << page << " " << adventureChapterName(page) << "\n";
    for (int dim = -1; dim <= 15; ++dim)
        out << "dim " << dim << " " << adventureDimensionName(dim) << "\n";
    for (int q = 0; q <= kAdventureQuestCount; ++q) {
        out << "quest " << q << " dim " << adventureQuestDimension(quest(q)) << " target "
            << static_cast<int>(adventureTrackingTarget(quest(q))) << " pages";
        // There is no break after a hit: a quest that belongs to several pages lists them all.
        for (int page = -1; page <= kAdventureChapterCount; ++page)
            if (adventureQuestInChapter(quest(q), page))
                out << " " << page;
        // Objective numbers -1 and 4 lie outside the three slots, so the line for a bad index is
        // recorded beside the one for index 0.
        out << " | " << adventureHowLine(quest(q), -1) << " | " << adventureHowLine(quest(q), 0) << " | "
            << adventureHowLine(quest(q), 4) << "\n";
    }
    testsupport::expectMatchesRecord("quest_lookups", out.str());
}

TEST(ProgressionRecords, ObjectivesEachSignalMeets)
{
    ItemRegistry::init();
    struct Named {
        std::string name;
        AdventureContext context;
        AdventureJournalState state;
    };
    // Rows start from an empty state and context and mostly change one field, so the objectives
    // listed on a row can be put down to that field.
    std::vector<Named> rows;
    rows.push_back({"nothing", {}, {}});
    for (int a : {2, 5, 6, 14, 15, 16, 34}) {
        Named n{"achievement " + std::to_string(a), {}, {}};
        n.context.achievements = uint64_t{1} << a;
        rows.push_back(n);
    }
    // Being in a dimension and having visited it travel by different structs, context and journal;
    // the paired rows show which objectives accept either.
    for (int d = 0; d <= 14; ++d) {
        Named in{"in " + std::to_string(d), {}, {}};
        in.context.dimension = d;
        rows.push_back(in);
        Named seen{"visited " + std::to_string(d), {}, {}};
        seen.state.signals = journalVisited(d);
        rows.push_back(seen);
    }
    for (int bit = 16; bit <= 30; ++bit) {
        Named n{"signal " + std::to_string(bit), {}, {}};
        n.state.signals = uint32_t{1} << bit;
        rows.push_back(n);
    }
    {
        Named n{"raid", {}, {}};
        n.state.signals = JournalRaidDefeated;
        rows.push_back(n);
    }
    for (int i = 0; i < 6; ++i) {
        Named n{"shard " + std::to_string(i), {}, {}};
        n.context.shards = static_cast<uint8_t>(1u << i);
        rows.push_back(n);
    }
    Named compass{"compass", {}, {}};
    compass.context.carriesCompass = true;
    Named carried{"overworld shard carried", {}, {}};
    carried.context.carriesOverworldShard = true;
    Named gate{"gate open", {}, {}};
    gate.context.gateOpen = true;
    Named gun{"portal gun", {}, {}};
    gun.context.portalGun = true;
    Named raidDone{"quest 2 complete", {}, {}};
    raidDone.state.completed = uint64_t{1} << 2;
    Named finaleHome{"finale in 0", {}, {}};
    finaleHome.context.achievements = uint64_t{1} << 34;
    finaleHome.context.dimension = 0;
    rows.insert(rows.end(), {compass, carried, gate, gun, raidDone, finaleHome});
    // The goals are 3 sols and 20 falls, as the counters "1 / 3" and "7 / 20" in the next test
    // show, so both pairs hold one short and just enough.
    for (int sols : {2, 3}) {
        Named n{"sols " + std::to_string(sols), {}, {}};
        n.context.numeralSols = sols;
        rows.push_back(n);
    }
    for (int falls : {19, 20}) {
        Named n{"falls " + std::to_string(falls), {}, {}};
        n.context.compactFalls = falls;
        rows.push_back(n);
    }
    Named forge{"working forge", {}, {}};
    // The bare item id 59 is used again for the "forge held" route in MainPathInOrder; the two
    // have to stay the same.
    forge.context.materials[59] = 1;
    rows.push_back(forge);

    std::ostringstream out;
    for (const Named& n : rows)
        out << n.name << ":" << objectivesMet(n.state, n.context) << "\n";
    // Each objective's item at one short of its count and at its count.
    for (int q = 0; q < kAdventureQuestCount; ++q)
        for (int k = 0; k < adventureQuestDef(quest(q)).objectiveCount; ++k) {
            const AdventureObjective& o = adventureQuestDef(quest(q)).objectives[static_cast<size_t>(k)];
            if (o.item == ITEM_NONE)
                continue;
            AdventureContext c;
            c.materials[o.item] = o.count - 1;
            // Both results at one short are taken before the count is raised, since c is reused.
            // The row then prints two digits, 01 for an objective that is met exactly at its
            // count, and the progress line sees the full count.
            const bool shortOne = adventureObjectiveDone({}, c, quest(q), k);
            const std::string shortText = adventureObjectiveCount(c, quest(q), k);
            c.materials[o.item] = o.count;
            out << "item " << q << "." << k << " " << shortOne << adventureObjectiveDone({}, c, quest(q), k) << " '"
                << shortText << "' '" << adventureObjectiveCount(c, quest(q), k) << "' | "
                << adventureProgressLine({}, c, quest(q)) << "\n";
        }
    testsupport::expectMatchesRecord("quest_objectives_met", out.str());
}

TEST(ProgressionRecords, ObjectiveLookupsRefuseIndicesOutsideTheQuest)
{
    // There are two ways to be done: quests marked complete, and objective bits already observed.
    // Filling whole words and bytes also sets bits that belong to no quest or objective, so a
    // lookup that skips its range check would answer true.
    AdventureJournalState all;
    all.completed = ~uint64_t{0};
    all.completedHi = ~uint64_t{0};
    AdventureJournalState seen;
    seen.observed.fill(0xFF);
    seen.observedHi.fill(0xFF);
    AdventureContext context;
    context.compactFalls = 7;
    context.numeralSols = 1;
    for (int q : {0, 19, 20, kAdventureQuestCount - 1, kAdventureQuestCount}) {
        // The definition is not asked for past the table. With n as 1 the indices become -1, 0, 0
        // and 1, and inside is false for all of them.
        const int n = q < kAdventureQuestCount ? adventureQuestDef(quest(q)).objectiveCount : 1;
        for (int k : {-1, 0, n - 1, n}) {
            const bool inside = q < kAdventureQuestCount && k >= 0 && k < n;
            EXPECT_EQ(adventureObjectiveDone(all, context, quest(q), k), inside) << q << "." << k;
            EXPECT_EQ(adventureObjectiveDone(seen, context, quest(q), k), inside) << q << "." << k;
            if (!inside) {
                EXPECT_EQ(adventureObjectiveCount(context, quest(q), k), "") << q << "." << k;
            }
        }
    }
    EXPECT_EQ(adventureObjectiveCount(context, quest(20), 0), "7 / 20");
    EXPECT_EQ(adventureObjectiveCount(context, quest(19), 0), "1 / 3");
    EXPECT_FALSE(adventureQuestComplete(all, quest(kAdventureQuestCount)));
    EXPECT_TRUE(adventureQuestComplete(all, quest(kAdventureQuestCount - 1)));
    EXPECT_TRUE(adventureQuestComplete(all, quest(63)));
    EXPECT_TRUE(adventureQuestComplete(all, quest(64)));
    EXPECT_FALSE(adventureQuestAvailable({}, quest(kAdventureQuestCount)));
    // The two words have 128 bits set, so the total has to be held to quests that exist.
    EXPECT_EQ(adventureQuestsCompleted(all), kAdventureQuestCount);
    EXPECT_EQ(adventureProgressLine(all, context, quest(kAdventureQuestCount)), "All quests complete");
}

TEST(ProgressionRecords, OnlyRealDimensionsCountAsVisited)
{
    // Past the last dimension the visited bits run into the boss signals.
    const std::pair<int, uint32_t> cases[] = {
        {-1, 0}, {0, journalVisited(0)}, {kDimCount - 1, journalVisited(kDimCount - 1)}, {kDimCount, 0},
    };
    for (const auto& [dim, signals] : cases) {
        AdventureJournalState state;
        AdventureContext context;
        context.dimension = dim;
        updateAdventureJournal(state, context);
        // Comparing the whole word shows that the update sets the visited bit and no other signal.
        EXPECT_EQ(state.signals, signals) << dim;
    }
}

TEST(ProgressionRecords, WorkSeenEarlyCompletesEveryQuestInOneUpdate)
{
    // Some quests need a later-numbered one (the Sixfold step needs a Latte
    // boss), so one update must keep going until nothing more completes.
    AdventureJournalState state;
    // Objectives are marked as observed while the completed words stay zero, so the update itself
    // has to do the completing.
    state.observed.fill(0xFF);
    state.observedHi.fill(0xFF);
    const std::vector<AdventureQuest> done = updateAdventureJournal(state, {});
    EXPECT_EQ(done.size(), static_cast<size_t>(kAdventureQuestCount));
    EXPECT_EQ(adventureQuestsCompleted(state), kAdventureQuestCount);
    EXPECT_EQ(activeAdventureQuest(state), AdventureQuest::COUNT);
    // A second update finds nothing new: finished quests are not reported twice.
    EXPECT_TRUE(updateAdventureJournal(state, {}).empty());
}

TEST(ProgressionRecords, MainPathInOrder)
{
    std::ostringstream out;
    AdventureContext context;
    out << "route 0:" << pathWalked(context) << "\n";
    context.guidance.route = 1;
    out << "route 1:" << pathWalked(context) << "\n";
    // Back to route 0, so the forge line differs from the first line by the carried item alone.
    context.guidance.route = 0;
    context.materials[59] = 1;
    out << "forge held:" << pathWalked(context) << "\n";
    AdventureJournalState state;
    out << "open:";
    for (int guard = 0; guard <= kAdventureQuestCount; ++guard) {
        const int q = static_cast<int>(activeAdventureQuest(state));
        out << " " << q;
        if (q >= kAdventureQuestCount)
            break;
        if (q < 64)
            state.completed |= uint64_t{1} << q;
        else
            state.completedHi |= uint64_t{1} << (q - 64);
    }
    out << "\n";
    testsupport::expectMatchesRecord("quest_main_path", out.str());
}

TEST(ProgressionRecords, ThreatCards)
{
    ItemRegistry::init();
    std::ostringstream out;
    // COUNT itself is included, so the lookups must also answer for one type past the end.
    for (int n = 0; n <= static_cast<int>(EntityType::COUNT); ++n) {
        const EntityType type = static_cast<EntityType>(n);
        out << n << " shown";
        for (int d = 0; d < kDimCount; ++d)
            out << (threatGuideAvailable(type, static_cast<DimId>(d)) ? "1" : "0");
        Entity e;
        e.type = type;
        out << " as";
        // Night is the outer loop, then helmet, then dimension, so the first pair of words is day
        // without helmet, in Overworld and then in Second.
        for (int night = 0; night < 2; ++night)
            for (int helmet = 0; helmet < 2; ++helmet)
                for (DimId d : {DimId::Overworld, DimId::Second})
                    out << " " << threatDispositionLabel(threatDisposition(e, d, night != 0, helmet != 0));
        e.angry = true;
        out << " angry " << threatDispositionLabel(threatDisposition(e, DimId::Overworld, false, false));
        // The angry flag is still set here, so the label shows which of the two wins.
        e.tamed = true;
        out << " tamed " << threatDispositionLabel(threatDisposition(e, DimId::Overworld, false, false));
        const ThreatGuideEntry entry = threatGuideEntry(type);
        out << " | " << entry.behavior << " | " << entry.response << " | " << threatValueLine(type, entry) << "\n";
    }
    testsupport::expectMatchesRecord("threat_cards", out.str());
}

TEST(ProgressionRecords, JadeTutorialStages)
{
    std::ostringstream out;
    // 254 and 255 are the top of uint8_t, so the record also holds the answers for stages far
    // beyond the small numbers.
    for (int stage : {0, 1, 2, 3, 4, 5, 6, 254, 255}) {
        const auto st = static_cast<uint8_t>(stage);
        out << stage << " | " << JadeTutorial::stageTitle(st) << " | " << JadeTutorial::stageGoal(st) << " | "
            << JadeTutorial::stageIcon(st) << " | advance";
        for (int bits = 0; bits < 32; ++bits) {
            // The bits fill the members by position, so 5 sets the first and the third. Reordering
            // the members of Signals would give the columns another meaning.
            const JadeTutorial::Signals s{(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0, (bits & 8) != 0,
                                          (bits & 16) != 0};
            // The cast prints the stage as a number, where a plain uint8_t would come out as a
            // character; a plus marks the combinations that satisfy the stage.
            out << " " << static_cast<int>(JadeTutorial::advance(st, s))
                << (JadeTutorial::stageSatisfied(st, s) ? "+" : "");
        }
        out << "\n";
    }
    testsupport::expectMatchesRecord("jade_tutorial_stages", out.str());
}
