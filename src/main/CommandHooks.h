#pragma once

// The hooks through which a local command line acts on the game: the journal,
// teleport, commands aimed at targets (a joined game's go to the host), the
// return to spawn, dimension travel, block setting and the probe read-out. A
// hook left empty is a feature not available here; the command answers so.

#include <glm/vec3.hpp>

#include <string>
#include <vector>

namespace tevak2 {

class World;
struct CommandCtx;
struct Session;

// Fills the hooks of a command line the local player runs.
void installCommandHooks(Session& s, CommandCtx& ctx, const std::string& line);

// The height a dimension command arrives at: 72 in the Inferno, 32 in the
// fractal world, 86 elsewhere; -1 for no such dimension.
float dimensionArrivalY(int dim);

// The probe's lines for a 64-block ray from the eye along the view.
std::vector<std::string> probeLines(const World& world, const glm::vec3& eye, const glm::vec3& front);

} // namespace tevak2
