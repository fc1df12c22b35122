// Handing in the Scatling settlements' jobs from the player's inventory.

#include "world/themed/ScatlingCampaign.h"

#include "inventory/Inventory.h"

namespace tevak2 {

bool ScatlingCampaign::jobReady(const Inventory& inventory, const ScatlingCampaignState& state)
{
    const ScatlingJob& job = currentJob(state);
    // Holding exactly wantedCount is enough; a surplus stays with the player, since completeJob
    // removes wantedCount and no more.
    return inventory.count(job.wanted) >= job.wantedCount;
}

bool ScatlingCampaign::completeJob(Inventory& inventory, bool keepItems, ScatlingCampaignState& state)
{
    if (!jobReady(inventory, state))
        return false;
    const ScatlingJob& job = currentJob(state);
    if (!keepItems)
        inventory.remove(job.wanted, job.wantedCount);
    inventory.addCollected(job.reward, job.rewardCount);
    // Counted last, because job was picked from state by currentJob: goods and reward are settled
    // before state changes.
    countJobDone(state);
    return true;
}

} // namespace tevak2
