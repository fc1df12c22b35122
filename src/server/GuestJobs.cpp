/*
 * Settles three kinds of guest request on the host: a job handed in, a fusion at a crystal and a
 * vessel filled. Each answer starts from answerTo, looks up what the subject byte stands for, and
 * runs its refusals before it changes a pack, a counter or a block, so a refused request leaves
 * those as they were. The small refusal helpers return null for a pass or the reason as text,
 * which refusedWith turns into the reply. Job progress lives in the level data, and its counters
 * double as job numbers, which is how a repeated request is recognised.
 */
#include "server/GuestJobs.h"

#include "block/BlockId.h"
#include "block/EntityType.h"
#include "block/ItemIds.h"
#include "dimension/Dimension.h"
#include "entity/EntityManager.h"
#include "entity/Player.h"
#include "entity/VillageStructures.h"
#include "entity/VillagerLife.h"
#include "level/LevelData.h"
#include "net/Host.h"
#include "net/SessionRecords.h"
#include "server/GameplayAnswers.h"
#include "server/HostWorld.h"
#include "server/WorldSession.h"
#include "world/gen/WorldGen.h"
#include "world/structures/Structures.h"
#include "world/themed/ScatlingCampaign.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <span>

namespace tevak2 {

namespace {

constexpr int32_t kVillageSearchRadius = 72;
constexpr int32_t kProsperityCap = 1000;
// The highest value a 16-bit counter can hold.
constexpr uint16_t kCounterStopped = 0xFFFF;

// Each row gives the profession, the goods, how many are wanted and the emeralds paid, so the
// first asks for 10 planks and pays 2. The row count must match the modulus in bulletinJob.
const BulletinJob kBulletinJobs[6] = {
    {"farmer", static_cast<ItemId>(BlockId::Planks), 10, 2},
    {"miner", static_cast<ItemId>(BlockId::Cobblestone), 8, 2},
    {"guard", items::IronIngot, 4, 3},
    {"merchant", items::Bread, 6, 3},
    {"mechanic", items::RawWire, 4, 4},
    {"healer", items::GoldenApple, 2, 5},
};

constexpr ItemId kPliersParts[] = {items::WireStrippers, items::RoseFlintShears};
constexpr ItemId kGiftParts[] = {items::DuskSword, items::DawnSword, items::WolfSpiritTome, items::FoxbladeSword,
                                 items::MintSpear};

bool finite(const glm::vec3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

const char* senderRefusal(const GameplaySender& s)
{
    if (!s.present || !finite(s.pos))
        return "the guest is not there";
    if (gameModeFrom(s.gameMode, GameMode::Adventure) == GameMode::Spectator)
        return "a spectator hands in nothing";
    return nullptr;
}

bool creativeSender(const GameplaySender& s)
{
    return gameModeFrom(s.gameMode, GameMode::Adventure) == GameMode::Creative;
}

// The bulletin board at the cell, as the game's own use of a village block finds it.
const char* boardRefusal(const WorldSession& w, const net::GameplayRequest& r, const GameplaySender& s, Dimension* d)
{
    if (r.dimension != static_cast<uint8_t>(DimId::Overworld) || d == nullptr)
        return "no village board stands in that world";
    const glm::ivec3 cell(glm::floor(r.pos));
    glm::ivec3 centre(0);
    if (!Structures::villageNear(d->generator(), cell.x, cell.z, kVillageSearchRadius, centre))
        return "no village board stands there";
    // The board is found by its x and z offset from the village centre: cell (110, 205) in a
    // village centred on (100, 200) is looked up as (10, 5). Height counts only through the reach
    // test below.
    const VillageBuildingDef* b = VillageStructures::atOffset({cell.x - centre.x, cell.z - centre.z});
    if (!b || b->building != VillageBuilding::BulletinBoard)
        return "no village board stands there";
    if (!VillageStructures::unlocked(b->building, w.level.villageProsperity))
        return "the village has not built its board";
    if (!(glm::distance(s.pos, glm::vec3(cell) + glm::vec3(0.5f)) <= kJobReach))
        return "the board is out of the guest's reach";
    return nullptr;
}

const char* traderRefusal(const net::GameplayRequest& r, const GameplaySender& s, Dimension* d)
{
    if (d == nullptr || !d->entities)
        return "no Scatling trader stands in that world";
    // The first living trader within kTraderSlack of the named place settles the answer, even when
    // it is out of the guest's reach and another trader further down the list is not.
    for (const Entity& e : d->entities->entities())
        if (e.alive && e.type == EntityType::ScatlingTrader && glm::distance(e.pos, r.pos) <= kTraderSlack)
            return glm::distance(e.pos, s.pos) <= kJobReach ? nullptr : "the trader is out of the guest's reach";
    return "no Scatling trader stands there";
}

const char* goodsRefusal(net::Host& h, const net::GameplayRequest& r, const GameplaySender& s, ItemId item,
                         int32_t count)
{
    // The offered stack must match exactly, in Creative as well; a surplus is refused just like a
    // shortage. Only the pack count below is waived for Creative.
    if (r.stack.id != item || r.stack.count != count)
        return "not the goods the job wants";
    if (!creativeSender(s) && h.givenCount(r.clientId, item) < static_cast<uint32_t>(count))
        return "the guest's pack holds too few of the goods";
    return nullptr;
}

} // namespace

const BulletinJob& bulletinJob(uint16_t helped)
{
    // The list repeats after six jobs: with 7 villagers helped, 7 % 6 = 1 gives the miner's
    // request.
    return kBulletinJobs[helped % 6];
}

void countBulletinJob(LevelData& level)
{
    level.villagerReputation = VillagerLife::clampReputation(level.villagerReputation + 3);
    // The sum is capped before it is narrowed to 16 bits, so 996 + 8 = 1004 is stored as 1000.
    level.villageProsperity = static_cast<uint16_t>(std::min(level.villageProsperity + 8, kProsperityCap));
    // Stopping here keeps the counter from wrapping to 0, where the numbers of jobs handed in long
    // ago would match again.
    if (level.villagersHelped != kCounterStopped)
        ++level.villagersHelped;
}

// The returned pointer refers to one of the constant arrays above, so it stays valid after the
// call. A null parts pointer is how the caller learns that the subject is unknown.
FusionParts fusionParts(uint8_t subject)
{
    if (subject == kPliersFusion)
        return {kPliersParts, static_cast<int>(std::size(kPliersParts)), items::LunarPliers};
    if (subject == kGiftFusion)
        return {kGiftParts, static_cast<int>(std::size(kGiftParts)), items::LunarTrinityGift};
    return {};
}

net::GameplayResult answerJobDone(WorldSession& w, net::Host& h, const net::GameplayRequest& r,
                                  const GameplaySender& sender, Dimension* d, const char** why)
{
    net::GameplayResult out = answerTo(r);
    if (r.entityType != kBulletinJob && r.entityType != kScatlingJob)
        return refusedWith(out, "no job of that kind", why);
    if (const char* no = senderRefusal(sender))
        return refusedWith(out, no, why);
    const bool village = r.entityType == kBulletinJob;
    ScatlingCampaignState& camp = w.level.scatlingCampaign;
    const uint32_t done = village ? w.level.villagersHelped : camp.jobsCompleted;
    if (const char* no = village ? boardRefusal(w, r, sender, d) : traderRefusal(r, sender, d))
        return refusedWith(out, no, why);
    // The request carries the number of jobs the guest believes were done before this one. With 4
    // done, a request numbered 4 passes and raises the counter to 5; the same request sent again
    // is then refused here, while a 6 is refused by the next test.
    if (r.entityNetId < done)
        return refusedWith(out, "the job was already handed in", why);
    if (r.entityNetId != done)
        return refusedWith(out, "not the job the host's settlement offers", why);
    // The number can match before the campaign has begun, since the comparison above looks only at
    // the counter.
    if (!village && !ScatlingCampaign::started(camp))
        return refusedWith(out, "the campaign offers no job yet", why);
    const BulletinJob& board = bulletinJob(w.level.villagersHelped);
    const ScatlingJob& job = ScatlingCampaign::currentJob(camp);
    const ItemId wanted = village ? board.item : job.wanted;
    const int32_t count = village ? board.count : job.wantedCount;
    if (const char* no = goodsRefusal(h, r, sender, wanted, count))
        return refusedWith(out, no, why);
    // Creative hands over nothing, yet still receives the reward and advances the counter below.
    if (!creativeSender(sender)) {
        out.consumeItem = wanted;
        out.consumeCount = static_cast<uint16_t>(count);
    }
    if (village) {
        h.sendStackGrant(r.clientId, ItemStack(items::Emerald, board.reward));
        countBulletinJob(w.level);
    } else {
        // The reward is read from job before the count moves on, because job was looked up for the
        // campaign's state as it stood before this hand-in.
        h.sendStackGrant(r.clientId, ItemStack(job.reward, job.rewardCount));
        ScatlingCampaign::countJobDone(camp);
    }
    out.success = 1;
    // The number sent back is the one from before the increment. A Scatling job handed in with 5
    // done gives 5 | 1 << 16 = 65541.
    out.entityNetId = done | (static_cast<uint32_t>(r.entityType) << 16);
    return out;
}

net::GameplayResult answerMoonFusion(net::Host& h, const net::GameplayRequest& r, const GameplaySender& sender,
                                     Dimension* d, const char** why)
{
    net::GameplayResult out = answerTo(r);
    const FusionParts f = fusionParts(r.entityType);
    if (f.parts == nullptr)
        return refusedWith(out, "no fusion of that kind", why);
    if (const char* no = senderRefusal(sender))
        return refusedWith(out, no, why);
    const glm::ivec3 cell(glm::floor(r.pos));
    if (d == nullptr || d->world.getBlock(cell.x, cell.y, cell.z) != BlockId::ShinyMoonCrystal)
        return refusedWith(out, "no shiny moon crystal stands there", why);
    if (!(glm::distance(sender.pos, glm::vec3(cell) + glm::vec3(0.5f)) <= kJobReach))
        return refusedWith(out, "the crystal is out of the guest's reach", why);
    const bool creative = creativeSender(sender);
    const std::span<const ItemId> parts(f.parts, static_cast<size_t>(f.count));
    // Every part is checked before the first is taken, so a guest lacking one of them loses none
    // of the others.
    if (!creative && std::any_of(parts.begin(), parts.end(), [&](ItemId p) { return h.givenCount(r.clientId, p) == 0; }))
        return refusedWith(out, "the guest's pack holds not every part of the fusion", why);
    // The parts leave the host's count one by one here, and consumeItem is left alone, since that
    // field names a single item and a fusion has several. Creative skips the removal but is still
    // credited with the made item.
    for (const ItemId p : parts)
        if (!creative)
            h.movePack(r.clientId, p, -1);
    // The guest's game fuses on the answer, into its hand, as a craft is made.
    h.movePack(r.clientId, f.made, 1);
    out.success = 1;
    out.entityNetId = r.entityType;
    return out;
}

VesselFill vesselFill(uint8_t subject)
{
    switch (subject) {
    case kLatteBottle: return {items::GlassBottle, items::LatteWaterBottle, BlockId::Water, false};
    case kWaterBucket: return {items::Bucket, items::WaterBucket, BlockId::Water, true};
    case kLavaBucket: return {items::Bucket, items::LavaBucket, BlockId::Lava, true};
    default: return {};
    }
}

net::GameplayResult answerFillVessel(WorldSession& w, net::Host& h, const net::GameplayRequest& r,
                                     const GameplaySender& sender, Dimension* d, const char** why)
{
    net::GameplayResult out = answerTo(r);
    const VesselFill f = vesselFill(r.entityType);
    // An unknown subject yields a default VesselFill, whose empty vessel is ITEM_NONE.
    if (f.empty == ITEM_NONE)
        return refusedWith(out, "no vessel of that kind", why);
    if (const char* no = senderRefusal(sender))
        return refusedWith(out, no, why);
    // The latte bottle is filled from the ordinary Water block, so the block test below could not
    // tell latte water from any other; the dimension has to decide.
    if (r.entityType == kLatteBottle && r.dimension != static_cast<uint8_t>(DimId::Latte))
        return refusedWith(out, "latte water is bottled only in the Liminal Latte sea", why);
    const glm::ivec3 cell(glm::floor(r.pos));
    if (d == nullptr || d->world.getBlock(cell.x, cell.y, cell.z) != f.from)
        return refusedWith(out, "no such liquid lies there", why);
    if (!(glm::distance(sender.pos, glm::vec3(cell) + glm::vec3(0.5f)) <= kJobReach))
        return refusedWith(out, "the liquid is out of the guest's reach", why);
    const bool creative = creativeSender(sender);
    if (!creative && h.givenCount(r.clientId, f.empty) == 0)
        return refusedWith(out, "the guest's pack holds no empty vessel", why);
    // Buckets remove the liquid they scoop up, while a bottle leaves its cell as it was. This
    // comes after the last refusal, so a rejected fill never drains a cell.
    if (f.takesBlock) {
        writeEdit(*d, cell.x, cell.y, cell.z, BlockId::Air, 0, w.now);
        // In these two dimensions the change is recorded for the asking client alone; elsewhere it
        // goes through the general edit record.
        if (d->id == DimId::Dungeon || d->id == DimId::JorvPocket)
            h.recordEditForClient(r.clientId, r.dimension, cell.x, cell.y, cell.z, 0, 0);
        else
            h.recordEdit(r.dimension, cell.x, cell.y, cell.z, 0, 0);
    }
    if (!creative) {
        out.consumeItem = f.empty;
        out.consumeCount = 1;
    }
    // Creative gets the latte bottle but no filled bucket, even though the bucket's cell has been
    // emptied by then. In the other modes that reach this line, the full vessel is granted for
    // either kind.
    if (!creative || !f.takesBlock)
        h.sendStackGrant(r.clientId, ItemStack(f.full, 1));
    out.success = 1;
    out.entityNetId = r.entityType;
    return out;
}

std::string bulletinDoneLine(const BulletinJob& job)
{
    // The 3 and the 8 are fixed text and have to be kept equal to the amounts in countBulletinJob;
    // only the profession and the emeralds come from the job.
    return std::string("Completed the ") + job.profession + " request. +3 standing, +8 prosperity, " +
           std::to_string(job.reward) + " emeralds.";
}

} // namespace tevak2
