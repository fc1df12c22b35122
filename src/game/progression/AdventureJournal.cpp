// The journal's rules: objectives, completion, the recommended next step and
// the short lines the game prints.

#include "game/progression/AdventureJournal.h"

#include "block/ItemIds.h"
#include "inventory/Inventory.h"

#include <algorithm>
#include <bit>

namespace tevak2 {
namespace {

// Decides what a world's journal counts as done, open and next. updateAdventureJournal is the
// function that completes quests: it records the current dimension, latches objectives seen met,
// then completes open quests until nothing changes. The query functions read the saved state and a
// context of current facts without changing either. adventureObjectiveDone settles an objective by
// item count or through questRule; nextAdventureStep and activeAdventureQuest pick a
// recommendation, and the line builders turn it into text. Quests 0 to 63 and 64 to 84 live in
// separate words and arrays, which the small bit helpers hide.
constexpr int kQuestNone = kAdventureQuestCount;
constexpr uint16_t kWorkingForgeItem = 59;
// Bit 34 is AchievementId::FinalHand; questRule also takes it as proof of the earlier travel
// steps.
constexpr uint64_t kFinaleAchievement = uint64_t{1} << 34;

int questIndex(AdventureQuest q)
{
    return static_cast<uint8_t>(q);
}

AdventureQuest questOf(int q)
{
    return static_cast<AdventureQuest>(q);
}

bool questBit(const AdventureJournalState& s, int q)
{
    // Quest 66 reads bit 2 of completedHi. Callers keep q within 0 to 84.
    return q < 64 ? ((s.completed >> q) & 1) : ((s.completedHi >> (q - 64)) & 1);
}

void setQuestBit(AdventureJournalState& s, int q)
{
    if (q < 64)
        s.completed |= uint64_t{1} << q;
    else
        s.completedHi |= uint64_t{1} << (q - 64);
}

// Returns a reference so updateAdventureJournal can set bits in place; bit k of the byte is
// objective k.
uint8_t& observedEntry(AdventureJournalState& s, int q)
{
    return q < 64 ? s.observed[static_cast<size_t>(q)] : s.observedHi[static_cast<size_t>(q - 64)];
}

uint8_t observedEntry(const AdventureJournalState& s, int q)
{
    return q < 64 ? s.observed[static_cast<size_t>(q)] : s.observedHi[static_cast<size_t>(q - 64)];
}

bool achievement(const AdventureContext& c, int id)
{
    return (c.achievements >> id) & 1;
}

// The rule objectives, by quest and objective.
bool questRule(const AdventureJournalState& s, const AdventureContext& c, int q, int k)
{
    const uint32_t sig = s.signals;
    const bool finale = (c.achievements & kFinaleAchievement) != 0;
    // Travel rules test the visited bit and the current dimension, so a query made before the next
    // update already counts the arrival.
    auto visited = [&](int d) { return (sig & journalVisited(d)) != 0; };
    auto in = [&](int d) { return c.dimension == d; };
    auto shard = [&](int i) { return ((c.shards >> i) & 1) != 0; };
    switch (q) {
    case 0: return k == 0 ? achievement(c, 2) : achievement(c, 5);
    case 1: return k == 0 ? achievement(c, 6) : c.carriesCompass;
    case 2: return k == 0 ? (sig & JournalRaidDefeated) != 0 : (c.carriesOverworldShard || shard(0));
    case 3: return c.carriesOverworldShard || shard(0) || questBit(s, 2);
    // Evidence of later progress counts too: an open gate or the finale finishes a road quest
    // whose own visit was not recorded.
    case 4: return c.gateOpen || finale || achievement(c, 14) || in(1) || visited(1);
    case 5: return shard(1);
    case 6: return c.gateOpen || finale || achievement(c, 15) || in(9) || visited(9);
    case 7: return c.gateOpen || finale || achievement(c, 15) || in(2) || visited(2);
    case 8: return shard(2);
    case 9: return c.gateOpen || finale || achievement(c, 16) || in(3) || visited(3);
    case 10: return shard(3);
    // The claim signal is accepted here, so claimJadeHiatusShard meets this objective without a
    // visit.
    case 11: return c.gateOpen || finale || visited(4) || in(4) || shard(4) || (sig & JournalHiatusShard) != 0;
    case 12: return shard(4);
    case 13: return c.gateOpen || finale || visited(5) || in(5);
    case 14: return shard(5);
    case 15: return c.gateOpen || finale;
    case 16: return finale || visited(7) || in(7);
    case 17: return finale;
    case 18: return visited(12) || in(12);
    // Holding the portal gun meets quests 19 and 20 as well, so once quest 18 is complete, quest
    // 21, which requires both, can complete in the same update.
    case 19: return c.numeralSols >= 3 || c.portalGun;
    case 20: return c.compactFalls >= 20 || c.portalGun;
    case 21: return c.portalGun;
    case 22: return in(0) && finale;
    case 49: return k == 0 ? (sig & JournalCurrentAimed) != 0 : (sig & JournalFluidMoved) != 0;
    case 63: return visited(11);
    case 64: return (sig & JournalVezavaDefeated) != 0;
    case 65: return (sig & (JournalCageOpened | JournalVantoshDefeated)) != 0;
    case 66:
    case 77: return (sig & JournalVantoshDefeated) != 0;
    // Quest 67's first objective is an item and is settled before this call, so k is not tested.
    case 67: return (sig & JournalGelSprayed) != 0;
    case 68: return (sig & JournalArmourLubricated) != 0;
    case 71: return (sig & JournalArmourWashed) != 0;
    case 72: return visited(14);
    case 73: return (sig & JournalChamberComplete) != 0;
    case 74: return (sig & JournalChamberPortal) != 0;
    case 75: return (sig & JournalCubeButton) != 0;
    case 76: return (sig & JournalRaidDefeated) != 0;
    case 78: return (sig & JournalSleepyStarDefeated) != 0;
    case 79: return (sig & JournalFirehouseDefeated) != 0;
    case 82: return (sig & JournalLatteBottled) != 0;
    // A new rule objective needs a case above, or its rule cannot be met.
    default: return false;
    }
}

bool allObjectivesDone(const AdventureJournalState& s, const AdventureContext& c, int q)
{
    const int n = adventureQuestDef(questOf(q)).objectiveCount;
    for (int k = 0; k < n; ++k)
        if (!adventureObjectiveDone(s, c, questOf(q), k))
            return false;
    return true;
}

bool openAndAvailable(const AdventureJournalState& s, int q)
{
    return !questBit(s, q) && adventureQuestAvailable(s, questOf(q));
}

// The quests that prepare a main-path step, in the order they are offered.
std::vector<int> stepPrecursors(int step)
{
    // Earlier entries win, and nextAdventureStep skips those that are done or locked. Step 4
    // offers 30 and then 31, which requires 30.
    switch (step) {
    case 1: return {23, 24};
    case 2: return {25, 26};
    case 4: return {30, 31};
    case 6: return {35};
    case 7: return {36, 37};
    case 8: return {38};
    case 9: return {39};
    case 10: return {40};
    case 12: return {60};
    case 17: return {61, 62};
    case 18: return {45};
    default: return {};
    }
}

} // namespace

bool adventureQuestComplete(const AdventureJournalState& state, AdventureQuest q)
{
    const int i = questIndex(q);
    // The range test keeps COUNT, 85, from reading bit 21 of completedHi.
    return i < kAdventureQuestCount && questBit(state, i);
}

bool adventureQuestAvailable(const AdventureJournalState& state, AdventureQuest q)
{
    if (questIndex(q) >= kAdventureQuestCount)
        return false;
    const AdventureQuestDef& d = adventureQuestDef(q);
    // Bits that are required but not completed must leave nothing in either word. If quest 15
    // lacks just quest 66, bit 2 of the high word remains and it stays locked.
    return (d.requiresMask & ~state.completed) == 0 && (d.requiresHi & ~state.completedHi) == 0;
}

int adventureMaterialCount(const AdventureContext& context, uint16_t item)
{
    const auto it = context.materials.find(item);
    return it == context.materials.end() ? 0 : it->second;
}

bool adventureObjectiveDone(const AdventureJournalState& state, const AdventureContext& context, AdventureQuest quest,
                            int k)
{
    const int q = questIndex(quest);
    if (q >= kAdventureQuestCount || k < 0)
        return false;
    const AdventureQuestDef& d = adventureQuestDef(quest);
    if (k >= d.objectiveCount)
        return false;
    // Completion and the observed bits are checked before the live facts, so spending the items
    // later does not undo an objective.
    if (questBit(state, q))
        return true;
    if ((observedEntry(state, q) >> k) & 1)
        return true;
    // A working forge stands for every step of repairing one.
    if ((q == 32 || q == 33) && adventureMaterialCount(context, kWorkingForgeItem) > 0)
        return true;
    const AdventureObjective& o = d.objectives[static_cast<size_t>(k)];
    if (o.item != 0xFFFF)
        return adventureMaterialCount(context, o.item) >= o.count;
    return questRule(state, context, q, k);
}

std::string adventureObjectiveCount(const AdventureContext& context, AdventureQuest quest, int k)
{
    const int q = questIndex(quest);
    if (q >= kAdventureQuestCount || k < 0 || k >= adventureQuestDef(quest).objectiveCount)
        return {};
    // Quests 19 and 20 are rule objectives with no item count, so their targets are written here
    // and must match questRule.
    if (q == 20)
        return std::to_string(std::min(context.compactFalls, 20)) + " / 20";
    if (q == 19)
        return std::to_string(std::min(context.numeralSols, 3)) + " / 3";
    const AdventureObjective& o = adventureQuestDef(quest).objectives[static_cast<size_t>(k)];
    if (o.item == 0xFFFF || o.count < 2)
        return {};
    // Shows what is carried now, not the latch: for quest 26, 40 torches read "16 / 16", and 3
    // bread read "3 / 8" even after that objective was met.
    return std::to_string(std::min(adventureMaterialCount(context, o.item), o.count)) + " / " +
           std::to_string(o.count);
}

std::string adventureProgressLine(const AdventureJournalState& state, const AdventureContext& context,
                                  AdventureQuest quest)
{
    const int q = questIndex(quest);
    if (q == 19)
        return "Numeral Sol: " + std::to_string(std::min(context.numeralSols, 3)) + " / 3";
    if (q == 20)
        return "Compact currents: " + std::to_string(std::min(context.compactFalls, 20)) + " / 20";
    // Must precede the lookup, which would clamp COUNT to quest 84.
    if (q == kQuestNone)
        return "All quests complete";
    const AdventureQuestDef& d = adventureQuestDef(quest);
    const AdventureQuest row = questOf(std::min(q, kAdventureQuestCount - 1));
    int met = 0;
    for (int k = 0; k < d.objectiveCount; ++k)
        met += adventureObjectiveDone(state, context, row, k) ? 1 : 0;
    return std::string(d.title) + " (" + std::to_string(met) + " / " + std::to_string(d.objectiveCount) + ")";
}

int adventureQuestDimension(AdventureQuest quest)
{
    const int q = questIndex(quest);
    switch (q) {
    case 0: case 1: case 2: case 3: case 4: case 11: case 15: case 16: case 18: case 30: case 31: case 76:
        return 0;
    case 5: case 32: case 33: case 34: return 1;
    case 8: case 9: case 38: case 39: return 2;
    case 10: case 40: case 78: return 3;
    case 12: case 79: return 4;
    case 14: case 44: return 5;
    case 17: return 7;
    case 7: return 9;
    case 64: case 65: case 66: case 77: return 11;
    case 19: case 20: case 46: case 47: case 48: case 63: return 12;
    case 73: case 74: case 75: return 14;
    // Quests 50 to 60 belong to Jade. Other unlisted quests, such as 13, get 15, which makes
    // adventureHowLine leave out the travel hint.
    default: return q >= 50 && q <= 60 ? 4 : 15;
    }
}

const char* adventureDimensionName(int dim)
{
    switch (dim) {
    case 0: return "the Overworld";
    case 1: return "the Inferno";
    case 2: return "The Second";
    case 3: return "Revav Ari";
    case 4: return "Jade";
    case 5: return "Weed";
    case 7: return "Noah's Ark";
    case 9: return "Scatling";
    case 11: return "the Liminal Latte Islands";
    case 12: return "The Zodazed";
    case 14: return "Crucible Labs";
    default: return "";
    }
}

std::string adventureHowLine(AdventureQuest quest, int dimension)
{
    if (questIndex(quest) >= kAdventureQuestCount)
        return "Every quest is complete. The world is yours.";
    const std::string notes = adventureQuestDef(quest).notes;
    const size_t stop = notes.find(". ");
    // Keeps the full stop but not the space. Notes of one sentence contain no ". " and are used
    // whole.
    const std::string sentence = stop == std::string::npos ? notes : notes.substr(0, stop + 1);
    const int qd = adventureQuestDimension(quest);
    if (qd == 15 || dimension < 0 || dimension == qd)
        return sentence;
    std::string name = adventureDimensionName(qd);
    // Raises a lower-case first letter: quest 5 seen from dimension 0 starts "Travel to The
    // Inferno. At your repaired forge".
    if (!name.empty() && name[0] >= 'a' && name[0] <= 'z')
        name[0] = static_cast<char>(name[0] - 'a' + 'A');
    return "Travel to " + name + ". " + sentence;
}

ArkProgression::Target adventureTrackingTarget(AdventureQuest quest)
{
    using T = ArkProgression::Target;
    switch (questIndex(quest)) {
    case 1: case 15: case 16: case 17: case 22: return T::Gate;
    case 2: return T::Raid;
    case 4: case 5: case 32: case 33: case 34: return T::Forge;
    case 31: return T::Return;
    default: return T::None;
    }
}

int adventureShardsSecured(const AdventureContext& context)
{
    // Counts the six socket bits and ignores the two above them; popcount accepts unsigned types
    // only.
    return std::popcount(static_cast<unsigned>(context.shards & 63));
}

int adventureQuestsCompleted(const AdventureJournalState& state)
{
    // 21 is 85 - 64, the number of quests kept in the high word, and must change with the quest
    // count.
    return std::popcount(state.completed) + std::popcount(state.completedHi & ((uint64_t{1} << 21) - 1));
}

AdventureQuest activeAdventureQuest(const AdventureJournalState& state)
{
    for (int q = 0; q < kAdventureQuestCount; ++q) {
        // The raid is one way to the Overworld shard: once the shard is in, skip it.
        if (q == 2 && questBit(state, 3))
            continue;
        if (openAndAvailable(state, q))
            return questOf(q);
    }
    return AdventureQuest::COUNT;
}

AdventureQuest activeAdventureQuest(const AdventureJournalState& state, const AdventureContext& context)
{
    return nextAdventureStep(state, context);
}

AdventureQuest nextAdventureStep(const AdventureJournalState& state, const AdventureContext& context)
{
    // Order of recommendation, not of number: 18, 63, 65 and 66 stand before 15 because quest 15
    // requires 66.
    static constexpr int kMainPath[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 18, 63, 65, 66, 15, 16, 17, 22};
    int step = -1;
    for (int q : kMainPath) {
        if (q == 2) {
            if (!questBit(state, 2) && !questBit(state, 3) && adventureQuestAvailable(state, questOf(2))) {
                // Quests 2 and 3 both open after quest 1, and the guidance route picks which one
                // to show. When 2 is done and 3 is not, the loop moves on to 3.
                step = context.guidance.route == 1 ? 3 : 2;
                break;
            }
            continue;
        }
        if (openAndAvailable(state, q)) {
            step = q;
            break;
        }
    }
    // No main path quest is open, so the lowest-numbered open quest is offered, or COUNT when
    // there is none.
    if (step < 0)
        return activeAdventureQuest(state);
    // The Inferno shard is split into steps: without a forge 32, then 33; with one 34, then 5.
    // Step 5 opens only after quest 4, which is also what 32 and 34 require, so they need no
    // availability test.
    if (step == 5) {
        const bool forge = adventureMaterialCount(context, kWorkingForgeItem) > 0 || questBit(state, 33);
        if (forge)
            step = questBit(state, 34) ? 5 : 34;
        else
            step = questBit(state, 32) ? 33 : 32;
    }
    for (int p : stepPrecursors(step))
        if (openAndAvailable(state, p))
            return questOf(p);
    return questOf(step);
}

std::vector<AdventureQuest> updateAdventureJournal(AdventureJournalState& state, const AdventureContext& context)
{
    // The range protects other signals: dimension 15 would set bit 16, JournalSleepyStarDefeated,
    // and a negative shift is undefined.
    if (context.dimension >= 0 && context.dimension <= 14)
        state.signals |= journalVisited(context.dimension);
    // Work done early is remembered, whether the quest is open yet or not.
    for (int q = 0; q < kAdventureQuestCount; ++q) {
        const int n = adventureQuestDef(questOf(q)).objectiveCount;
        for (int k = 0; k < n; ++k)
            if (adventureObjectiveDone(state, context, questOf(q), k))
                observedEntry(state, q) |= static_cast<uint8_t>(1u << k);
    }
    std::vector<AdventureQuest> done;
    bool progressed = true;
    // Repeats because a quest can require a higher-numbered one: 15 is passed over while 66 is
    // open, 66 completes later in that pass, and the next pass completes 15. A repeat happens only
    // after a new bit was set, so the loop ends.
    while (progressed) {
        progressed = false;
        for (int q = 0; q < kAdventureQuestCount; ++q)
            if (openAndAvailable(state, q) && allObjectivesDone(state, context, q)) {
                setQuestBit(state, q);
                done.push_back(questOf(q));
                progressed = true;
            }
    }
    return done;
}

bool claimJadeHiatusShard(AdventureJournalState& state, Inventory& inventory)
{
    if (state.signals & JournalHiatusShard)
        return false;
    if (inventory.count(items::ZuvovozShardJade) > 0 || inventory.offhand().id == items::ZuvovozShardJade)
        return false;
    // A positive result refuses the claim before the signal is set, so a later call can try again.
    if (inventory.addCollected(items::ZuvovozShardJade, 1) > 0)
        return false;
    state.signals |= JournalHiatusShard;
    return true;
}

} // namespace tevak2
