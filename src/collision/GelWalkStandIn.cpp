// The no-op bodies of gel walking until it lands.

#include "collision/GelWalk.h"

namespace tevak2::gelwalk {

bool coatedFace(const World& world, const glm::ivec3& cell, const glm::ivec3& dir) { return false; }
bool grip(const World& world, const glm::vec3& pos, const glm::vec3& up, float radius) { return false; }
glm::vec3 wallToTake(const World& world, const glm::vec3& pos, const glm::vec3& size, const glm::vec3& wish)
{
    // The zero vector stands for no wall to take.
    return glm::vec3(0.0f);
}
State step(const World& world, State state, const glm::vec3& wish, bool jump, float speed, float dt,
           const glm::vec3& size)
{
    // Clearing walking releases a body that came in as walking; its position, up and velocity go
    // back unchanged, whatever wish and jump say.
    state.walking = false;
    return state;
}

} // namespace tevak2::gelwalk
