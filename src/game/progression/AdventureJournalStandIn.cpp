// The adventure journal's no-op bodies until the journal lands.

#include "game/progression/AdventureJournal.h"

namespace tevak2 {

bool claimJadeHiatusShard(AdventureJournalState&, Inventory&)
{
    return false;
}

int adventureQuestsCompleted(const AdventureJournalState&)
{
    return 0;
}

} // namespace tevak2
