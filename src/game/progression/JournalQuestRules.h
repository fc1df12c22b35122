#pragma once

// The journal's quest rules as each pass runs them: its signals, its chapter
// rewards and the end of the tutorial. Declared with no effect until the
// progression lands: no signal, reward or tutorial completion happens.

namespace tevak2 {

void updateJournalSignals(bool blankRoom);
void grantChapterRewards(bool flag);
void completeTutorial();

} // namespace tevak2
