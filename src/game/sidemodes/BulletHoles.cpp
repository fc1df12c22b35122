/*
 * Keeps the marks oldest first while the list grows, then treats it as a fixed ring once it
 * reaches kMax, with cursor_ on the next slot to overwrite.
 */
#include "game/sidemodes/BulletHoles.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace tevak2 {

namespace {
constexpr float kBulletHoleLife = 200.0f;
}

void BulletHoles::add(const glm::vec3& point, const glm::vec3& normal, float size)
{
    const float len = glm::length(normal);
    const glm::vec3 n = len < 1e-4f ? glm::vec3(0.0f, 1.0f, 0.0f) : normal / len;
    const BulletHole h{point + 0.02f * n, n, 0.0f, size};
    if (holes_.size() < kMax) {
        holes_.push_back(h);
        return;
    }
    holes_[cursor_] = h;
    cursor_ = static_cast<uint8_t>((cursor_ + 1) % kMax);
}

void BulletHoles::update(float dt)
{
    for (BulletHole& h : holes_)
        h.age += dt;
    // A full ring shrinks only through clear(), since erasing would shift the slots cursor_ counts
    // through; expired holes stay and fade() gives 0 for them.
    if (holes_.size() < kMax)
        std::erase_if(holes_, [](const BulletHole& h) { return h.age >= kBulletHoleLife; });
}

void BulletHoles::clear()
{
    holes_.clear();
    cursor_ = 0;
}

float BulletHoles::fade(const BulletHole& h)
{
    if (h.age >= kBulletHoleLife)
        return 0.0f;
    if (h.age < 150.0f)
        return 1.0f;
    // At 175 s this is 1 - 4 * (0.875 - 0.75) = 0.5.
    return 1.0f - 4.0f * (h.age / kBulletHoleLife - 0.75f);
}

} // namespace tevak2
