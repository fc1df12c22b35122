#include "session/sim/Respawn.h"

#include "session/Session.h"

namespace tevak2 {

bool respawnPlayer(Session& s)
{
    Player& p = s.player;
    p.vel = glm::vec3(0.0f);
    p.flying = false;
    p.health = p.maxHealth;
    p.hunger = p.maxHunger;
    p.saturation = 5.0f;
    p.effects.clear();
    p.fallStartY = p.pos.y;
    p.syncCamera();
    s.frame.fellOut = false;
    return true;
}

} // namespace tevak2
