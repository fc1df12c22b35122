#pragma once

// The host's judgement of a guest's block edit: a break, a placement, or a use
// of the block that is there. Only the host changes the world; a refusal is
// answered by echoing the host's own block back to the sender (and, for a
// refused use, by giving back the item the sender's game spent on it).

#include "block/BlockId.h"
#include "block/ItemIds.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <utility>
#include <vector>

namespace tevak2 {

class Dimension;
class World;
enum class GameMode : int32_t;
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

// The sender's body scale: half in the half-height mode, times a pocket's size factor.
float senderBodyScale(uint8_t gameMode, float pocketScale);

// One guest use (or scripted placement) as the themed content's interactions see it.
struct ScriptedEdit {
    const net::ClientEdit& edit;
    Dimension& dim;
    GameMode mode;           // the sender's, values of 10 and above read as Adventure
    const glm::vec3* eye;    // null when the sender is not in the edit's dimension
    float distance2 = 0.0f;  // squared, from the block centre to the eye
    float reach2 = 36.0f;    // 9 in the half-height mode
    BlockId current = BlockId::Air;
    uint8_t currentState = 0;
    uint16_t replicatedHeld = 0xFFFF; // the sender's hand as the host last saw it
    float senderYaw = 0.0f;
    uint32_t worldSeed = 0;
    float* timeOfDay = nullptr; // the host's clock, 0..1; null: none to change
};

// What the scripted interactions decided for one request.
struct ScriptedOutcome {
    bool matched = false; // an interaction decided the request
    bool echo = false;    // the sender gets the host's block back
    ItemId refund = ITEM_NONE; // handed back with the echo, outside Creative
    bool write = false;   // the cell takes block and state (and is replicated)
    BlockId block = BlockId::Air;
    uint8_t state = 0;
    // A second cell written (a crop planted above its planter).
    bool writeAbove = false;
    BlockId blockAbove = BlockId::Air;
    std::vector<std::pair<ItemId, int32_t>> grants; // items for the sender
};

// Tries the themed content's interactions in their fixed order; the first whose
// block, requested block and use flag match decides. Entities it spawns go into
// the edit's dimension.
ScriptedOutcome scriptedInteraction(const ScriptedEdit& e);

// Every queued guest edit of this pass, applied or echoed (part of the host step).
void handleClientEdits(Session& s);

} // namespace tevak2
