#pragma once

// The hooks through which a local command line acts on the game: the journal,
// teleport, commands aimed at targets (a joined game's go to the host), the
// return to spawn, the Ark, dimension travel, summons, tornadoes, block
// setting, the probe, tech and neighbour read-outs, the portal-anywhere switch
// and the soft-body mesh editor. A
// hook left empty is a feature not available here; the command answers so.

#include "server/GuestCommands.h"
#include "world/ChunkPos.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <functional>

#include <string>
#include <vector>

namespace tevak2 {

class World;
struct CommandCtx;
struct CommandRefs;
struct WorldSession;

// Fills the hooks of a command line the local player runs.
void installCommandHooks(CommandRefs& s, CommandCtx& ctx, const std::string& line);

// The values of a local command's context: the player, the inventory, the
// weather, and where this game owns the world (not a joined game) the clock,
// the rules and the level record; the world's flags and journal by copy.
void fillLocalCommandContext(CommandRefs& s, CommandCtx& ctx);

// A guest's line run on the host: the world's half of its context plus the
// client's (the developer switch and the target commands), six hooks in all.
void fillGuestCommandContext(CommandRefs& s, CommandCtx& ctx, const GuestCommand& guest);
// The client's half alone, as the host step's hook adds it.
void fillClientGuestContext(CommandRefs& s, CommandCtx& ctx, const GuestCommand& guest);

// The "--attribute" options of the command line, in order: each runs as
// "/attribute NAME set VALUE" (or "/attribute NAME") against the player alone,
// and every reply goes to the log.
void applyAttributeOptions(WorldSession& w);

// The height a dimension command arrives at: 72 in the Inferno, 32 in the
// fractal world, 86 elsewhere; -1 for no such dimension.
float dimensionArrivalY(int dim);

// The portal-anywhere switch: a negative argument flips it, else it becomes
// (argument != 0); the new value.
bool setPortalAnywhere(bool& flag, int arg);

// The neighbour read-out: the tells, plan scores and pressure the stalkers read
// the player by, then up to 8 hostile mobs within 40 blocks.
struct Entity;
struct NeighborBrain;
std::vector<std::string> neighborLines(const std::vector<Entity>& entities, const NeighborBrain& brain,
                                       const glm::vec3& player);


// The soft-body mesh editor of "/meshedit": the tokens as typed, the verb
// first; changes the profile (and the fuzz switch) and answers in lines.
struct SoftbodyMeshProfile;
struct SoftbodyTune;
std::vector<std::string> meshEditLines(const std::vector<std::string>& tokens, SoftbodyMeshProfile& profile,
                                       SoftbodyTune& tune);

// Puts the player at a position at rest, streams and lights the world there,
// then onto the nearest place to stand around it.
void placePlayer(CommandRefs& s, const glm::vec3& pos);

// What the probe reads of the hit chunk's meshes: whether the renderer holds
// one, and the streaming's diagnostic line. Either may be empty.
struct ProbeMeshState {
    std::function<bool(ChunkPos)> hasGpuMesh;
    std::function<std::string(ChunkPos)> diagnostics;
};

// The probe's lines for a 64-block ray from the eye along the view: the hit
// cell, the cell before its face and the cell above, then the hit chunk.
std::vector<std::string> probeLines(const World& world, const glm::vec3& eye, const glm::vec3& front,
                                    const ProbeMeshState& mesh = {});

} // namespace tevak2
