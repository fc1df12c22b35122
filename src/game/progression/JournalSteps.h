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

// The progression glue of the gate: the offering of the held shard at socket k
// and the start of the Ark encounter (true when it started; creative: the
// encounter costs no shards).
inline void offerShardAtSocket(int socket) {}
inline bool startArkEncounter(bool creative)
{
    return false;
}

} // namespace tevak2
