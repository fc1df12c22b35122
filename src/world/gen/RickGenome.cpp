#include "world/gen/RickGenome.h"

namespace tevak2 {

// Marks the genome as legacy; the profile fields keep their defaults until the
// pocket profile tables exist.
RickGenome rickGenomeLegacy(uint32_t seed)
{
    RickGenome g;
    g.version = 1;
    g.address = seed;
    return g;
}

} // namespace tevak2
