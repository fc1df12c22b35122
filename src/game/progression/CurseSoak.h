#pragma once

// The rabbit curse's soak: how long a player must stand in blood before it takes
// hold. Declared with no effect until the curse's own rules land: it never fires.

namespace tevak2::CurseSoak {

// True when the soak completes this frame.
bool tick(bool standingInBlood, float dt, bool alreadyCursed);

} // namespace tevak2::CurseSoak
