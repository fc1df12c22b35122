// The no-op bodies of the structure families until their buildings land: the
// driver visits them, nothing is written.

#include "world/structures/StructureFamilies.h"

namespace tevak2 {

bool Structures::bisonStadiumInfo(const WorldGen&, int&, int&) { return false; }
void Structures::emitBisonStadium(const WorldGen&, const StampWriter&) {}
void Structures::emitWorldCupStadium(const WorldGen&, const StampWriter&) {}
void Structures::emitSurfaceSite(const WorldGen&, const SurfaceStructureSite&, const StampWriter&) {}

} // namespace tevak2
