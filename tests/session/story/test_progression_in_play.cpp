// Progression in play: the per-frame achievement checks, the journal's facts,
// its update with chapter rewards, and the tutorial campus's stages.

#include "block/ItemIds.h"
#include "game/progression/Achievements.h"
#include "session/Session.h"
#include "session/story/ProgressionInPlay.h"
#include "ui/Chat.h"
#include "world/themed/TutorialWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace tevak2;

namespace {

// A session whose achievement words are bound for the test's length.
struct ProgressionRig {
    std::unique_ptr<Session> s = std::make_unique<Session>();
    // Declared after the session so that it is destroyed before it: the binding is built from
    // pointers into the session's level and a callback into its chat.
    std::unique_ptr<AchievementBinding> bound;
    ProgressionRig()
    {
        setAchievementNotifier(true);
        AchievementWorld w;
        // The addresses of the live words are bound, so an unlock lands in the same word that
        // has() reads and that the tests preset by hand.
        w.bits = &s->world.level.achievements;
        w.bitsHigh = &s->world.level.achievementsHigh;
        // The callback captures this, so a rig must stay where it was built; a moved one would
        // leave the callback pointing at the old object.
        w.chat = [this](const std::string& line) { s->chat.addLine(line); };
        w.clock = [] { return 0.0; };
        bound = std::make_unique<AchievementBinding>(std::move(w));
    }
    // Reads the low word only, so id must lie in 0 to 63.
    bool has(int id) const { return (s->world.level.achievements >> id) & 1; }
    bool saw(const std::string& line) const
    {
        return std::any_of(s->chat.lines.begin(), s->chat.lines.end(),
                           [&](const auto& l) { return l.text == line; });
    }
};

void putInStorage(Inventory& inv, ItemId id, int n)
{
    // A fatal assertion returns from this helper only: the test is marked failed, but its
    // remaining lines still run.
    ASSERT_EQ(inv.addToStorage(id, n), 0);
}

} // namespace

TEST(ProgressionInPlay, ShardsUnlockSixfoldOnlyWithTheWeedShard)
{
    for (const bool weed : {true, false}) {
        // A new rig for each pass, or the bit unlocked in the first would still be set in the
        // second.
        ProgressionRig r;
        for (ItemId id : {items::ZuvovozShardOverworld, items::ZuvovozShardSecond, items::ZuvovozShardRevavAri,
                          items::ZuvovozShardInferno, items::ZuvovozShardJade})
            putInStorage(r.s->world.inventory, id, 1);
        // Both passes carry six shards. The second swaps the weed shard for the Vantosh one, so
        // six of them without the weed shard must not be enough.
        putInStorage(r.s->world.inventory, weed ? items::ZuvovozShardWeed : items::VantoshShard, 1);
        progressionAchievementChecks(*r.s, false);
        EXPECT_EQ(r.has(29), weed);
    }
}

TEST(ProgressionInPlay, ArmourSetsInAnySlotOrderAndTheLockedOffhand)
{
    ProgressionRig r;
    Inventory& inv = r.s->world.inventory;
    // Only the outer two are swapped; 499 and 500 sit in their own slots. A check that compared
    // slot by slot would miss this set.
    const ItemId order[4] = {501, 499, 500, 498}; // boots in the helmet slot, helmet in the boots slot
    for (int i = 0; i < 4; ++i) {
        inv.armor(i).id = order[i];
        inv.armor(i).count = 1;
    }
    inv.offhand().id = items::Skateboard;
    inv.offhand().count = 1;
    inv.slot(inv.selected).id = items::CervicalDislocator;
    inv.slot(inv.selected).count = 1;
    r.s->world.player.vel = {20.0f, 0.0f, 0.0f};
    progressionAchievementChecks(*r.s, true);
    EXPECT_TRUE(r.has(8));
    EXPECT_FALSE(r.has(9));
    EXPECT_FALSE(r.has(54)) << "the dislocator takes both hands";
    EXPECT_TRUE(r.has(19)) << "standing in the white space biome";
    // The offhand and the speed stay as they were; emptying the selected slot frees the second
    // hand, and 54 unlocks.
    inv.slot(inv.selected) = ItemStack{};
    progressionAchievementChecks(*r.s, false);
    EXPECT_TRUE(r.has(54));
}

TEST(ProgressionInPlay, TheContextCountsCarriedShardsDepositsAndTheFinale)
{
    ProgressionRig r;
    // With an empty inventory, bit 34 alone gives all six shard bits: 63 is 0b111111.
    r.s->world.level.achievements = uint64_t{1} << 34;
    EXPECT_EQ(adventureContextOf(*r.s).shards, 63);
    // Cleared first, since the full 63 would hide which bits come from the deposit and the offhand
    // below.
    r.s->world.level.achievements = 0;
    r.s->world.level.progression.deposited = 0x20;
    r.s->world.inventory.offhand().id = items::ZuvovozShardInferno;
    r.s->world.inventory.offhand().count = 1;
    r.s->world.inventory.compass().id = items::Compass;
    r.s->world.inventory.compass().count = 1;
    putInStorage(r.s->world.inventory, items::Bread, 5);
    const AdventureContext c = adventureContextOf(*r.s);
    // Deposits and carried shards are merged: 0x20 from the gate, bit 5, and 0x02 from the Inferno
    // shard, bit 1, make 0x22.
    EXPECT_EQ(c.shards, 0x22);
    EXPECT_TRUE(c.carriesCompass);
    EXPECT_FALSE(c.carriesOverworldShard);
    EXPECT_EQ(adventureMaterialCount(c, items::Bread), 5);
    EXPECT_EQ(adventureMaterialCount(c, items::ZuvovozShardInferno), 1) << "the offhand is carried";
    EXPECT_EQ(adventureMaterialCount(c, items::Compass), 0) << "the compass slot is not";
}

TEST(ProgressionInPlay, PinkTideRewardNeverDoublesTheShardAndRewardsCanBeOff)
{
    ProgressionRig r;
    Session& s = *r.s;
    s.world.level.achievements = (uint64_t{1} << 2) | (uint64_t{1} << 5) | (uint64_t{1} << 6);
    s.world.inventory.compass().id = items::Compass;
    s.world.inventory.compass().count = 1;
    // The player already owns the shard before the chapter completes, so the count must still be 1
    // after the rewards.
    putInStorage(s.world.inventory, items::ZuvovozShardOverworld, 1);
    journalUpdate(s, true);
    EXPECT_TRUE(adventureQuestComplete(s.world.worldState.journal, AdventureQuest::PinkTide));
    EXPECT_EQ(s.world.inventory.count(items::ZuvovozShardOverworld), 1);
    EXPECT_EQ(s.world.player.xp, 250);
    EXPECT_EQ(s.world.inventory.count(items::Bread), 2);
    EXPECT_EQ(s.world.inventory.count(items::HomeroomRaidActivator), 1);
    EXPECT_TRUE(r.saw("[JOURNAL] FIRST STEPS complete: Field notes"));
    EXPECT_TRUE(r.saw("[JOURNAL] Reward: 250 XP. Press L for the next chapter."));
    EXPECT_EQ(s.world.level.mainBossesDefeated, 1u);

    ProgressionRig off;
    off.s->world.level.journalRewardsEnabled = false;
    off.s->world.level.achievements = s.world.level.achievements;
    journalUpdate(*off.s, false);
    // Switching rewards off withholds the items but not the progress: the chapter is still
    // recorded as complete.
    EXPECT_TRUE(adventureQuestComplete(off.s->world.worldState.journal, AdventureQuest::FieldNotes));
    EXPECT_EQ(off.s->world.inventory.count(items::Bread), 0);
    EXPECT_TRUE(off.saw("[JOURNAL] Chapter rewards are disabled for this world. Press L for the next chapter."));

    ProgressionRig disabled;
    disabled.s->world.level.journalEnabled = false;
    disabled.s->world.level.achievements = s.world.level.achievements;
    // The first session ended at 1 with these achievements, so a surviving 7 shows that a disabled
    // journal leaves the field alone instead of working it out again.
    disabled.s->world.level.mainBossesDefeated = 7;
    journalUpdate(*disabled.s, true);
    EXPECT_EQ(adventureQuestsCompleted(disabled.s->world.worldState.journal), 0);
    EXPECT_EQ(disabled.s->world.level.mainBossesDefeated, 7u);
}

TEST(ProgressionInPlay, SignalsWrittenIntoTheLevelReachTheJournal)
{
    ProgressionRig r;
    // The signal is set in the level, not in the journal itself; the update has to carry it across
    // to worldState.journal.
    r.s->world.level.journalSignals |= JournalVantoshDefeated;
    journalUpdate(*r.s, false);
    EXPECT_TRUE(r.s->world.worldState.journal.signals & JournalVantoshDefeated);
    // One signalled boss gives 2, so this field is not a plain count.
    EXPECT_EQ(r.s->world.level.mainBossesDefeated, 2u);
}

TEST(ProgressionInPlay, TutorialAdvancesSeveralStagesInOneFrameThenWaitsForTheBridge)
{
    ProgressionRig r;
    Session& s = *r.s;
    s.world.seed = TutorialWorld::kSeed;
    s.world.activeDim = DimId::Overworld;
    s.world.level.tutorialStage = 2;
    // These two bits and the 20-block step from spawn together meet stages 2 and 3, so one call
    // runs from 2 through 3 to 4 and stops there.
    s.world.level.achievements = (uint64_t{1} << 3) | (uint64_t{1} << 6);
    s.world.player.pos = TutorialWorld::spawnPosition() + glm::vec3(20.0f, 0.0f, 0.0f);
    tutorialCampusCompletion(s);
    EXPECT_EQ(s.world.level.tutorialStage, 4);
    const auto count = [&](const std::string& prefix) {
        // rfind with position 0 matches at the start of a line only. The closing bracket in each
        // prefix keeps the two kinds of line from being counted together.
        return std::count_if(s.chat.lines.begin(), s.chat.lines.end(),
                             [&](const auto& l) { return l.text.rfind(prefix, 0) == 0; });
    };
    // Two stages were passed, each with one completion line and one line under the plain prefix.
    EXPECT_EQ(count("[TUTORIAL COMPLETE] "), 2);
    EXPECT_EQ(count("[TUTORIAL] "), 2);
    tutorialCampusCompletion(s);
    EXPECT_EQ(s.world.level.tutorialStage, 4) << "waits for the bridge";
    // Four bridge blocks are enough to release stage 4.
    s.world.level.tutorialBridgeBlocks = 4;
    tutorialCampusCompletion(s);
    EXPECT_EQ(s.world.level.tutorialStage, 5);
    EXPECT_TRUE(r.has(31));

    ProgressionRig other;
    // This rig keeps the default seed, so the stage must not move whatever its value.
    other.s->world.level.tutorialStage = 9;
    tutorialCampusCompletion(*other.s);
    EXPECT_EQ(other.s->world.level.tutorialStage, 9) << "not a tutorial world: untouched";
}
