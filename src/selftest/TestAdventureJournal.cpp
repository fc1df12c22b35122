/*
 * Checks the quest journal by feeding it made-up facts and reading which quests complete, which
 * one is active and which step comes next. The state is what the journal remembers between
 * updates, while the context holds the facts of the moment, so many checks change or remove a fact
 * and update again. The main test runs its sections in order, and some reuse the state or context
 * left by earlier ones. Two helpers cover the compass bar and the locator that folds open and
 * shut.
 */
#include "block/BlockId.h"
#include "block/ItemIds.h"
#include "game/progression/AdventureJournal.h"
#include "inventory/Inventory.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"
#include "ui/CompassBar.h"
#include "world/DimId.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace tevak2 {

namespace {

using AQ = AdventureQuest;

// Sets a quest as done without going through an update, so no facts are needed. Quests 0 to 63 use
// bits of completed and later ones completedHi: quest 66 becomes bit 66 - 64 = 2 there. The split
// keeps the shift below 64, since a larger one is undefined.
void journalMarkDone(AdventureJournalState& s, int q)
{
    if (q < 64)
        s.completed |= uint64_t{1} << q;
    else
        s.completedHi |= uint64_t{1} << (q - 64);
}

// Order and length count as well as content.
bool journalListIs(const std::vector<AQ>& got, std::initializer_list<AQ> want)
{
    return got == std::vector<AQ>(want);
}

// Compass bar, compass items and the compass slot.
void journalCompassChecks()
{
    // Starts as true so that the first check proves the flag is cleared, not merely left alone.
    bool out = true;
    CHECK(std::abs(compassBarPosition(0.0f, &out)) < 1e-6f && !out);
    // Position is a share of the half arc, so half of it gives 0.5. Bearings past the arc are
    // clamped to 1 or -1 and flagged as out.
    CHECK(std::abs(compassBarPosition(kCompassHalfArc * 0.5f, &out) - 0.5f) < 1e-5f && !out);
    CHECK(compassBarPosition(2.6f, &out) == 1.0f && out);
    CHECK(compassBarPosition(-3.0f, &out) == -1.0f && out);
    // Heading 0 is -z and degrees grow clockwise through +x.
    CHECK(std::abs(compassHeadingDegrees({0, 0, -1}) - 0.0f) < 0.001f);
    CHECK(std::abs(compassHeadingDegrees({1, 0, 0}) - 90.0f) < 0.001f);
    CHECK(std::abs(compassHeadingDegrees({0, 0, 1}) - 180.0f) < 0.001f);
    CHECK(std::abs(compassHeadingDegrees({-1, 0, 0}) - 270.0f) < 0.001f);
    // Seen when facing -z, the offset {50, -50} is as far to the right as it is ahead, which
    // should land near the middle of the bar's right half.
    const float b = locatorBearing({0, 0, -1}, {1, 0, 0}, {50, -50});
    CHECK(compassBarPosition(b) > 0.4f && compassBarPosition(b) < 0.6f);
    CHECK(Inventory::isCompassItem(items::Compass));
    CHECK(Inventory::isCompassItem(items::FirehouseCompass));
    CHECK(Inventory::isCompassItem(items::SecondCompass));
    CHECK(!Inventory::isCompassItem(items::Bread));
    Inventory ci;
    ci.compass() = ItemStack{};
    ci.compass().id = items::Compass;
    ci.compass().count = 1;
    // The compass slot is kept apart from what count looks through, yet clearAll must empty it
    // too.
    CHECK(ci.count(items::Compass) == 0);
    ci.clearAll();
    CHECK(ci.compass().empty());
}

// Follows the fold through its timing. A new label opens it and announces for a while, then it
// shuts by itself; holding opens it without an announcement.
void journalFoldChecks()
{
    LocatorFold fold;
    auto run = [&fold](const char* label, float seconds, bool hold) {
        // Rounding matters because 0.5 / 0.05 in floats may land just under 10, and plain
        // truncation would then lose a frame.
        const int calls = static_cast<int>(std::lround(seconds / 0.05f));
        float v = 0.0f;
        for (int i = 0; i < calls; ++i)
            v = fold.update(label, 0.05f, hold);
        return v;
    };
    CHECK(fold.open() == 0.0f);
    CHECK(fold.update("step 1", 0.016f, false) == 1.0f);
    CHECK(run("step 1", 0.5f, false) == 1.0f && fold.announcing());
    // About 2.5 s after the label appeared the fold is still fully open; 1.5 s later, near 4 s, it
    // must be shut.
    CHECK(run("step 1", 2.0f, false) == 1.0f);
    CHECK(run("step 1", 1.5f, false) == 0.0f && !fold.announcing());
    CHECK(run("step 1", 0.3f, true) == 1.0f && !fold.announcing());
    CHECK(run("step 1", 0.5f, false) == 0.0f);
    CHECK(run("step 2", 0.3f, false) == 1.0f && fold.announcing());
    CHECK(run("step 2", 6.0f, false) == 0.0f);
    LocatorFold tracker;
    // This variant is told how long ago the change was instead of comparing labels. Ages 0.5 to
    // 0.95 must leave it open and 3.5 to 3.95 shut.
    CHECK(tracker.updateSince(0.0f, 0.05f, false) > 0.0f);
    for (int i = 0; i < 10; ++i)
        tracker.updateSince(0.5f + 0.05f * static_cast<float>(i), 0.05f, false);
    CHECK(tracker.open() == 1.0f);
    for (int i = 0; i < 10; ++i)
        tracker.updateSince(3.5f + 0.05f * static_cast<float>(i), 0.05f, false);
    CHECK(tracker.open() == 0.0f);
    // An age of 30 s is far past the announcement, so it is hold that opens the fold here.
    CHECK(tracker.updateSince(30.0f, 0.2f, true) == 1.0f);
}

} // namespace

void testAdventureJournal()
{
    selftest::describe("adventure journal");

    // Skipping the Jade trip.
    AdventureJournalState skipState;
    Inventory skipInventory;
    const AdventureContext skipContext;
    CHECK(claimJadeHiatusShard(skipState,skipInventory));
    CHECK(skipInventory.count(items::ZuvovozShardJade)==1);
    // The claim is remembered in the state, not read from the inventory, so emptying the inventory
    // does not earn a second shard.
    CHECK(!claimJadeHiatusShard(skipState, skipInventory));
    skipInventory.clearAll();
    CHECK(!claimJadeHiatusShard(skipState, skipInventory));
    // The claim alone satisfies the objective; the signal bit for Jade, at 1 plus the dimension's
    // number, must stay clear.
    CHECK(adventureObjectiveDone(skipState,skipContext,AdventureQuest::JadeRoad,0));
    CHECK((skipState.signals&(1u<<(1+int(DimId::Jade))))==0);

    // The opening quests.
    AdventureJournalState state;
    AdventureContext ctx;
    CHECK(activeAdventureQuest(state) == AQ::FieldNotes);
    // An update returns the quests it has just completed. Achievement bit 2 alone is not enough
    // for FieldNotes; bit 5 has to join it.
    CHECK(updateAdventureJournal(state, ctx).empty());
    ctx.achievements |= uint64_t{1} << 2;
    CHECK(updateAdventureJournal(state, ctx).empty());
    ctx.achievements |= uint64_t{1} << 5;
    const std::vector<AQ> first = updateAdventureJournal(state, ctx);
    CHECK(journalListIs(first, {AQ::FieldNotes}));
    CHECK(activeAdventureQuest(state) == AQ::IronTrail);
    ctx.achievements |= uint64_t{1} << 6;
    ctx.carriesCompass = true;
    const std::vector<AQ> second = updateAdventureJournal(state, ctx);
    CHECK(journalListIs(second, {AQ::IronTrail}));
    CHECK(activeAdventureQuest(state) == AQ::PinkTide);
    state.signals |= JournalRaidDefeated;
    ctx.carriesOverworldShard = true;
    // One update completes three quests at once, bringing the total to 2 + 3 = 5.
    const std::vector<AQ> third = updateAdventureJournal(state, ctx);
    CHECK(third.size() == 3);
    CHECK(adventureQuestComplete(state, AQ::PinkTide));
    CHECK(adventureQuestComplete(state, AQ::BossRaid));
    CHECK(adventureQuestComplete(state, AQ::OverworldFacet));
    CHECK(activeAdventureQuest(state) == AQ::InfernoRoad);
    CHECK(adventureQuestsCompleted(state) == 5);

    // The main path the journal recommends as quests complete.
    AdventureJournalState step = state;
    const AdventureContext sc;
    // With the same quests done, the call without a context named InfernoRoad. The recommended
    // path first puts in quests 30 and 31, and the two calls agree once both are marked.
    CHECK(nextAdventureStep(step, sc) == AQ::ObsidianFrame);
    journalMarkDone(step, 30);
    CHECK(nextAdventureStep(step, sc) == AQ::Ignition);
    journalMarkDone(step, 31);
    CHECK(nextAdventureStep(step, sc) == AQ::InfernoRoad);
    CHECK(activeAdventureQuest(step, sc) == nextAdventureStep(step, sc));
    journalMarkDone(step, 4);
    CHECK(nextAdventureStep(step, sc) == AQ::ForgeRepair);
    journalMarkDone(step, 5);
    CHECK(nextAdventureStep(step, sc) == AQ::ScatlingBucket);
    for (int q : {6, 35})
        journalMarkDone(step, q);
    CHECK(nextAdventureStep(step, sc) == AQ::EyeMaterials);
    for (int q : {7, 8, 9, 10, 11, 12, 36, 37, 38, 39, 40, 60})
        journalMarkDone(step, q);
    CHECK(nextAdventureStep(step, sc) == AQ::ZodazedGateway);
    for (int q : {18, 45})
        journalMarkDone(step, q);
    CHECK(nextAdventureStep(step, sc) == AQ::LatteGateway);
    CHECK(nextAdventureStep(AdventureJournalState{}, AdventureContext{}) == AQ::FieldNotes);

    // How-to lines.
    const std::string away = adventureHowLine(AQ::ForgeRepair, 0);
    const std::string here = adventureHowLine(AQ::ForgeRepair, 1);
    // rfind with position 0 tests for a prefix. The travel sentence is added when the player is in
    // another dimension, and left out in the Inferno, which is 1.
    CHECK(away.rfind("Travel to The Inferno.", 0) == 0);
    CHECK(!here.empty() && here.find("Travel") == std::string::npos && here.back() == '.');
    CHECK(adventureHowLine(AQ::COUNT, 0).find("complete") != std::string::npos);

    // Counters.
    AdventureContext counts;
    counts.materials[items::Bread] = 5;
    CHECK(adventureObjectiveCount(counts, AQ::TravelKit, 0) == "5 / 8");
    // Shown progress is capped at the goal, so 40 loaves still read "8 / 8".
    counts.materials[items::Bread] = 40;
    CHECK(adventureObjectiveCount(counts, AQ::TravelKit, 0) == "8 / 8");
    CHECK(adventureObjectiveCount(counts, AQ::FieldNotes, 0).empty());
    // 0x2d is binary 101101, which has four bits set.
    counts.shards = 0x2d;
    CHECK(adventureShardsSecured(counts) == 4);

    journalCompassChecks();

    // The opening facts give nothing more.
    CHECK(updateAdventureJournal(state, ctx).empty());
    CHECK(!adventureQuestAvailable(state, AQ::Sixfold));
    CHECK(!adventureQuestAvailable(state, AQ::FinalHand));

    // A remembered objective.
    AdventureJournalState materialState;
    AdventureContext materials;
    materials.materials[static_cast<uint16_t>(BlockId::ZodazedFall)] = 80;
    updateAdventureJournal(materialState, materials);
    CHECK(adventureObjectiveDone(materialState,materials,AdventureQuest::RawCurrents,0));
    materials.materials.erase(static_cast<uint16_t>(BlockId::ZodazedFall));
    // The objective stays done after the blocks are gone, because the earlier update stored it in
    // the state.
    CHECK(adventureObjectiveDone(materialState,materials,AdventureQuest::RawCurrents,0));
    CHECK(!adventureQuestComplete(materialState,AdventureQuest::RawCurrents));

    // Chapter sizes, between two checks of the tables' shape.
    CHECK(static_cast<int>(AQ::COUNT) == kAdventureQuestCount);
    for (int c = 0; c < kAdventureChapterCount; ++c) {
        int nodes = 0;
        for (int q = 0; q < kAdventureQuestCount; ++q)
            nodes += adventureQuestInChapter(static_cast<AQ>(q), c) ? 1 : 0;
        CHECK(nodes>=4);
    }
    CHECK(std::string(adventureChapterName(kAdventureChapterCount - 1)) == "GEL WORKS");

    // The prerequisite graph: no quest needs itself, every quest is reachable.
    AdventureJournalState graph;
    // Each pass marks whatever has become available. While the graph has no cycle, a pass adds at
    // least one quest until none is left, so as many passes as quests are enough. Quests in a
    // cycle would stay locked and leave the total short.
    for (int pass = 0; pass < kAdventureQuestCount; ++pass)
        for (int q = 0; q < kAdventureQuestCount; ++q) {
            CHECK(!adventureQuestRequires(adventureQuestDef(static_cast<AQ>(q)), static_cast<AQ>(q)));
            if (adventureQuestAvailable(graph, static_cast<AQ>(q)))
                journalMarkDone(graph, q);
        }
    CHECK(adventureQuestsCompleted(graph)==int(AdventureQuest::COUNT));

    // A late-game route from the gate to the return home.
    AdventureJournalState early;
    AdventureContext route;
    // Visiting dimensions completes nothing while the earlier quests are open.
    for (int d : {1, 9, 2, 3, 4, 5, 12}) {
        route.dimension = d;
        CHECK(updateAdventureJournal(early,route).empty());
    }
    route = ctx;
    // 0x1f is five shards and 0x3f all six. Sixfold also waits for the open gate and for quest 66,
    // which is bit 2 of completedHi; the conditions are added one by one to show that each partial
    // set falls short.
    route.shards = 0x1f;
    updateAdventureJournal(early, route);
    CHECK(!adventureQuestComplete(early, AQ::Sixfold));
    CHECK(adventureQuestComplete(early, AQ::JadeRoad));
    route.shards = 0x3f;
    updateAdventureJournal(early, route);
    CHECK(!adventureQuestComplete(early, AQ::Sixfold));
    route.gateOpen = true;
    updateAdventureJournal(early, route);
    CHECK(!adventureQuestComplete(early, AQ::Sixfold));
    early.completedHi |= uint64_t{1} << 2;
    updateAdventureJournal(early, route);
    CHECK(adventureQuestComplete(early, AQ::Sixfold));
    CHECK(!adventureQuestComplete(early, AQ::Ark));
    // Both counts sit one below their goals of 3 and 20 first, to pin the exact threshold.
    route.numeralSols = 2;
    route.compactFalls = 19;
    updateAdventureJournal(early, route);
    CHECK(!adventureQuestComplete(early, AQ::NumeralSols));
    CHECK(!adventureQuestComplete(early, AQ::CompactFalls));
    route.numeralSols = 3;
    route.compactFalls = 20;
    updateAdventureJournal(early, route);
    CHECK(adventureQuestComplete(early, AQ::NumeralSols));
    CHECK(adventureQuestComplete(early, AQ::CompactFalls));
    CHECK(!adventureQuestComplete(early, AQ::PortalCraft));
    // The counts drop to zero while the portal gun arrives: the new quest completes, and the
    // NumeralSols objective must still read as done.
    route.numeralSols = 0;
    route.compactFalls = 0;
    route.portalGun = true;
    updateAdventureJournal(early, route);
    CHECK(adventureQuestComplete(early, AQ::PortalCraft));
    CHECK(adventureObjectiveDone(early, route, AQ::NumeralSols, 0));
    route.dimension = 7;
    updateAdventureJournal(early, route);
    CHECK(adventureQuestComplete(early, AQ::Ark));
    CHECK(!adventureQuestComplete(early, AQ::FinalHand));
    // The shards are dropped together with the new achievement, so FinalHand must not depend on
    // still carrying them.
    route.shards = 0;
    route.achievements |= uint64_t{1} << 34;
    updateAdventureJournal(early, route);
    CHECK(adventureQuestComplete(early, AQ::FinalHand));
    CHECK(!adventureQuestComplete(early, AQ::Homecoming));
    // Being in dimension 0 counts for Homecoming now that FinalHand is complete.
    route.dimension = 0;
    updateAdventureJournal(early, route);
    CHECK(adventureQuestComplete(early, AQ::Homecoming));
    CHECK(updateAdventureJournal(early,route).empty());

    journalFoldChecks();
}

} // namespace tevak2
