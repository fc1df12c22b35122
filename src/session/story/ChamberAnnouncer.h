#pragma once

// The test-chamber announcer, which speaks and shows one line at a time and
// holds back a play-once line that arrives while another plays. Main thread
// only.

namespace tevak2 {

class AudioManager;
class Chat;
struct ChamberRunState;
struct WorldSession;

// The run's bookkeeping of a request at window time now: true when line n (0
// to 36) starts, which marks it played and keeps the announcer busy for the
// line's length plus 0.35 s. Refused while busy; a refused play-once line other
// than the unbreakable and fizzle lines becomes the queued line.
bool takeAnnouncerLine(ChamberRunState& run, int line, bool once, double now);
// Starts announcer line n, its sound and its chat line; once: not when it was
// spoken before. True when the line started.
bool playAnnouncerLine(WorldSession& world, AudioManager& audio, Chat& chat, int line, bool once);

} // namespace tevak2
