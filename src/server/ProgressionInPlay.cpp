/*
 * Turns the session's current state (inventory, position, velocity, active dimension, level
 * record) into achievements, journal chapters and tutorial stages, and tells the guide where a
 * quest points. progressionAchievementChecks tests the general conditions itself and passes the
 * place-bound ones to a helper for the active dimension. grantChapterRewards merges the journal's
 * signals, feeds adventureContextOf's snapshot to the journal, then announces and pays for what it
 * completed. Journal signals live in both the level record and the world state, so code here
 * combines the two before relying on them. The joined flag holds back what is the host's to do:
 * handing out items and opening the gate.
 */
#include "server/ProgressionInPlay.h"

#include "block/ItemIds.h"
#include "dimension/Dimension.h"
#include "entity/EntityManager.h"
#include "game/progression/Achievements.h"
#include "game/progression/DimensionGuides.h"
#include "server/WorldSession.h"
#include "world/gen/WorldGen.h"
#include "world/machines/JadeMachines.h"
#include "world/structures/Structures.h"
#include "world/structures/SurfaceSites.h"
#include "world/themed/SecondContent.h"
#include "world/themed/TutorialWorld.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>

namespace tevak2 {
namespace {

constexpr ItemId kGoldenAppleItem = 717, kRawFishItem = 512, kCookedFishItem = 515, kGoldwoodPlanksItem = 311;
constexpr ItemId kNullPetalItem = 678, kObservatoryMapItem = 688, kLapisLensItem = 682, kRoyalRelicItem = 689;
constexpr ItemId kSpaceHelmetItem = 676, kObsidianSealItem = 684, kLevitationCharmItem = 686;
constexpr ItemId kCompactFallItem = 358, kTorchItem = 25;
// The first id of four consecutive ones. wearsSet depends on that run: iron covers 498 to 501,
// diamond 502 to 505.
constexpr ItemId kIronArmourFirst = 498, kDiamondArmourFirst = 502;
constexpr const char* kJoinedRewardLine =
    "[JOURNAL] In a joined world the host hands out what you carry: no chapter reward. Press L for the next chapter.";
// Bits 29 and 34 of the achievement mask, where bit n stands for achievement n. Either one is
// enough for adventureContextOf to count every shard as held.
constexpr uint64_t kAllShardsAchievements = 0x420000000ull; // Sixfold or FinalHand

bool carries(const Inventory& inv, ItemId id)
{
    return inv.count(id) > 0;
}

// The four pieces of one armour set, worn in any slot order.
bool wearsSet(const Inventory& inv, ItemId first)
{
    // One flag per piece, so slot order doesn't matter and two copies of a piece count once. For
    // the iron set, id 500 gives offset 2 and sets the third flag, while the diamond id 502 gives
    // offset 4 and is ignored.
    std::array<bool, 4> seen{};
    for (int i = 0; i < 4; ++i) {
        const int piece = static_cast<int>(inv.armor(i).id) - static_cast<int>(first);
        if (piece >= 0 && piece < 4)
            seen[static_cast<size_t>(piece)] = true;
    }
    return seen[0] && seen[1] && seen[2] && seen[3];
}

void jadeChecks(Dimension& d, const glm::ivec3& feet)
{
    // Being in this dimension is enough for the first unlock; the rest depend on the column, the
    // block underfoot and the block at the feet.
    unlockAchievement(57);
    if (static_cast<int>(d.generator().biomeAt(feet.x, feet.z)) == 47)
        unlockAchievement(58);
    if (d.world.getBlock(feet.x, feet.y - 1, feet.z) == BlockId::JadeCityCatCreator)
        unlockAchievement(59);
    // Here the controller has to be in the feet's own cell, not below it. The cheap block test
    // comes first, so the structure is examined only when a controller is there; its block state
    // goes along with the position.
    if (d.world.getBlock(feet.x, feet.y, feet.z) == BlockId::JadeGateConstructorController &&
        JadeMachines::structureComplete(d.world, feet, BlockId::JadeGateConstructorController,
                                        d.world.getBlockState(feet.x, feet.y, feet.z)))
        unlockAchievement(62);
}

void overworldChecks(Dimension& d, const glm::ivec3& feet)
{
    const int biome = static_cast<int>(d.generator().biomeAt(feet.x, feet.z));
    // One achievement id is packed per byte, picked by the low two bits of the biome. Biome 17
    // gives index 1, a shift of 8 and the low five bits of 0x1A, so achievement 26. The range test
    // must stay, since the index alone would also match biomes outside 16 to 19.
    if (biome >= 16 && biome <= 19)
        unlockAchievement(static_cast<int>((0x1B191A1Cu >> (8 * (biome & 3))) & 31));
    // The search box reaches 22 blocks each way, a little more than the 20-block radius tested
    // afterwards, so the box doesn't cut into the circle. Raising that radius beyond 22 means
    // widening the box too.
    if (truckStopWithinReach(
            Structures::surfaceSitesNear(d.generator(), feet.x - 22, feet.x + 22, feet.z - 22, feet.z + 22), feet))
        unlockAchievement(64);
}

void secondChecks(WorldSession& w, Dimension& d, const glm::ivec3& feet)
{
    const Inventory& inv = w.inventory;
    unlockAchievement(35);
    if (carries(inv, kNullPetalItem))
        unlockAchievement(36);
    if (carries(inv, kObservatoryMapItem))
        unlockAchievement(37);
    if (carries(inv, kLapisLensItem))
        unlockAchievement(38);
    if (SecondContent::bridgeAt(d.seed, feet.x, feet.z))
        unlockAchievement(39);
    if (carries(inv, kRoyalRelicItem))
        unlockAchievement(40);
    const ItemStack& helmet = inv.armor(0);
    // Either the helmet in armour slot 0 or a sheltered position will do. The count is tested as
    // well as the id, so a slot with an id but no items doesn't pass.
    if ((helmet.id == kSpaceHelmetItem && helmet.count > 0) || SecondContent::shelterAt(d.seed, w.player.pos))
        unlockAchievement(41);
    // All four must be carried at the same moment; having held them one after another is not
    // enough.
    if (carries(inv, kObsidianSealItem) && carries(inv, items::SecondCompass) && carries(inv, kLevitationCharmItem) &&
        carries(inv, kRoyalRelicItem))
        unlockAchievement(42);
}

void addXp(int32_t& xp, int32_t amount)
{
    // The sum is made in 64 bits and capped, because a signed 32-bit overflow is undefined. With
    // 100 left below the limit, adding 250 stops at INT32_MAX.
    xp = static_cast<int32_t>(std::min<int64_t>(int64_t{xp} + amount, INT32_MAX));
}

// Quests without a branch here are given nothing by this function, yet the closing line still
// announces the reward text from the quest's definition. Keep that text and these branches in
// step.
void chapterReward(WorldSession& w, AdventureQuest q)
{
    Inventory& inv = w.inventory;
    if (q == AdventureQuest::FieldNotes) {
        inv.addCollected(kTorchItem, 8);
        inv.addCollected(items::Bread, 2);
    } else if (q == AdventureQuest::IronTrail) {
        inv.addCollected(items::HomeroomRaidActivator, 1);
    } else if (q == AdventureQuest::PinkTide) {
        // A player who already carries the shard gets no second one, but still receives the
        // experience.
        if (inv.count(items::ZuvovozShardOverworld) <= 0)
            inv.addCollected(items::ZuvovozShardOverworld, 1);
        addXp(w.player.xp, 250);
    }
    w.events.say(std::string("[JOURNAL] Reward: ") + adventureQuestDef(q).reward + ". Press L for the next chapter.");
    w.events.sound(SoundId::Pickup, 0.82f);
}

// Leaves out untouched when the site is not valid. The half block moves the point to the middle of
// the column, so a site at x = 10 gives 10.5.
bool siteXZ(const ArkProgression::Site& site, glm::vec2& out)
{
    if (!site.valid)
        return false;
    out = {static_cast<float>(site.pos.x) + 0.5f, static_cast<float>(site.pos.z) + 0.5f};
    return true;
}

} // namespace

bool truckStopWithinReach(const std::vector<SurfaceStructureSite>& sites, const glm::ivec3& feet)
{
    return std::any_of(sites.begin(), sites.end(), [&](const SurfaceStructureSite& site) {
        if (site.kind != SurfaceStructureKind::BordentownTruckStop)
            return false;
        // The centre is two-dimensional, so its y holds the world z. The limit is inclusive:
        // offsets of 12 and 16 give exactly 20 and count.
        const float dx = static_cast<float>(site.center.x - feet.x), dz = static_cast<float>(site.center.y - feet.z);
        return std::sqrt(dx * dx + dz * dz) <= 20.0f;
    });
}

bool standsInBlankRoom(const Dimension* d, const glm::vec3& pos)
{
    // Floor, not a plain cast, picks the column: x = -0.5 lies in column -1, whereas a cast would
    // give 0.
    return d != nullptr && static_cast<int>(d->generator().biomeAt(static_cast<int>(std::floor(pos.x)),
                                                                   static_cast<int>(std::floor(pos.z)))) == 7;
}

void progressionAchievementChecks(WorldSession& w, Dimension* d, bool blankRoom, bool joined)
{
    const Inventory& inv = w.inventory;
    if (carries(inv, items::IronIngot))
        unlockAchievement(6);
    if (carries(inv, items::Diamond))
        unlockAchievement(7);
    if (carries(inv, kGoldenAppleItem))
        unlockAchievement(48);
    if (carries(inv, kRawFishItem) || carries(inv, kCookedFishItem))
        unlockAchievement(22);
    if (wearsSet(inv, kIronArmourFirst))
        unlockAchievement(8);
    if (wearsSet(inv, kDiamondArmourFirst))
        unlockAchievement(9);
    for (const ActiveEffect& e : w.player.effects)
        if (e.type == EffectType::Cancer) {
            unlockAchievement(17);
            break;
        }
    // Only the speed across the ground counts, so a fast fall with the skateboard in the off hand
    // doesn't earn this.
    const glm::vec3& v = w.player.vel;
    if (inv.usableOffhand().id == items::Skateboard && std::sqrt(v.x * v.x + v.z * v.z) >= 12.0f)
        unlockAchievement(54);
    if (blankRoom)
        unlockAchievement(19);
    if (w.host || joined)
        unlockAchievement(23);
    // In the table's order: the goldwood row sits between the dungeon and the
    // overworld rows, which decides the toast left up when both unlock at once.
    const glm::ivec3 feet(glm::floor(w.player.pos));
    if (d != nullptr && w.activeDim == DimId::Jade)
        jadeChecks(*d, feet);
    if (d != nullptr && w.activeDim == DimId::Dungeon)
        unlockAchievement(61);
    if (carries(inv, kGoldwoodPlanksItem))
        unlockAchievement(63);
    // The planks above and these four tool ids lead to the same achievement, so the first match
    // ends the loop.
    for (ItemId tool = 847; tool <= 850; ++tool)
        if (carries(inv, tool)) {
            unlockAchievement(63);
            break;
        }
    if (d != nullptr && w.activeDim == DimId::Overworld)
        overworldChecks(*d, feet);
    if (d != nullptr && w.activeDim == DimId::Second)
        secondChecks(w, *d, feet);
    if (carries(inv, items::ZuvovozShardOverworld) && carries(inv, items::ZuvovozShardSecond) &&
        carries(inv, items::ZuvovozShardRevavAri) && carries(inv, items::ZuvovozShardInferno) &&
        carries(inv, items::ZuvovozShardJade) && carries(inv, items::ZuvovozShardWeed))
        unlockAchievement(29);
}

AdventureContext adventureContextOf(const WorldSession& w)
{
    AdventureContext c;
    c.materials.max_load_factor(1.0f);
    const Inventory& inv = w.inventory;
    const ItemStack& off = inv.offhand();
    // Tests the count too, since an off-hand stack may keep its id with nothing left in it.
    auto inOffhand = [&](ItemId id) { return off.id == id && off.count > 0; };
    c.achievements = w.level.achievements;
    c.carriesCompass = carries(inv, items::Compass) || inOffhand(items::Compass) || inv.compass().id == items::Compass;
    c.carriesOverworldShard = carries(inv, items::ZuvovozShardOverworld);
    // Each shard owns one bit and the six add up to 63, the value used below for a full set.
    static constexpr std::pair<ItemId, uint8_t> kShardBits[] = {
        {items::ZuvovozShardOverworld, 1}, {items::ZuvovozShardInferno, 2}, {items::ZuvovozShardSecond, 4},
        {items::ZuvovozShardRevavAri, 8},  {items::ZuvovozShardJade, 16},   {items::VantoshShard, 32}};
    for (const auto& [item, bit] : kShardBits)
        if (carries(inv, item) || inOffhand(item))
            c.shards |= bit;
    // Once either achievement is held, the full set counts even if the shards have since left the
    // inventory.
    if (c.achievements & kAllShardsAchievements)
        c.shards = 63;
    // Deposited shards are added to the carried ones: carrying bits 1 and 4 with bit 2 deposited
    // gives 7.
    c.shards |= w.level.progression.deposited;
    c.guidance = w.level.guidance;
    c.gateOpen = ArkProgression::unlocked(w.level.progression);
    c.dimension = static_cast<int32_t>(w.activeDim);
    c.numeralSols = inv.count(items::NumeralSol);
    c.compactFalls = inv.count(kCompactFallItem);
    c.portalGun = carries(inv, items::PortalGun) || inOffhand(items::PortalGun);
    // Sums by item id over the hotbar, storage and off hand, so stacks of 40 and 30 count as 70.
    // Empty stacks add no entry, and worn armour is not tallied.
    auto tally = [&](const ItemStack& st) {
        if (st.count > 0 && st.id != ITEM_NONE)
            c.materials[st.id] += st.count;
    };
    for (int i = 0; i < 9; ++i)
        tally(inv.slot(i));
    for (const ItemStack& st : inv.storage())
        tally(st);
    tally(off);
    return c;
}

void grantChapterRewards(WorldSession& w, bool raidDefeated, bool playing, bool joined)
{
    LevelData& level = w.level;
    if (!level.journalEnabled)
        return;
    AdventureJournalState& journal = w.worldState.journal;
    // The systems that witness events write their signals into the level record.
    journal.signals |= level.journalSignals;
    // raidDefeated is true only for a moment, so it is kept as a signal bit and written back to
    // the level record with the rest.
    if (raidDefeated)
        journal.signals |= JournalRaidDefeated;
    level.journalSignals = journal.signals;
    const uint32_t sig = journal.signals;
    // Rebuilt in full from the signals on each call, so a change made to this field elsewhere
    // doesn't last. Raid and firehouse together give 1 + 8 = 9.
    level.mainBossesDefeated = ((sig & JournalRaidDefeated) ? 1u : 0u) | ((sig & JournalVantoshDefeated) ? 2u : 0u) |
                               ((sig & JournalSleepyStarDefeated) ? 4u : 0u) |
                               ((sig & JournalFirehouseDefeated) ? 8u : 0u);
    // A negative timer means no note is pending and stays as it is. Completing a chapter below
    // sets it to 0, which starts the clock.
    if (playing && w.worldState.journalPendingTimer >= 0.0f)
        w.worldState.journalPendingTimer += static_cast<float>(w.frameDelta);
    // The context is taken before any reward is paid, so items handed out in the loop are seen by
    // the journal on the next call at the earliest.
    const std::vector<AdventureQuest> done = updateAdventureJournal(journal, adventureContextOf(w));
    for (AdventureQuest q : done) {
        w.worldState.journalPendingTimer = 0.0f;
        w.worldState.noQuestCompletedYet = false;
        const AdventureQuestDef& def = adventureQuestDef(q);
        w.events.say(std::string("[JOURNAL] ") + def.heading + " complete: " + def.title);
        // A joined game's journal starts anew with each join, and what a guest
        // carries is the host's to hand out: no reward of its own there.
        if (joined)
            w.events.say(kJoinedRewardLine);
        else if (level.journalRewardsEnabled)
            chapterReward(w, q);
        else
            w.events.say("[JOURNAL] Chapter rewards are disabled for this world. Press L for the next chapter.");
    }
}

void tutorialCampusCompletion(WorldSession& w, bool joined)
{
    if (w.activeDim != DimId::Overworld || !TutorialWorld::isSeed(w.seed))
        return;
    LevelData& level = w.level;
    // A stored stage above 5 is brought down to 5, the finished stage, which skips the loop.
    int stage = std::min<int>(level.tutorialStage, 5);
    level.tutorialStage = static_cast<uint8_t>(stage);
    const uint64_t a = level.achievements;
    // Several stages may pass in one call, each with its own announcement. Returning when the
    // stage doesn't advance keeps the loop finite and means the code after it runs only for a
    // finished course.
    while (stage < 5) {
        const glm::vec3 home = TutorialWorld::spawnPosition();
        const float dx = w.player.pos.x - home.x, dz = w.player.pos.z - home.z;
        // Compares squared distance across the ground, so 64 means 8 blocks from the spawn:
        // offsets of 5 and 6 give 61 and don't count yet.
        const bool left = dx * dx + dz * dz >= 64.0f;
        const int next = TutorialWorld::nextStage(stage, left, (a >> 2) & 1, (a >> 3) & 1, (a >> 6) & 1,
                                                  level.tutorialBridgeBlocks);
        if (next <= stage)
            return;
        level.tutorialStage = static_cast<uint8_t>(next);
        w.events.sound(SoundId::Pickup, 0.85f);
        w.events.say("[TUTORIAL COMPLETE] " + TutorialWorld::stageTitle(stage));
        w.events.say("[TUTORIAL] " + TutorialWorld::stageInstruction(next));
        stage = next;
    }
    // A joined game's gate is the host's to open: its edits reach this game.
    if (!joined)
        TutorialWorld::forEachGateCell([&](const glm::ivec3& cell) { w.edits.clearGateCell(cell); });
    unlockAchievement(31);
}

ArkTargetSite arkTargetSite(const LevelData& level, ArkProgression::Target target)
{
    using T = ArkProgression::Target;
    switch (target) {
    case T::Raid: return {level.guidance.raid, DimId::Overworld};
    case T::Forge: return {level.progression.forge, DimId::Inferno};
    case T::Return: return {level.guidance.infernoReturn, DimId::Inferno};
    case T::Gate:
    case T::None: break;
    }
    // The site may not be valid yet; questTargetXZ leaves that test to siteXZ.
    return {level.progression.gateway, DimId::Overworld};
}

namespace {

bool guideMarkerXZ(const GuideObjective& g, glm::vec2& out)
{
    if (!g.active || !g.primary.valid)
        return false;
    // Guide positions are used as they are, without the half-block shift siteXZ applies to block
    // positions.
    out = {g.primary.pos.x, g.primary.pos.z};
    return true;
}

} // namespace

bool questTargetXZ(const WorldSession& w, AdventureQuest q, const glm::ivec2& visitedLair, glm::vec2& out)
{
    const DimId dim = w.activeDim;
    const ArkProgression::Target target = adventureTrackingTarget(q);
    // A known landmark in this dimension takes precedence. If it lies elsewhere or isn't known
    // yet, the search goes on to the rules below instead of failing.
    if (target != ArkProgression::Target::None) {
        const ArkTargetSite t = arkTargetSite(w.level, target);
        if (t.dim == dim && siteXZ(t.site, out))
            return true;
    }
    if ((q == AdventureQuest::FinalHand || q == AdventureQuest::Homecoming) && dim == DimId::NoahsArk) {
        out = {-12.0f, 0.0f};
        return true;
    }
    const int questDim = adventureQuestDimension(q);
    if (questDim != static_cast<int>(dim))
        return false;
    const Dimension* d = w.dimensions[static_cast<size_t>(dim)].get();
    if (d == nullptr)
        return false;
    // Both records are combined because a signal may have reached the level record before
    // grantChapterRewards merged it into the journal.
    const uint32_t signals = w.worldState.journal.signals | w.level.journalSignals;
    switch (dim) {
    case DimId::RevavAri:
        return guideMarkerXZ(revavAriGuide(d->generator(), signals, w.player.pos,
                                           w.inventory.count(items::BobFragment), visitedLair),
                             out);
    case DimId::Jade: {
        // Jade's quests lead to the nearest firehouse.
        glm::ivec3 firehouse{0};
        // Measured from where the player stands now, so the target may change as the player moves.
        if (!Structures::nearestFirehouse(d->generator(), static_cast<int>(std::floor(w.player.pos.x)),
                                          static_cast<int>(std::floor(w.player.pos.z)), firehouse))
            return false;
        out = {static_cast<float>(firehouse.x) + 0.5f, static_cast<float>(firehouse.z) + 0.5f};
        return true;
    }
    case DimId::Latte: return guideMarkerXZ(latteGuide(d->seed, signals), out);
    // Other dimensions have no guide marker here, so their quests can only point at a landmark
    // found above.
    default: return false;
    }
}

} // namespace tevak2
