#pragma once

// Gives an entity manager's soft-ball props their jelly bodies: the lattices
// of the ball registry step with the props, meet each other and follow hard
// contacts.

namespace tevak2 {

class EntityManager;

void installSoftBallHooks(EntityManager& entities);

} // namespace tevak2
