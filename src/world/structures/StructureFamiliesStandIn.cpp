// The no-op body of the surface sites until their buildings land: the driver
// visits them, nothing is written.

#include "world/structures/StructureFamilies.h"

namespace tevak2 {

void Structures::emitSurfaceSite(const WorldGen&, const SurfaceStructureSite&, const StampWriter&) {}

} // namespace tevak2
