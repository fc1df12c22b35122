/*
 * Opens the journal for a capture run at the next adventure step, then turns the page if asked.
 * journalPage is applied last, so it wins over journalDimensions; a negative value turns nothing.
 */
#include "session/story/JournalCapture.h"

#include "server/ProgressionInPlay.h"
#include "server/WorldSession.h"
#include "ui/AdventureJournalScreen.h"

namespace tevak2 {

void openJournalForCapture(AdventureJournalScreen& screen, const WorldSession& w)
{
    if (!w.args.journal)
        return;
    screen.open(nextAdventureStep(w.worldState.journal, adventureContextOf(w)));
    if (w.args.journalDimensions)
        screen.selectPage(1);
    if (w.args.journalPage >= 0)
        screen.selectPage(w.args.journalPage);
}

} // namespace tevak2
