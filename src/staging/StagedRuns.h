#pragma once

// The staging of capture, demo and check runs, handed to the session start by
// the program (and by the tests that play such runs).

#include "session/SessionStaging.h"

namespace tevak2 {

SessionStaging stagedRuns();

} // namespace tevak2
