#pragma once

// The game's side of commands aimed at selected targets: "@s", "@p", "@a", "@e"
// or a player name resolved among this machine's player, the host's roster and
// the entities of one dimension, and the command applied to each of them.

#include "game/commands/Commands.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace tevak2 {

class Dimension;
struct CommandRefs;
enum class DimId : uint8_t;

struct SelectedTarget {
    bool isPlayer = false;
    bool isLocal = false;
    uint8_t clientId = 0;
    uint32_t entityId = 0;
    DimId dim{};
    glm::vec3 position{0.0f};
    std::string name;
};

// The targets a selector names, in candidate order: this machine's player, the
// roster when hosting, then for "@e" with entities allowed the live entities
// of the command's dimension.
std::vector<SelectedTarget> resolveSelector(CommandRefs& s, const std::string& selector, bool allowEntities,
                                            uint8_t issuer, Dimension& dim, const glm::vec3& origin);

// Runs a request for an issuer (0 for this machine's player, a guest's roster
// id for a guest's line) standing in a dimension at origin; always handled.
TargetCommandResult executeTargetCommand(CommandRefs& s, const TargetCommandRequest& request, uint8_t issuer,
                                         Dimension& dim, DimId dimId, const glm::vec3& origin);

} // namespace tevak2
