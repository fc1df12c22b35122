// Progression in play: the per-frame achievement checks, the journal's facts,
// its update with chapter rewards, and the tutorial campus's stages.

#include "block/ItemIds.h"
#include "dimension/Dimension.h"
#include "world/Chunk.h"
#include "world/gen/JorvGenome.h"
#include "world/gen/WorldGen.h"
#include "game/progression/Achievements.h"
#include "session/Session.h"
#include "server/ProgressionInPlay.h"
#include "ui/Chat.h"
#include "world/structures/SurfaceSites.h"
#include "world/themed/TutorialWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

using namespace tevak2;

namespace {

// A world whose achievement words are bound for the test's length; its chat
// lines stay in its event list.
struct ProgressionRig {
    std::unique_ptr<WorldSession> s = std::make_unique<WorldSession>();
    // Declared after the session so that it is destroyed first: the binding holds pointers into
    // the session's level.
    std::unique_ptr<AchievementBinding> bound;
    ProgressionRig()
    {
        setAchievementNotifier(true);
        AchievementWorld w;
        // Pointers, not copies: a test may write level.achievements directly and the checks see
        // it, and an unlock shows up in the same word that has() reads.
        w.bits = &s->level.achievements;
        w.bitsHigh = &s->level.achievementsHigh;
        // The lambda keeps this, so a rig must stay at the address where it was constructed.
        w.chat = [this](const std::string& line) { s->events.say(line); };
        // Time stands still, so nothing in a test depends on how long it runs.
        w.clock = [] { return 0.0; };
        bound = std::make_unique<AchievementBinding>(std::move(w));
    }
    // Reads the low word only, so it serves ids 0 to 63; the higher ones live in achievementsHigh.
    bool has(int id) const { return (s->level.achievements >> id) & 1; }
    bool saw(const std::string& line) const { return said(*s, [&](const std::string& l) { return l == line; }) > 0; }
    template <class Match>
    static long said(const WorldSession& w, Match match)
    {
        // Counts without taking the events out, so the same lines can be searched several times in
        // one test.
        return std::count_if(w.events.pending.begin(), w.events.pending.end(), [&](const WorldEvent& e) {
            return e.kind == WorldEventKind::Chat && match(e.text);
        });
    }
};

void putInStorage(Inventory& inv, ItemId id, int n)
{
    // A failed ASSERT leaves this helper only; the failure is reported, but the calling test
    // carries on with the item missing.
    ASSERT_EQ(inv.addToStorage(id, n), 0);
}

} // namespace

TEST(ProgressionInPlay, ShardsUnlockSixfoldOnlyWithTheWeedShard)
{
    // Both rounds carry six different shards, five shared and one that varies, so achievement 29
    // must depend on which shard is the sixth and not on how many there are.
    for (const bool weed : {true, false}) {
        ProgressionRig r;
        for (ItemId id : {items::ZuvovozShardOverworld, items::ZuvovozShardSecond, items::ZuvovozShardRevavAri,
                          items::ZuvovozShardInferno, items::ZuvovozShardJade})
            putInStorage(r.s->inventory, id, 1);
        putInStorage(r.s->inventory, weed ? items::ZuvovozShardWeed : items::VantoshShard, 1);
        progressionAchievementChecks(*r.s, nullptr, false, false);
        EXPECT_EQ(r.has(29), weed);
    }
}

TEST(ProgressionInPlay, ArmourSetsInAnySlotOrderAndTheLockedOffhand)
{
    ProgressionRig r;
    Inventory& inv = r.s->inventory;
    // Each of the ids 498 to 501 appears once, with the outer two swapped. A check that compared
    // slot by slot would miss the set.
    const ItemId order[4] = {501, 499, 500, 498}; // boots in the helmet slot, helmet in the boots slot
    for (int i = 0; i < 4; ++i) {
        inv.armor(i).id = order[i];
        inv.armor(i).count = 1;
    }
    inv.offhand().id = items::Skateboard;
    inv.offhand().count = 1;
    inv.slot(inv.selected).id = items::CervicalDislocator;
    inv.slot(inv.selected).count = 1;
    // The speed is set once and kept for both calls, so what changes for achievement 54 between
    // them is the hand that holds the dislocator.
    r.s->player.vel = {20.0f, 0.0f, 0.0f};
    // The third argument tells the checks that the player stands in the white space biome; the
    // second call passes false.
    progressionAchievementChecks(*r.s, nullptr, true, false);
    EXPECT_TRUE(r.has(8));
    EXPECT_FALSE(r.has(9));
    EXPECT_FALSE(r.has(54)) << "the dislocator takes both hands";
    EXPECT_TRUE(r.has(19)) << "standing in the white space biome";
    // With the selected slot empty the offhand skateboard counts again, and the same speed now
    // earns achievement 54.
    inv.slot(inv.selected) = ItemStack{};
    progressionAchievementChecks(*r.s, nullptr, false, false);
    EXPECT_TRUE(r.has(54));
}

TEST(ProgressionInPlay, TheContextCountsCarriedShardsDepositsAndTheFinale)
{
    ProgressionRig r;
    // Achievement 34 alone yields 63, the six low bits, although the inventory is still empty.
    r.s->level.achievements = uint64_t{1} << 34;
    EXPECT_EQ(adventureContextOf(*r.s).shards, 63);
    // Cleared before the next part, or the context would go on reporting 63 whatever is deposited
    // or carried.
    r.s->level.achievements = 0;
    r.s->level.progression.deposited = 0x20;
    r.s->inventory.offhand().id = items::ZuvovozShardInferno;
    r.s->inventory.offhand().count = 1;
    r.s->inventory.compass().id = items::Compass;
    r.s->inventory.compass().count = 1;
    putInStorage(r.s->inventory, items::Bread, 5);
    // The shard mask joins two sources: 0x20 from the deposit and 0x02 from the Inferno shard in
    // the offhand give 0x22.
    const AdventureContext c = adventureContextOf(*r.s);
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
    WorldSession& s = *r.s;
    // These three bits, with the compass and the shard below, let one call close several chapters
    // in a row, from FieldNotes through to PinkTide.
    s.level.achievements = (uint64_t{1} << 2) | (uint64_t{1} << 5) | (uint64_t{1} << 6);
    s.inventory.compass().id = items::Compass;
    s.inventory.compass().count = 1;
    // The player already carries the shard that the PinkTide reward would hand out, so the count
    // has to be 1 after the call and not 2.
    putInStorage(s.inventory, items::ZuvovozShardOverworld, 1);
    grantChapterRewards(s, true, true, false);
    EXPECT_TRUE(adventureQuestComplete(s.worldState.journal, AdventureQuest::PinkTide));
    EXPECT_EQ(s.inventory.count(items::ZuvovozShardOverworld), 1);
    EXPECT_EQ(s.player.xp, 250);
    EXPECT_EQ(s.inventory.count(items::Bread), 2);
    EXPECT_EQ(s.inventory.count(items::HomeroomRaidActivator), 1);
    EXPECT_TRUE(r.saw("[JOURNAL] FIRST STEPS complete: Field notes"));
    EXPECT_TRUE(r.saw("[JOURNAL] Reward: 250 XP. Press L for the next chapter."));
    // The value is a bit mask: 1 here, and 2 in the later test where only the Vantosh signal is
    // set.
    EXPECT_EQ(s.level.mainBossesDefeated, 1u);

    ProgressionRig off;
    // Switches off what is paid out, not the progress: the chapter below still completes and the
    // chat says why nothing came.
    off.s->level.journalRewardsEnabled = false;
    off.s->level.achievements = s.level.achievements;
    // No compass or shard was given to this rig, so FieldNotes completes on the achievement bits
    // alone.
    grantChapterRewards(*off.s, false, true, false);
    EXPECT_TRUE(adventureQuestComplete(off.s->worldState.journal, AdventureQuest::FieldNotes));
    EXPECT_EQ(off.s->inventory.count(items::Bread), 0);
    EXPECT_TRUE(off.saw("[JOURNAL] Chapter rewards are disabled for this world. Press L for the next chapter."));

    // Joined to a host: the chapters complete, their rewards are the host's to give.
    ProgressionRig joined;
    // Repeats the first rig's achievements, compass and shard, so that the last argument, true for
    // a joined game, is what makes the difference.
    joined.s->level.achievements = s.level.achievements;
    joined.s->inventory.compass() = s.inventory.compass();
    putInStorage(joined.s->inventory, items::ZuvovozShardOverworld, 1);
    grantChapterRewards(*joined.s, true, true, true);
    EXPECT_TRUE(adventureQuestComplete(joined.s->worldState.journal, AdventureQuest::PinkTide));
    EXPECT_EQ(joined.s->inventory.count(items::Bread), 0);
    EXPECT_EQ(joined.s->inventory.count(items::HomeroomRaidActivator), 0);
    // The first rig ended with 250 XP from the same state; here neither items nor XP are added,
    // and the reward line is left out of the chat as well.
    EXPECT_EQ(joined.s->player.xp, 0);
    EXPECT_FALSE(joined.saw("[JOURNAL] Reward: 8 torches and 2 bread. Press L for the next chapter."));

    ProgressionRig disabled;
    disabled.s->level.journalEnabled = false;
    disabled.s->level.achievements = s.level.achievements;
    // Set beforehand to show that a disabled journal leaves the mask alone; the first rig, with
    // the same achievements, ended at 1.
    disabled.s->level.mainBossesDefeated = 7;
    grantChapterRewards(*disabled.s, true, true, false);
    EXPECT_EQ(adventureQuestsCompleted(disabled.s->worldState.journal), 0);
    EXPECT_EQ(disabled.s->level.mainBossesDefeated, 7u);
}

TEST(ProgressionInPlay, SignalsWrittenIntoTheLevelReachTheJournal)
{
    ProgressionRig r;
    // Written to the level and not to the journal: grantChapterRewards has to carry the signal
    // across and derive the boss mask from it in the same call.
    r.s->level.journalSignals |= JournalVantoshDefeated;
    grantChapterRewards(*r.s, false, true, false);
    EXPECT_TRUE(r.s->worldState.journal.signals & JournalVantoshDefeated);
    EXPECT_EQ(r.s->level.mainBossesDefeated, 2u);
}

TEST(ProgressionInPlay, TutorialAdvancesSeveralStagesInOneFrameThenWaitsForTheBridge)
{
    ProgressionRig r;
    WorldSession& s = *r.s;
    // The seed together with the Overworld makes this a tutorial world; the other rig below lacks
    // the seed and is left untouched.
    s.seed = TutorialWorld::kSeed;
    s.activeDim = DimId::Overworld;
    s.level.tutorialStage = 2;
    // The achievements and the 20 blocks from the spawn are in place before the call, so stages 2
    // and 3 are both satisfied at once and one call goes from 2 to 4.
    s.level.achievements = (uint64_t{1} << 3) | (uint64_t{1} << 6);
    s.player.pos = TutorialWorld::spawnPosition() + glm::vec3(20.0f, 0.0f, 0.0f);
    tutorialCampusCompletion(s, false);
    EXPECT_EQ(s.level.tutorialStage, 4);
    const auto count = [&](const std::string& prefix) {
        // rfind with position 0 matches only at the start of the line. The two prefixes do not
        // overlap, since "[TUTORIAL]" closes its bracket where the other goes on with " COMPLETE".
        return ProgressionRig::said(s, [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
    };
    // Each stage passed gives one completion line and one line for the stage that follows: 2 to 3
    // and 3 to 4 make two of each.
    EXPECT_EQ(count("[TUTORIAL COMPLETE] "), 2);
    EXPECT_EQ(count("[TUTORIAL] "), 2);
    tutorialCampusCompletion(s, false);
    EXPECT_EQ(s.level.tutorialStage, 4) << "waits for the bridge";
    // Stage 4 asks for bridge blocks, and four are enough; the step to 5 also unlocks achievement
    // 31.
    s.level.tutorialBridgeBlocks = 4;
    tutorialCampusCompletion(s, false);
    EXPECT_EQ(s.level.tutorialStage, 5);
    EXPECT_TRUE(r.has(31));

    ProgressionRig other;
    other.s->level.tutorialStage = 9;
    tutorialCampusCompletion(*other.s, false);
    EXPECT_EQ(other.s->level.tutorialStage, 9) << "not a tutorial world: untouched";
}

// At the last stage the course gate opens in the world this game owns; a game
// joined to a host leaves it to the host, whose edits reach it.
TEST(ProgressionInPlay, TheFinishedTutorialOpensTheGateOnlyWhereTheGameIsItsOwn)
{
    struct Case {
        const char* what;
        bool joined;
        BlockId gateAfter;
    };
    const Case cases[] = {
        {"alone or hosting", false, BlockId::Air},
        {"joined to a host", true, BlockId::Wool},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProgressionRig r;
        WorldSession& s = *r.s;
        s.seed = TutorialWorld::kSeed;
        s.activeDim = DimId::Overworld;
        s.dimensions[0] =
            std::make_unique<Dimension>(DimId::Overworld, s.seed, "", false, GenMode::Overworld, SuperflatConfig{});
        Dimension& d = *s.dimensions[0];
        // Chunks (-1, 2) and (0, 2) span x -16 to 15 and z 32 to 47. The gate cells need loaded
        // chunks, or the wool set below could not be read back.
        for (int cx = -1; cx <= 0; ++cx)
            d.world.insertChunk(std::make_shared<Chunk>(ChunkPos{cx, 2}));
        // Edits made through the session go to this dimension. The captured reference holds
        // because the session owns d and outlives the call.
        s.edits.currentDimension = [&d] { return &d; };
        int cells = 0;
        TutorialWorld::forEachGateCell([&](const glm::ivec3& g) {
            d.world.setBlock(g.x, g.y, g.z, BlockId::Wool);
            ++cells;
        });
        // Starts directly at the last stage, so this call has no earlier stages to work through.
        s.level.tutorialStage = 5;
        tutorialCampusCompletion(s, c.joined);
        int left = 0;
        TutorialWorld::forEachGateCell([&](const glm::ivec3& g) {
            // Counts the cells that hold the expected block; comparing with the total means a gate
            // that is only partly open or partly closed fails in either case.
            left += d.world.getBlock(g.x, g.y, g.z) == c.gateAfter ? 1 : 0;
        });
        EXPECT_EQ(left, cells);
        EXPECT_TRUE(r.has(31)) << "the course is finished either way";
    }
}

// The truck stop counts when any one of the sites near the player is within 20
// blocks, also when a farther one comes first in the list.
TEST(ProgressionInPlay, TruckStopWithinTwentyBlocksWhereverItStandsInTheList)
{
    const glm::ivec3 feet(100, 64, 200);
    // A site has only x and z here, so the distance is measured on the ground plane and the height
    // of the feet plays no part.
    auto site = [](SurfaceStructureKind kind, int x, int z) {
        SurfaceStructureSite s;
        s.kind = kind;
        s.center = {x, z};
        return s;
    };
    const SurfaceStructureSite farStop = site(SurfaceStructureKind::BordentownTruckStop, 118, 218); // 25.5 away
    // Offsets 12 and 16 give exactly 20, which still counts; farStop is 18 off on both axes, about
    // 25.5.
    const SurfaceStructureSite nearStop = site(SurfaceStructureKind::BordentownTruckStop, 112, 216); // exactly 20
    const SurfaceStructureSite nearVillage = site(SurfaceStructureKind::Village, 101, 201);
    struct Case {
        const char* name;
        std::vector<SurfaceStructureSite> sites;
        bool reached;
    };
    const Case cases[] = {
        {"none", {}, false},
        {"only a village", {nearVillage}, false},
        {"one at 20", {nearStop}, true},
        {"one beyond 20", {farStop}, false},
        {"far one first", {farStop, nearStop}, true},
        {"village, then far, then near", {nearVillage, farStop, nearStop}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(truckStopWithinReach(c.sites, feet), c.reached) << c.name;
}

#include "dimension/Dimension.h"
#include "game/progression/DimensionGuides.h"

namespace {

// The journal's marker in the two themed worlds with a guide: the guide's own
// marker, as the guide card shows it; nowhere for a quest of another world.
TEST(QuestTarget, RevavAriAndTheLatteIslandsPointAtTheirGuidesMarker)
{
    struct Case {
        const char* what;
        DimId dim;
        AdventureQuest quest;
    };
    const Case cases[] = {
        {"Revav Ari", DimId::RevavAri, static_cast<AdventureQuest>(10)},
        {"Revav Ari, the second quest", DimId::RevavAri, static_cast<AdventureQuest>(40)},
        {"the Latte islands", DimId::Latte, static_cast<AdventureQuest>(64)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto w = std::make_unique<WorldSession>();
        const size_t slot = static_cast<size_t>(c.dim);
        w->dimensions[slot] = std::make_unique<Dimension>(
            c.dim, 4242, "", false, c.dim == DimId::RevavAri ? GenMode::RevavAri : GenMode::Overworld, SuperflatConfig{});
        w->activeDim = c.dim;
        w->player.pos = glm::vec3(0.5f, 80.0f, 0.5f);
        const Dimension& d = *w->dimensions[slot];
        // The same lair goes to the guide and to questTargetXZ, so both work from equal input.
        const glm::ivec2 lair{268435456, 268435456};
        // The expected place is asked from the guide and not written as coordinates, so the test
        // holds whatever the generator puts at this seed. The Latte guide needs only the seed, the
        // Revav Ari one also the generator and the player's position.
        const GuideObjective g = c.dim == DimId::RevavAri
                                     ? revavAriGuide(d.generator(), 0, w->player.pos, 0, lair)
                                     : latteGuide(d.seed, 0);
        // Without a valid marker the comparison below would mean nothing, so the test stops here.
        ASSERT_TRUE(g.primary.valid);
        glm::vec2 at{0.0f};
        ASSERT_TRUE(questTargetXZ(*w, c.quest, lair, at));
        EXPECT_EQ(at, glm::vec2(g.primary.pos.x, g.primary.pos.z));
        // A Jade quest points nowhere here.
        EXPECT_FALSE(questTargetXZ(*w, static_cast<AdventureQuest>(12), lair, at));
        // Nor does the guide's quest from the overworld.
        w->activeDim = DimId::Overworld;
        EXPECT_FALSE(questTargetXZ(*w, c.quest, lair, at));
    }
}

} // namespace

namespace {

// The checks unlock in their table's order, so the chat lines and the toast that
// stays up follow it: the goldwood planks come before the overworld's biome.
TEST(ProgressionInPlay, TheWhiteSpaceBiomeCountsInWhicheverDimensionItLies)
{
    // A pocket reports its genome's biome everywhere; genomes come from files
    // and peers, so a pocket of the white space is a world like any other.
    JorvGenome blankGenome, plainsGenome;
    blankGenome.biome = static_cast<uint8_t>(Biome::BlankRoom);
    plainsGenome.biome = static_cast<uint8_t>(Biome::Plains);
    const Dimension blank(DimId::JorvPocket, 4242, "", false, GenMode::JorvPocket, SuperflatConfig{}, &blankGenome);
    const Dimension plains(DimId::JorvPocket, 4242, "", false, GenMode::JorvPocket, SuperflatConfig{}, &plainsGenome);
    const glm::vec3 feet(-20.5f, 90.0f, 37.25f);
    // Checks the generator first, so a failure there is not mistaken for one in standsInBlankRoom.
    // The column is the floor of the feet: -20.5 lies in block -21, not -20.
    ASSERT_EQ(blank.generator().biomeAt(-21, 37), Biome::BlankRoom);
    EXPECT_TRUE(standsInBlankRoom(&blank, feet));
    EXPECT_FALSE(standsInBlankRoom(&plains, feet));
    // No dimension counts as not standing there; other tests here pass nullptr to the checks in
    // the same way.
    EXPECT_FALSE(standsInBlankRoom(nullptr, feet));
}

TEST(ProgressionInPlay, ChecksUnlockInTheirTableOrder)
{
    ProgressionRig r;
    WorldSession& s = *r.s;
    s.dimensions[0] = std::make_unique<Dimension>(DimId::Overworld, 4242, "", false, GenMode::Overworld,
                                                  SuperflatConfig{});
    s.activeDim = DimId::Overworld;
    Dimension& d = *s.dimensions[0];
    glm::ivec2 column{0};
    int biome = -1;
    // Walks a 64 by 64 grid of columns 24 blocks apart, from -768 to 744 on both axes, and stops
    // at the first biome from 16 to 19. For example, i = 65 looks at (-744, -744).
    for (int i = 0; i < 4096 && (biome < 16 || biome > 19); ++i) {
        column = {(i % 64) * 24 - 768, (i / 64) * 24 - 768};
        biome = static_cast<int>(d.generator().biomeAt(column.x, column.y));
    }
    ASSERT_TRUE(biome >= 16 && biome <= 19) << "no river or coast biome near the origin";
    s.player.pos = glm::vec3(column.x + 0.5f, 200.0f, column.y + 0.5f);
    putInStorage(s.inventory, 311, 1); // goldwood planks
    // Ingot, planks and biome are all satisfied before the single call, so the order of the
    // unlocks comes from the checks and not from the order of these lines.
    putInStorage(s.inventory, items::IronIngot, 1);
    progressionAchievementChecks(s, &d, false, false);
    std::vector<std::string> unlocked;
    for (const WorldEvent& e : s.events.pending)
        if (e.kind == WorldEventKind::Chat && e.text.rfind("[ACHIEVEMENT] ", 0) == 0)
            unlocked.push_back(e.text.substr(14, e.text.find(" - ") - 14));
    ASSERT_EQ(unlocked.size(), 3u) << biome;
    EXPECT_EQ(unlocked[0], "THE IRON AGE");
    EXPECT_EQ(unlocked[1], "GOLDWOOD ARTISAN") << "the planks are looked at before the biome";
    // Biomes 16 to 19 each pick one byte of the constant by their two low bits, 16 the lowest and
    // 19 the highest, and the mask keeps five bits of it as the expected id.
    EXPECT_EQ(achievementToast().id, (0x1B191A1C >> (8 * (biome & 3))) & 31) << "the last unlock stays up";
}

} // namespace
