#pragma once

// Which world a game started with "--host" plays: a capture keeps the world it
// staged, "--server-world" names a folder kept across restarts, a dedicated host
// reopens the world it hosted last, and anything else makes a new "hosted-N".

#include <string>

namespace tevak2 {

enum class HostWorldSource { Staged, ServerWorld, LastHosted, NewHosted };

struct HostWorldChoice {
    HostWorldSource source = HostWorldSource::NewHosted;
    std::string folder; // empty for Staged and NewHosted
};

// lastHosted is the remembered folder, empty when none is remembered or its
// level file is gone.
HostWorldChoice chooseHostWorld(bool captureNetwork, bool dedicated, const std::string& serverWorld,
                                const std::string& lastHosted);

// The folder remembered in the save folder, when it still holds a level file;
// else empty.
std::string lastHostedWorld(const std::string& saveDir);

// Remembers folder as the last hosted world, through the atomic writer.
bool rememberHostedWorld(const std::string& saveDir, const std::string& folder);

} // namespace tevak2
