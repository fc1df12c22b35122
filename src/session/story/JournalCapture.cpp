#include "session/story/JournalCapture.h"

#include "server/ProgressionInPlay.h"
#include "session/Session.h"

namespace tevak2 {

void openJournalForCapture(Session& s)
{
    if (!s.world.args.journal)
        return;
    AdventureJournalScreen& screen = s.play.screens.journal;
    screen.open(nextAdventureStep(s.world.worldState.journal, adventureContextOf(s.world)));
    if (s.world.args.journalDimensions)
        screen.selectPage(1);
    if (s.world.args.journalPage >= 0)
        screen.selectPage(s.world.args.journalPage);
}

} // namespace tevak2
