// The journal's quest rules' no-op bodies until the progression lands.

#include "game/progression/JournalQuestRules.h"

namespace tevak2 {

void updateJournalSignals(bool blankRoom) {}

void grantChapterRewards(bool flag) {}

void completeTutorial() {}

} // namespace tevak2
