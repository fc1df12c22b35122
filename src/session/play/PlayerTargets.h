#pragma once

// The other players of the local player's dimension as targets of its blows
// and shots. A pick or a hit scan runs over the entity list of the hooks and
// then over these bodies; a player is named by an index past the end of that
// list, so one index stands for a creature or a player all the way to the
// attack. Main thread only.

#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace tevak2 {

class World;
struct Entity;
struct HostStepState;
struct PlayRefs;
struct ProxyEntity;

// The players' bodies of this pass, in the order their indices follow the list.
std::vector<Entity> otherPlayerBodies(const PlayRefs& s);
std::vector<Entity> otherPlayerBodies(const HostStepState& state, bool inSession);

// The nearest creature of the list or player body along the ray within reach
// (no block in front of it when a world is given): its index in the list, the
// list's size + j for body j, or -1.
int32_t pickCreatureOrPlayer(const World* world, const std::vector<Entity>& creatures,
                             const std::vector<Entity>& players, const glm::vec3& eye, const glm::vec3& dir, float reach);

// The player an index past a list of listSize names; false for a creature or nothing.
bool playerAtIndex(const PlayRefs& s, size_t listSize, int32_t index, ProxyEntity& out);

// A blow or shot of the local player on another player: a joined game asks the
// host to land it, a hosting game hurts its guest while players may hurt each
// other. Where it lands (the body's centre).
glm::vec3 strikePlayer(PlayRefs& s, const ProxyEntity& target, float damage, const glm::vec3& knockback, bool sweep);

} // namespace tevak2
