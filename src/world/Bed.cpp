/*
 * Steps from a bed's head to its foot: state 10 is a head facing 1, so x grows by one.
 */
#include "world/Bed.h"

#include <iterator>

namespace tevak2::Bed {

namespace {

constexpr glm::ivec3 kFootStep[] = {
    {0, 0, -1},
    {1, 0, 0},
    {0, 0, 1},
    {-1, 0, 0},
};
static_assert(std::size(kFootStep) == 4);

} // namespace

glm::ivec3 foot(const glm::ivec3& pos, uint8_t state)
{
    if ((state & 8) == 0)
        return pos;
    return pos + kFootStep[(state >> 1) & 3];
}

} // namespace tevak2::Bed
