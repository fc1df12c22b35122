/*
 * Checks the fixed table of six boss shards, then leads one adventure journal through the later
 * boss and gel quests. The journal starts with its whole low completion word set, and signal bits
 * and material counts are then added a little at a time. After each addition the journal is
 * updated and a quest is expected to be done or still open. Journal and context carry over from
 * step to step, so the order of the additions is part of the test.
 */
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"

#include "block/ItemIds.h"
#include "game/progression/AdventureJournal.h"
#include "game/progression/ArkProgression.h"

#include <string>

namespace tevak2 {

void testMainBossProgression()
{
    selftest::describe("main bosses, sockets, roles, gel works");
    const ItemId* shards = ArkProgression::shards();
    CHECK(shards != nullptr && ArkProgression::kSockets == 6);
    CHECK(shards[0] == items::ZuvovozShardOverworld);
    CHECK(shards[1] == items::ZuvovozShardInferno);
    CHECK(shards[2] == 565);
    CHECK(shards[3] == 566);
    CHECK(shards[4] == 584);
    CHECK(std::string(ArkProgression::shardName(0)) == "Overworld");
    CHECK(shards[5] == items::VantoshShard && std::string(ArkProgression::shardName(5)) == "Vantosh");
    CHECK(ArkProgression::shardIndex(items::VantoshShard) == 5);
    // 585 comes right after the id in slot 4 but is no shard, so the lookup must answer -1.
    CHECK(ArkProgression::shardIndex(585) == -1);

    AdventureJournalState journal;
    journal.completed = ~0ull;
    journal.completedHi = 1ull << 9;
    journal.signals = 1u << 22;
    AdventureContext ctx;
    // Six updates per step leave room for one completion to open the next quest. BossRaid and
    // BossVantosh both follow from a single new signal.
    const auto settleBosses = [&journal, &ctx] {
        for (int i = 0; i < 6; ++i)
            updateAdventureJournal(journal, ctx);
    };
    const auto done = [&journal](AdventureQuest q) { return adventureQuestComplete(journal, q); };
    settleBosses();
    CHECK(!done(AdventureQuest::BossVantosh));
    // Bit 22 was set from the start, yet BossVantosh stayed open until bit 0 arrived.
    journal.signals |= 1u;
    settleBosses();
    CHECK(done(AdventureQuest::BossRaid) && done(AdventureQuest::BossVantosh));
    CHECK(!done(AdventureQuest::BossSleepyStar));
    journal.signals |= (1u << 16) | (1u << 30);
    settleBosses();
    CHECK(done(AdventureQuest::BossFirehouse));
    CHECK(!done(AdventureQuest::JorvEndgame));
    // The signals have finished BossFirehouse, but JorvEndgame also waits for this item count.
    ctx.materials[items::JorvsPortalGun] = 1;
    settleBosses();
    CHECK(done(AdventureQuest::JorvEndgame));
    ctx.materials[items::RepulsionGel] = 30;
    settleBosses();
    CHECK(done(AdventureQuest::RepulsionBatch));
    CHECK(!done(AdventureQuest::LatteBottle));
    journal.signals |= 1u << 29;
    ctx.materials[items::PropulsionGel] = 10;
    settleBosses();
    CHECK(done(AdventureQuest::LatteBottle) && done(AdventureQuest::PropulsionBatch));
    ctx.materials[970] = 10;
    settleBosses();
    CHECK(done(AdventureQuest::SlipstreamBatch));
}

} // namespace tevak2
