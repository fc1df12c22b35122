#pragma once

// A right-button press on the entity under the cross-hair: the uses that need
// the held item or the game's own objects first, then the entity manager's own
// interactions. A joined game never changes shared state here: it asks the host
// and says so in the chat. Main thread only.

#include <glm/vec3.hpp>

#include <cstdint>

namespace tevak2 {

struct PlayRefs;

// The index of the entity of the active dimension along the view ray within
// reach, with no block in front of it; -1 for none.
int32_t pickEntity(PlayRefs& s, const glm::vec3& eye, const glm::vec3& dir, float reach);

// The body of the controller's use hook; true when the press was handled.
// An index outside the entity list touches no entity.
bool useEntity(PlayRefs& s, int32_t index);

// Installs both on the player controller.
void installEntityUse(PlayRefs& s);

} // namespace tevak2
