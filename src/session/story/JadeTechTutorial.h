#pragma once

// The Jade tech tutorial's tick. Declared with no effect until the tutorial
// lands.

namespace tevak2 {

struct Session;

void jadeTechTutorialTick(Session&, double now);

} // namespace tevak2
