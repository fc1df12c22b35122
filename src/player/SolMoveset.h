#pragma once

// The Sol moveset's named actions and poses. Declared with no effect until the
// movesets land: no name is known.

#include <optional>
#include <string>

namespace tevak2 {

enum class SolAction : int32_t { Idle = 0 };

inline std::optional<SolAction> solActionFromName(const std::string& name)
{
    return std::nullopt;
}

struct SolMoveset {
    struct Pose {};
    static Pose poseFor(SolAction action) { return {}; }
};

} // namespace tevak2
