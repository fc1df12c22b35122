#pragma once

// The "--journal" capture: the journal opens at the next adventure step, or at
// the page of "--journal-page" (page 1, the dimension guides, for
// "--journal-dimensions").

namespace tevak2 {

struct Session;

void openJournalForCapture(Session& s);

} // namespace tevak2
