#pragma once

// The tunnelling agent that lets a direct host be reached from outside. Declared
// with no effect until the online services land: the agent is never found.

namespace tevak2::playit {

bool installed();
bool launchInteractive();
bool openDashboard();

} // namespace tevak2::playit
