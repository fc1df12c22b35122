#pragma once

// Handing in the Scatling settlements' optional jobs from the player's inventory.

namespace tevak2 {

class Inventory;
struct ScatlingCampaignState;

namespace ScatlingCampaign {

// Whether the inventory holds the goods the current job wants.
bool jobReady(const Inventory& inventory, const ScatlingCampaignState& state);
// Hands the job in; false (and nothing changed) when the goods are missing.
// keepItems leaves the goods in the inventory (creative play).
bool completeJob(Inventory& inventory, bool keepItems, ScatlingCampaignState& state);

} // namespace ScatlingCampaign
} // namespace tevak2
