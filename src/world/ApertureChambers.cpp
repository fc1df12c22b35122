#include "world/ApertureChambers.h"

namespace tevak2::aperture {

// No chamber layouts exist yet: the wing is empty air.
void generate(Chunk&)
{
}

} // namespace tevak2::aperture
