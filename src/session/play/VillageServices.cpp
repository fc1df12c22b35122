/*
 * Answers a use on a block inside an overworld village. useVillageBlock finds the village centre,
 * maps the cell's offset to a building, and either reports its construction stage or opens its
 * doorway and runs its service. Paid services take their price through payVillageFee before
 * changing anything. The level's prosperity ties the parts together: donations raise it, it
 * decides which buildings are unlocked, and the doorway code reads it again after a donation to
 * open what is new.
 */
#include "session/play/VillageServices.h"

#include "audio/AudioManager.h"
#include "block/BlockId.h"
#include "block/ItemIds.h"
#include "block/ItemRegistry.h"
#include "dimension/Dimension.h"
#include "entity/VillageStructures.h"
#include "entity/VillagerLife.h"
#include "inventory/Inventory.h"
#include "player/PlayerController.h"
#include "session/play/PlayRefs.h"
#include "net/Client.h"
#include "net/SessionRecords.h"
#include "server/GuestJobs.h"
#include "server/WorldSession.h"
#include "session/state/FrameState.h"
#include "session/world/Streaming.h"
#include "ui/Chat.h"
#include "world/gen/WorldGen.h"
#include "world/structures/Structures.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace tevak2 {

namespace {

using VB = VillageBuilding;

constexpr int32_t kVillageSearchRadius = 72;
constexpr int32_t kProsperityCap = 1000;
constexpr uint16_t kCounterStopped = 0xFFFF;

// Indexed by construction stage; useVillageBlock clamps the stage to 0..3 before the lookup.
const char* const kStageNames[4] = {"FOUNDATION", "FRAMING", "FINISHING", "OPEN"};

// Zero means the item is no donation, which makes the town hall report its status and take
// nothing.
int32_t donationValue(ItemId item)
{
    if (item == static_cast<ItemId>(BlockId::Cobblestone) || item == static_cast<ItemId>(BlockId::Planks))
        return 1;
    if (item == static_cast<ItemId>(BlockId::Glass))
        return 2;
    if (item == items::IronIngot)
        return 4;
    if (item == items::Emerald)
        return 8;
    return 0;
}

void villageSay(PlayRefs& s, const VillageBuildingDef& b, const std::string& text)
{
    s.chat.addLine(std::string("[") + b.name + "] " + text);
}

void countVisit(LevelData& level)
{
    // The count holds at 65535 and does not wrap to 0, because the bulletin job and the school
    // lesson are both picked from it.
    if (level.villagersHelped != kCounterStopped)
        ++level.villagersHelped;
}

void addProsperity(LevelData& level, int32_t amount)
{
    // The sum is made in 32 bits and capped before narrowing, so 998 plus 8 stores 1000. There is
    // no lower bound: a negative amount larger than the current value would wrap, so callers pass
    // positive ones.
    level.villageProsperity = static_cast<uint16_t>(std::min(level.villageProsperity + amount, kProsperityCap));
}

void addStanding(LevelData& level, int32_t amount)
{
    level.villagerReputation = VillagerLife::clampReputation(level.villagerReputation + amount);
}

void heal(Player& p, float amount) { p.health = std::min(p.health + amount, p.maxHealth); }

bool anyEffect(const Player& p)
{
    // An entry can remain in the list after its time has run out, so the remaining time decides,
    // not the presence of an entry.
    for (const ActiveEffect& e : p.effects)
        if (e.timeLeft > 0.0f)
            return true;
    return false;
}

ItemId heldVillageItem(const PlayRefs& s)
{
    // The count is tested so that an id left in an emptied slot is not taken for a held item.
    const ItemStack& st = s.world.inventory.slot(s.world.inventory.selectedHotbar());
    return st.count > 0 ? st.id : ITEM_NONE;
}

void townHall(PlayRefs& s, const glm::ivec3& centre, const VillageBuildingDef& b)
{
    LevelData& level = s.world.level;
    // One use gives one item of the held stack, whatever its size. Creative donates without losing
    // it.
    const int32_t value = donationValue(heldVillageItem(s));
    if (value > 0) {
        if (s.world.player.mode != GameMode::Creative)
            s.world.inventory.removeOne(s.world.inventory.selectedHotbar());
        // Kept from before the donation so the next unlock threshold can be compared on both
        // sides. If a threshold lay at 100, an emerald taking 95 to 103 would change the answer
        // and announce new facilities.
        const int32_t before = level.villageProsperity;
        addProsperity(level, value);
        countVisit(level);
        villageSay(s, b, "Donation accepted: +" + std::to_string(value) + " prosperity. Standing is " +
                             VillagerLife::reputationName(level.villagerReputation) + ".");
        if (VillageStructures::nextUnlockProsperity(before) !=
            VillageStructures::nextUnlockProsperity(level.villageProsperity))
            s.chat.addLine("[VILLAGE PROJECT] New facilities have opened across the settlement.");
        // Must follow addProsperity: each doorway checks the level's current prosperity, so an
        // earlier sweep would miss a building this donation has just unlocked.
        openAllDoorways(s.world, s.frame.client != nullptr, centre);
        s.audio.play(SoundId::Pickup, 0.65f);
        return;
    }
    villageSay(s, b, "Standing " + std::string(VillagerLife::reputationName(level.villagerReputation)) +
                         ", prosperity " + std::to_string(level.villageProsperity) + " / 1000 (" +
                         VillagerLife::prosperityName(level.villageProsperity) + ").");
    if (auto next = VillageStructures::nextProject(level.villageProsperity))
        villageSay(s, b, std::string("Next project: ") + next->name + " at " +
                             std::to_string(next->unlockProsperity) + " prosperity.");
    else
        villageSay(s, b, "Every public project is open.");
}

void bulletinBoard(PlayRefs& s, const glm::ivec3& centre, const glm::ivec3& cell, const VillageBuildingDef& b)
{
    LevelData& level = s.world.level;
    // The job depends only on the count of visits, so the board shows the same request until that
    // count moves.
    const BulletinJob& job = bulletinJob(level.villagersHelped);
    // Creative is always ready, even without the goods, and payVillageFee likewise lets it
    // through.
    const bool ready = s.world.player.mode == GameMode::Creative || s.world.inventory.count(job.item) >= job.count;
    // A joined guest hands the goods to the host, which pays from its own count of the jobs.
    if (ready && s.frame.client) {
        // Nothing is taken or paid on this path; the guest's inventory and job count stay as they
        // are here. The message only tells whether the request could be sent.
        const bool asked = s.frame.client->requestGameplay(net::GameplayActionKind::JobDone, kBulletinJob,
                                                           level.villagersHelped, ItemStack(job.item, job.count),
                                                           glm::vec3(cell) + glm::vec3(0.5f), glm::vec3(0.0f), 0.0f);
        villageSay(s, b, asked ? "Handing the request in through the host..." : "The host could not be asked.");
        return;
    }
    // The goods leave the inventory before the emeralds are added, so a slot they empty can hold
    // the reward. The job was chosen before the count moves on, so the closing line still names
    // the one just done.
    if (ready && payVillageFee(s.world, job.item, job.count)) {
        s.world.inventory.addCollected(items::Emerald, job.reward);
        countBulletinJob(level);
        openAllDoorways(s.world, s.frame.client != nullptr, centre);
        villageSay(s, b, bulletinDoneLine(job));
        s.audio.play(SoundId::Pickup, 0.72f);
        return;
    }
    villageSay(s, b, std::string("The ") + job.profession + " requests " + std::to_string(job.count) + " " +
                         ItemRegistry::get(job.item).name + ". Reward: " + std::to_string(job.reward) + " emeralds.");
}

// A paid service: the effect and its line when paid, the refusal otherwise.
template <typename Effect>
void paidService(PlayRefs& s, const VillageBuildingDef& b, ItemId item, int32_t count, const char* done,
                 const char* refused, SoundId sound, float volume, Effect effect)
{
    // Payment comes first, so a refusal leaves the player and level unchanged. The effect runs
    // once, before this function returns, which is why callers can capture their locals by
    // reference.
    if (!payVillageFee(s.world, item, count)) {
        villageSay(s, b, refused);
        return;
    }
    effect();
    villageSay(s, b, done);
    s.audio.play(sound, volume);
}

void clinic(PlayRefs& s, const VillageBuildingDef& b)
{
    Player& p = s.world.player;
    // Checked before the fee so that a player with full health and no effect is not charged.
    if (p.health >= p.maxHealth && !anyEffect(p)) {
        villageSay(s, b, "You do not need treatment.");
        return;
    }
    paidService(s, b, items::Emerald, 1, "The healer restored your health and cleared harmful effects.",
                "Treatment costs 1 emerald.", SoundId::Eat, 0.55f, [&p] {
                    p.health = p.maxHealth;
                    p.clearEffectsExceptCurse();
                });
}

void guardBarracks(PlayRefs& s, const VillageBuildingDef& b)
{
    // Only a negative reputation can be fined. Each payment adds 10, so -25 takes three visits to
    // get above zero: -15, -5, then 5.
    if (s.world.level.villagerReputation >= 0) {
        villageSay(s, b, "Patrols are active. No fines are attached to your name.");
        return;
    }
    paidService(s, b, items::Emerald, 3, "Your fine was paid. Standing improved by 10.",
                "Pay 3 emeralds to settle part of your village fine.", SoundId::Pickup, 0.5f,
                [&s] { addStanding(s.world.level, 10); });
}

void cleansing(PlayRefs& s, const VillageBuildingDef& b)
{
    Player& p = s.world.player;
    if (!anyEffect(p) && p.burnTime <= 0.0f) {
        villageSay(s, b, "You are already clean and healthy.");
        return;
    }
    // Serves both the apothecary garden and the bathhouse. It asks no fee, and unlike the clinic
    // it restores air but no health.
    p.clearEffectsExceptCurse();
    p.air = p.maxAir;
    villageSay(s, b, "The treatment cleared your active effects.");
    s.audio.play(SoundId::Eat, 0.42f);
}

void runService(PlayRefs& s, const glm::ivec3& centre, const glm::ivec3& cell, const VillageBuildingDef& b)
{
    Player& p = s.world.player;
    LevelData& level = s.world.level;
    switch (b.building) {
    case VB::TownHall: townHall(s, centre, b); return;
    case VB::BulletinBoard: bulletinBoard(s, centre, cell, b); return;
    case VB::Clinic: clinic(s, b); return;
    case VB::InnTavern:
        paidService(s, b, items::Bread, 1, "You rested, ate, and listened to the evening gossip.",
                    "A room and hot supper cost 1 bread.", SoundId::Eat, 0.6f, [&p] {
                        // heal stops at the player's maximum, so the supper cannot push health
                        // past it. Hunger and saturation are simply filled to maxHunger.
                        heal(p, 6.0f);
                        p.hunger = p.maxHunger;
                        p.saturation = p.maxHunger;
                    });
        return;
    case VB::Schoolhouse:
        paidService(s, b, items::Emerald, 1, "Today's lesson advanced one of your skills.",
                    "A village lesson costs 1 emerald.", SoundId::Pickup, 0.48f, [&p, &level] {
                        // The skill follows the visit count modulo 5: 7 visits train stat 2. The
                        // lesson does not move the count itself, so repeated lessons train the
                        // same skill until it changes elsewhere. StatKind needs valid values 0 to
                        // 4.
                        p.gainStat(static_cast<StatKind>(level.villagersHelped % 5), 8.0f);
                    });
        return;
    case VB::CommunityKitchen:
        paidService(s, b, items::Bread, 1, "The village meal restored hunger and a little health.",
                    "Bring 1 bread for the communal meal.", SoundId::Eat, 0.65f, [&p] {
                        p.hunger = p.maxHunger;
                        p.saturation = p.maxHunger;
                        heal(p, 2.0f);
                    });
        return;
    case VB::GuardBarracks: guardBarracks(s, b); return;
    case VB::ApothecaryGarden:
    case VB::Bathhouse: cleansing(s, b); return;
    case VB::Library:
        paidService(s, b, items::Emerald, 1, "The archive granted Mining study progress and 3 experience.",
                    "Archive research access costs 1 emerald.", SoundId::Pickup, 0.45f, [&p] {
                        p.gainStat(StatKind::Mining, 5.0f);
                        p.xp += 3;
                    });
        return;
    case VB::MoonObservatory: {
        // The time is a fraction of a day, so 0.75 reads as hour 18. The modulo turns a full 1.0
        // into hour 0 instead of 24.
        const int hour = static_cast<int>(std::floor(s.world.weather.time() * 24.0f)) % 24;
        villageSay(s, b, "The observatory records hour " + std::to_string(hour) +
                             ". Moon Crystal instruments are tracking the sky.");
        return;
    }
    case VB::VillageShrine:
        paidService(s, b, items::Emerald, 1, "The communal offering grants +2 standing and prosperity.",
                    "The offering bowl accepts 1 emerald.", SoundId::Pickup, 0.6f, [&level] {
                        addStanding(level, 2);
                        addProsperity(level, 2);
                    });
        return;
    case VB::VillageWell:
        p.air = p.maxAir;
        heal(p, 1.0f);
        villageSay(s, b, "Fresh water restored a little health.");
        s.audio.play(SoundId::Eat, 0.35f);
        return;
    case VB::StormShelter:
        // The larger value wins, so repeated uses do not add up and longer protection is not cut
        // short: 4 seconds become 10, 15 stay 15.
        p.invulnTime = std::max(p.invulnTime, 10.0f);
        villageSay(s, b, "The reinforced shelter protects you for 10 seconds.");
        s.audio.play(SoundId::Pickup, 0.4f);
        return;
    case VB::Sewers:
        p.air = p.maxAir;
        villageSay(s, b, "The sewer network is operating. Village sanitation is stable.");
        return;
    // An unlocked building without a case of its own just reads out its description.
    default: villageSay(s, b, b.description); return;
    }
}

} // namespace

bool payVillageFee(WorldSession& w, uint16_t item, int32_t count)
{
    if (w.player.mode == GameMode::Creative)
        return true;
    // All or nothing: with 2 emeralds against a price of 3, nothing is removed and the caller gets
    // false. Creative pays nothing and always succeeds.
    if (w.inventory.count(item) < count)
        return false;
    w.inventory.remove(item, count);
    return true;
}

void openBuildingDoorway(WorldSession& w, bool joined, const glm::ivec3& centre, const VillageBuildingDef& building)
{
    Dimension* d = currentDimension(w);
    // A joined game makes no edit here, and a locked building keeps its doorway closed. This check
    // lets openAllDoorways pass the whole catalog without filtering.
    if (joined || d == nullptr || !VillageStructures::unlocked(building.building, w.level.villageProsperity))
        return;
    const int bx = centre.x + building.offset.x;
    // The offset is two-dimensional, so its y is the world's z.
    const int bz = centre.z + building.offset.y;
    const int h = building.halfSize;
    // The height comes from the generator, not from the blocks now standing there, so digging or
    // building on the spot does not shift the doorway.
    const int g = d->generator().terrainHeightAt(bx, bz);
    // Three cells one step outside the low-z edge: two stacked at the low-x corner and one beside
    // the lower. With bx 100, bz 200, h 4 and g 64 they are (96,65,195), (96,66,195) and
    // (97,65,195).
    const glm::ivec3 cells[3] = {{bx - h, g + 1, bz - h - 1}, {bx - h, g + 2, bz - h - 1}, {bx - h + 1, g + 1, bz - h - 1}};
    for (const glm::ivec3& c : cells) {
        // A cell that cannot be edited now is skipped, not queued. The next use of the building
        // tries it again.
        if (!PlayerController::canEditLoadedCell(d->world, c))
            continue;
        const BlockId b = d->world.getBlock(c.x, c.y, c.z);
        // Only these two blocks count as the barrier. Anything else in the cells is left alone,
        // and a second call on an open doorway changes nothing.
        if (b != BlockId::Fence && b != BlockId::HayBale)
            continue;
        d->world.setBlock(c.x, c.y, c.z, BlockId::Air);
        // The shift divides by 16 rounding down, so x -1 falls in chunk -1. The relight is needed
        // because removing the block lets light through, and the edit is recorded next to the
        // change so the two stay in step.
        d->world.queueRelight(ChunkPos{c.x >> 4, c.z >> 4});
        w.edits.recordBlockEdit(w.activeDim, c, BlockId::Air, 0, 0);
    }
}

void openAllDoorways(WorldSession& w, bool joined, const glm::ivec3& centre)
{
    for (const VillageBuildingDef& b : VillageStructures::catalog())
        openBuildingDoorway(w, joined, centre, b);
}

// False means the use was not a village matter and nothing was changed. True is returned for a
// locked building too, since the player got an answer.
bool useVillageBlock(PlayRefs& s, const glm::ivec3& cell)
{
    Dimension* d = currentDimension(s.world);
    if (d == nullptr || s.world.activeDim != DimId::Overworld)
        return false;
    glm::ivec3 centre(0);
    // centre is filled by this call and has meaning only when it succeeds.
    if (!Structures::villageNear(d->generator(), cell.x, cell.z, kVillageSearchRadius, centre))
        return false;
    const glm::ivec2 offset(cell.x - centre.x, cell.z - centre.z);
    const VillageBuildingDef* building = VillageStructures::atOffset(offset);
    if (!building) {
        // A cell that belongs to no building still counts as the well when it lies within 3 blocks
        // of the centre on both axes, a square of 7 by 7. Further out the use is not handled.
        if (std::abs(offset.x) > 3 || std::abs(offset.y) > 3)
            return false;
        building = &VillageStructures::get(VB::VillageWell);
    }
    const VillageBuildingDef& b = *building;
    const int32_t prosperity = s.world.level.villageProsperity;
    if (!VillageStructures::unlocked(b.building, prosperity)) {
        const int stage = std::clamp(VillageStructures::constructionStage(b.building, prosperity), 0, 3);
        s.chat.addLine(std::string("[VILLAGE PROJECT] ") + b.name + " is in " + kStageNames[stage] + " stage. " +
                       std::to_string(prosperity) + " / " + std::to_string(b.unlockProsperity) + " prosperity.");
        s.chat.addLine("[VILLAGE PROJECT] Donate planks, cobblestone, glass, iron or emeralds at Town Hall.");
        s.audio.play(SoundId::Hurt, 0.18f);
        return true;
    }
    // Runs on each use of an unlocked building, before its service, so a doorway skipped earlier
    // because its cells were not editable gets another chance.
    openBuildingDoorway(s.world, s.frame.client != nullptr, centre, b);
    runService(s, centre, cell, b);
    return true;
}

} // namespace tevak2
