#pragma once

// What a shot of the Ultra arsenal does in the world: hit scans that stop at
// the first creature or pierce a line of them, the coin that re-aims a shot,
// the ricochet of the sharpshooter, pellets, the overpumped blast, recoil and
// projectiles (asked of the host on a joined game). Main thread only.

#include "entity/Entity.h"

#include <glm/vec3.hpp>

#include <functional>
#include <string>
#include <vector>

namespace tevak2 {

class EntityManager;
class World;
struct Player;
struct UltraFireEvent;
namespace net {
class Client;
}

// The world a shot acts on; any pointer may be null, and what needs it is skipped.
struct UltraFireWorld {
    World* world = nullptr;
    EntityManager* entities = nullptr;
    Player* player = nullptr;
    net::Client* client = nullptr; // set on a joined game
    // The other players of the dimension; a hit on one is an index past the creatures.
    std::vector<Entity> players;
    glm::vec3 right{1.0f, 0.0f, 0.0f}; // the camera's, for the pellet pattern
    glm::vec3 up{0.0f, 1.0f, 0.0f};
    glm::vec3 colour{1.0f}; // the kind's burst colour
    // The controller's melee hit: entity index, damage, knockback.
    std::function<void(int entity, float damage, const glm::vec3& knockback)> attack;
    std::function<void(const glm::vec3& at, const glm::vec3& colour, int count, float spread)> burst;
    std::function<void(const std::string& line)> say;
};

// One shot; dir need not be normalised.
void fireUltraShot(UltraFireWorld& w, const UltraFireEvent& event, const glm::vec3& eye, const glm::vec3& dir);

} // namespace tevak2
