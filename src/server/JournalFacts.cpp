/*
 * Sets one bit in the level's journal signals, keeping the others.
 */
#include "server/JournalFacts.h"

#include "game/progression/AdventureJournal.h"
#include "level/LevelData.h"

namespace tevak2 {

void noteFluidMotion(LevelData& level)
{
    level.journalSignals |= JournalFluidMoved;
}

} // namespace tevak2
