#pragma once

// The "--journal" capture: the journal opens at the next adventure step, or at
// the page of "--journal-page" (page 1, the dimension guides, for
// "--journal-dimensions").

namespace tevak2 {

struct AdventureJournalScreen;
struct WorldSession;

void openJournalForCapture(AdventureJournalScreen& screen, const WorldSession& w);

} // namespace tevak2
