#include "main/SessionGlue.h"

namespace tevak2 {

void wireDimension(Session&, DimId) {}
void restoreChests(Session&, DimId) {}
void restoreItemLists(Session&, DimId) {}
void restorePollution(Session&, DimId) {}
void restoreVaults(Session&, DimId) {}
void restoreMobs(Session&, DimId) {}
void saveWorld(Session&, bool) {}
void updateActiveWorld(Session&, double, float, float&) {}

} // namespace tevak2
