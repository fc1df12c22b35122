#pragma once

// The host's judgement of a guest's block edit: a break, a placement, or a use
// of the block that is there. Only the host changes the world; a refusal is
// answered by echoing the host's own block back to the sender.

#include <glm/vec3.hpp>

namespace tevak2 {

class World;
struct Session;

namespace net {
struct ClientEdit;
}

enum class EditVerdict {
    Skip,  // dropped without an answer
    Echo,  // refused: the sender gets the host's block back
    Place, // the requested block and state go into the world
    Break, // the block is broken
};

// eye: the sender's eye in the edit's dimension, or null when the sender is not there.
EditVerdict judgeClientEdit(const net::ClientEdit& edit, const World& world, const glm::vec3* eye);

// Every queued guest edit of this pass, applied or echoed (part of the host step).
void handleClientEdits(Session& s);

} // namespace tevak2
