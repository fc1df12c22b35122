#pragma once

// The six-shard gate's state machine and the journal's per-pass steps. Declared
// with no effect until the progression lands: no offering, receipt, encounter,
// signal, reward or tutorial completion happens.

namespace tevak2 {

// alive: false while the player is dead.
inline void gateStep(double now, bool alive) {}
inline void updateJournalSignals(bool blankRoom) {}
inline void grantChapterRewards(bool flag) {}
inline void completeTutorial() {}

} // namespace tevak2
