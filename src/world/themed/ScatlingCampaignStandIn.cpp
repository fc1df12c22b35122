// The no-op bodies of the sewer campaign until it lands.

#include "world/themed/ScatlingCampaign.h"

namespace tevak2 {

const char* ScatlingCampaign::stageTitle(const ScatlingCampaignState&) { return ""; }

const char* ScatlingCampaign::objective(const ScatlingCampaignState&) { return ""; }

const char* ScatlingCampaign::hint(const ScatlingCampaignState&) { return ""; }

bool ScatlingCampaign::started(const ScatlingCampaignState&) { return false; }

bool ScatlingCampaign::purifierReady(const ScatlingCampaignState&) { return false; }

} // namespace tevak2
