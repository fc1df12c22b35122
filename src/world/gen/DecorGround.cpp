#include "world/gen/DecorPasses.h"

namespace tevak2::decor {

// No ground patches or plants are set yet.
void groundColumn(Stamper&, const WorldGen&, int, int)
{
}

} // namespace tevak2::decor
