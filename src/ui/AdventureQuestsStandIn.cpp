// No-op bodies of the adventure quests until the feature screens land.

#include "ui/AdventureQuests.h"

namespace tevak2 {

AdventureQuest nextAdventureStep(AdventureJournalState&, AdventureContext&)
{
    // The default id stays -1, so the caller receives a quest that names none.
    return {};
}

AdventureQuestDef adventureQuestDef(const AdventureQuest&)
{
    // The member defaults apply: title is an empty string rather than null, and objectives is 0.
    return {};
}

bool adventureQuestComplete(const AdventureJournalState&, const AdventureQuest&)
{
    return false;
}

bool adventureObjectiveDone(const AdventureJournalState&, const AdventureContext&, const AdventureQuest&, int)
{
    return false;
}

std::string adventureObjectiveCount(const AdventureContext&, const AdventureQuest&, int)
{
    return {};
}

std::string adventureHowLine(const AdventureQuest&, int32_t dim)
{
    return {};
}

int adventureShardsSecured(const AdventureContext&)
{
    return 0;
}

AdventureTarget adventureTrackingTarget(const AdventureQuest&)
{
    // Kind 0 is kept, which tells the caller that the quest leads nowhere.
    return {};
}

} // namespace tevak2
