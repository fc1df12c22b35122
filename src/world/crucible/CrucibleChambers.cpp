#include "world/crucible/CrucibleChambers.h"

namespace tevak2::crucible {

// No chamber layouts exist yet: the wing is empty air.
void generate(Chunk&)
{
}

} // namespace tevak2::crucible
