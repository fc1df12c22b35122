#include "game/sidemodes/BulletHoles.h"

#include <algorithm>

namespace tevak2 {

void BulletHoles::update(float dt)
{
    for (BulletHole& h : holes)
        h.age += dt;
    std::erase_if(holes, [](const BulletHole& h) { return h.age >= 200.0f; });
}

float BulletHoles::fade(const BulletHole& h)
{
    if (h.age < 150.0f)
        return 1.0f;
    return std::max(0.0f, 1.0f - (h.age - 150.0f) / 50.0f);
}

} // namespace tevak2
