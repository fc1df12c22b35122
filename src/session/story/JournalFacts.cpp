/*
 * Sets the fluid signal by bitwise or, so other signals stay and repeats change nothing.
 */
#include "session/story/JournalFacts.h"

#include "game/progression/AdventureJournal.h"
#include "session/Session.h"

namespace tevak2 {

void noteFluidMotion(Session& s)
{
    s.world.level.journalSignals |= JournalFluidMoved;
}

} // namespace tevak2
