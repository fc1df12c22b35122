/*
 * Turns the host's answer to a job, fusion or fill into a chat line, and carries out an accepted
 * fusion on the guest's inventory. The answer's kind picks the path, success splits refusal from
 * reward, and entityNetId says which job, fusion or vessel is meant. shownJobAnswer changes the
 * inventory, so it must run once for each answer; the other two queries only read the result.
 */
#include "session/netplay/JoinedJobs.h"

#include "block/ItemRegistry.h"
#include "entity/VillageStructures.h"
#include "game/sidemodes/LunarRelics.h"
#include "inventory/Inventory.h"
#include "net/SessionRecords.h"
#include "server/GuestJobs.h"
#include "world/themed/ScatlingCampaign.h"

namespace tevak2 {

namespace {

constexpr auto kJob = static_cast<uint8_t>(net::GameplayActionKind::JobDone);
constexpr auto kFusion = static_cast<uint8_t>(net::GameplayActionKind::MoonFusion);
constexpr auto kFill = static_cast<uint8_t>(net::GameplayActionKind::FillVessel);

std::string jobLine(const net::GameplayResult& r)
{
    if (r.success == 0)
        return "[JOB] The host kept the reward: the job was handed in already, or the goods or the place were wrong.";
    // entityNetId packs two numbers: the kind of job in the high 16 bits and the job itself in the
    // low 16. For example 0x00020005 is job 5 of kind 2.
    const auto done = static_cast<uint16_t>(r.entityNetId & 0xFFFFu);
    if ((r.entityNetId >> 16) == kBulletinJob)
        return std::string("[") + VillageStructures::get(VillageBuilding::BulletinBoard).name + "] " +
               bulletinDoneLine(bulletinJob(done));
    ScatlingCampaignState seen;
    // currentJob works from a campaign state, so a temporary one with this count serves to look up
    // the title.
    seen.jobsCompleted = done;
    return std::string("[OPTIONAL SCATLING JOB] Completed: ") + ScatlingCampaign::currentJob(seen).title + ".";
}

// One of the part: from the off hand when it holds it (the pliers' pair), else
// where the inventory keeps it.
void giveUp(Inventory& inv, ItemId part)
{
    ItemStack& off = inv.offhand();
    if (!off.empty() && off.id == part) {
        if (--off.count <= 0)
            off = ItemStack();
        return;
    }
    inv.remove(part, 1);
}

} // namespace

bool hostFilledLatteBottle(const net::GameplayResult& r)
{
    return r.kind == kFill && r.success != 0 && r.entityNetId == kLatteBottle;
}

const FusionCue* hostFusionCue(const net::GameplayResult& r)
{
    if (r.kind != kFusion || r.success == 0)
        return nullptr;
    if (r.entityNetId == kPliersFusion)
        return &kPliersFusionCue;
    return r.entityNetId == kGiftFusion ? &kGiftFusionCue : nullptr;
}

std::string shownJobAnswer(Inventory& inv, const net::GameplayResult& r)
{
    if (r.kind == kJob)
        return jobLine(r);
    if (r.kind == kFill)
        return r.success != 0 ? std::string()
                              : "[FILL] The host kept your vessel empty: the liquid is gone, or it was out of reach.";
    if (r.kind != kFusion)
        return {};
    // A refusal returns before the inventory is touched, so the parts stay with the player.
    if (r.success == 0)
        return "[MOON] The host refused the fusion: a part is missing, or the crystal is out of reach.";
    const FusionParts f = fusionParts(static_cast<uint8_t>(r.entityNetId));
    for (int i = 0; i < f.count; ++i)
        giveUp(inv, f.parts[i]);
    // Into the hand the parts left, as the fusion of a game of its own.
    if (f.made != ITEM_NONE) {
        // Looked at only after the parts are gone: a part held as a single item has just emptied
        // this slot. If the slot is still filled, the fused item goes through addCollected instead
        // of overwriting it.
        ItemStack& hand = inv.slot(inv.selectedHotbar());
        if (hand.empty())
            hand = ItemStack(f.made, 1);
        else
            inv.addCollected(f.made, 1);
    }
    return r.entityNetId == kPliersFusion ? "[MOON] The strippers and Rose Flint Shears fuse into Lunar Pliers."
                                          : "[MOON] The dual hearts and your hotbar relics fuse into the Lunar Trinity's Gift.";
}

} // namespace tevak2
