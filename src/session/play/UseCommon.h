#pragma once

// The small steps every use action is made of: a chat line, a sound, a burst,
// a block written through the one edit path, an item spent, a screen opened
// on a block's container.

#include "world/SoundId.h"
#include "session/play/UseActions.h"

#include <functional>
#include <string>

namespace tevak2 {

namespace use {

BlockId hitBlock(const UseContext& c);
uint8_t hitState(const UseContext& c);
// A client's use of the hit block goes to the host as the block as it is with
// a use flag (the sewer stations' own flag when sewer); line, when given, is said.
// A use that costs an item spends it as it asks: the host hands back what it refuses.
void askHost(UseContext& c, bool sewer, const char* line);
void say(UseContext& c, const std::string& line);
void sound(UseContext& c, SoundId id, float volume);
void sound3D(UseContext& c, SoundId id, const glm::ivec3& cell, float volume);
void burst(UseContext& c, const glm::vec3& at, const glm::vec3& colour, int count);
// Stores the block, relights and remeshes around it and records the edit for
// saving and the other players.
void writeCell(UseContext& c, const glm::ivec3& cell, BlockId block, uint8_t state);
void remeshAround(UseContext& c, const glm::ivec3& cell);
// One item of the held stack, except in Creative.
void spendHeld(UseContext& c);
void travelTo(UseContext& c, DimId target, const glm::vec3& arrival);
// Opens the screen on the hit block's container (made empty when it has none),
// releases the pointer and plays the opening sound at the block.
void openContainer(UseContext& c, const std::function<void(ItemStack* slots)>& open);
void afterScreen(UseContext& c);

} // namespace use
} // namespace tevak2
